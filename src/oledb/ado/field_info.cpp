// A field's description. Its value is in field_values.cpp.
#include "oledb/ado/field_info.h"

#include "oledb/ado/properties.h"
#include "oledb/ado/recordset.h"

namespace zdoldb {

CAdoFieldInfo::CAdoFieldInfo(const CAdoRecordset& owner, ComPtr<ado::Field> field)
    : CAdoColumnInfo(Unit::AdoField), m_owner(owner), m_field(std::move(field)) {}

// Everything kept was read from the old field, so both the base class's values and the attributes
// kept here are dropped; otherwise the new field would answer with the old one's description.
void CAdoFieldInfo::Rebind(ComPtr<ado::Field> field) noexcept {
    ForgetKept();
    m_attributes.reset();
    m_field = std::move(field);
}

CAdoConnection* CAdoFieldInfo::pGetConnection() const { return m_owner.pGetConnection(); }

TextView CAdoFieldInfo::pszGetTableName() const { return m_owner.pszGetName(); }

auto CAdoFieldInfo::ReadProperty(Site site, auto getter) const {
    // Each caller passes a Site of its own, which is what tells the property reads apart when they
    // fail with the same error.
    return GuardRead(Err::StructureReadFailed, site, [&] { return GetProperty(m_field, getter); });
}

CNatString CAdoFieldInfo::LoadName() const { return ReadProperty(Site{2}, &ado::Field::get_Name); }

DataTypeEnum CAdoFieldInfo::nReadAdoType() const { return ReadProperty(Site{3}, &ado::Field::get_Type); }

uint32_t CAdoFieldInfo::nGetDefinedSize() const {
    // A negative size wraps round in the cast: -1 becomes 4294967295.
    return static_cast<uint32_t>(ReadProperty(Site{4}, &ado::Field::get_DefinedSize));
}

uint32_t CAdoFieldInfo::nGetNumericScale() const {
    return ReadProperty(Site{6}, &ado::Field::get_NumericScale);
}

int32_t CAdoFieldInfo::nGetPrecision() const { return ReadProperty(Site{7}, &ado::Field::get_Precision); }

uint32_t CAdoFieldInfo::nGetAttributes() const {
    // Read from ADO once, then kept until Rebind.
    if (!m_attributes)
        m_attributes = static_cast<uint32_t>(ReadProperty(Site{26}, &ado::Field::get_Attributes));
    return *m_attributes;
}

std::optional<size_t> CAdoFieldInfo::nGetActualSize() const {
    // Read afresh each time, since the actual size belongs to the current record's value, unlike
    // the defined size.
    const ADO_LONGPTR size = ReadProperty(Site{10}, &ado::Field::get_ActualSize);
    // Compares the low 32 bits only, so the marker is recognised in a 64-bit ADO_LONGPTR whether
    // or not it was sign-extended.
    if (static_cast<uint32_t>(size) == kUnlimitedSize) return std::nullopt;
    return static_cast<size_t>(size);
}

bool CAdoFieldInfo::bReadAutoIncrement() const {
    // An ADO Field has no member for this, so it is looked up by name among the field's dynamic
    // properties.
    return bHasTrueProperty(u"ISAUTOINCREMENT",
                            [&](ado::Properties** out) { return m_field->get_Properties(out); });
}

}  // namespace zdoldb
