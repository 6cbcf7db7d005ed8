// A field's description. Its value is in field_values.cpp.
#include "oledb/ado/field_info.h"

#include "oledb/ado/recordset.h"

namespace zdoldb {

CAdoFieldInfo::CAdoFieldInfo(const CAdoRecordset& owner, ComPtr<ado::Field> field)
    : CAdoColumnInfo(Unit::AdoField), m_owner(owner), m_field(std::move(field)) {}

CAdoConnection* CAdoFieldInfo::pGetConnection() const { return m_owner.pGetConnection(); }

TextView CAdoFieldInfo::pszGetTableName() const { return m_owner.pszGetName(); }

CNatString CAdoFieldInfo::LoadName() const {
    Bstr name;
    Guard(Err::StructureReadFailed, Site{2}, [&] { return m_field->get_Name(name.put()); });
    return name.view();
}

DataTypeEnum CAdoFieldInfo::nReadAdoType() const {
    DataTypeEnum type = adEmpty;
    Guard(Err::StructureReadFailed, Site{3}, [&] { return m_field->get_Type(&type); });
    return type;
}

uint32_t CAdoFieldInfo::nGetDefinedSize() const {
    ADO_LONGPTR size = 0;
    Guard(Err::StructureReadFailed, Site{4}, [&] { return m_field->get_DefinedSize(&size); });
    return static_cast<uint32_t>(size);
}

uint32_t CAdoFieldInfo::nGetNumericScale() const {
    BYTE scale = 0;
    Guard(Err::StructureReadFailed, Site{6}, [&] { return m_field->get_NumericScale(&scale); });
    return scale;
}

int32_t CAdoFieldInfo::nGetPrecision() const {
    BYTE precision = 0;
    Guard(Err::StructureReadFailed, Site{7}, [&] { return m_field->get_Precision(&precision); });
    return precision;
}

uint32_t CAdoFieldInfo::nGetAttributes() const {
    LONG attributes = 0;
    Guard(Err::StructureReadFailed, Site{26}, [&] { return m_field->get_Attributes(&attributes); });
    return static_cast<uint32_t>(attributes);
}

std::optional<size_t> CAdoFieldInfo::nGetActualSize() const {
    ADO_LONGPTR size = 0;
    Guard(Err::StructureReadFailed, Site{10}, [&] { return m_field->get_ActualSize(&size); });
    if (static_cast<uint32_t>(size) == kUnlimitedSize) return std::nullopt;
    return static_cast<size_t>(size);
}

bool CAdoFieldInfo::bReadAutoIncrement() const {
    return bHasTrueProperty(u"ISAUTOINCREMENT",
                            [&](ado::Properties** out) { return m_field->get_Properties(out); });
}

}  // namespace zdoldb
