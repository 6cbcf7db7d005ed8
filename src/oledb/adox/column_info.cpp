/*
 * Reads a column's properties from the provider, the plain ones through one guarded helper whose
 * site number tells which read failed. The connection and the table name come from the owning
 * table entry, which is held by reference and must outlive the column.
 */
#include "oledb/adox/column_info.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/table_entry.h"

namespace zdoldb {

CAdoConnection* CAdoxColumnInfo::pGetConnection() const { return m_owner.pGetConnection(); }

TextView CAdoxColumnInfo::pszGetTableName() const { return m_owner.pszGetName(); }

// Each caller passes a site number of its own, so that an error tells the properties apart.
auto CAdoxColumnInfo::ReadProperty(Site site, auto getter) const {
    return GuardRead(Err::StructureReadFailed, site, [&] { return GetProperty(m_column, getter); });
}

CNatString CAdoxColumnInfo::LoadName() const { return ReadProperty(Site{2}, &adox::Column::get_Name); }

DataTypeEnum CAdoxColumnInfo::nReadAdoType() const { return ReadProperty(Site{3}, &adox::Column::get_Type); }

uint32_t CAdoxColumnInfo::nGetDefinedSize() const {
    return static_cast<uint32_t>(ReadProperty(Site{4}, &adox::Column::get_DefinedSize));
}

uint32_t CAdoxColumnInfo::nGetNumericScale() const {
    return ReadProperty(Site{6}, &adox::Column::get_NumericScale);
}

int32_t CAdoxColumnInfo::nGetPrecision() const { return ReadProperty(Site{7}, &adox::Column::get_Precision); }

uint32_t CAdoxColumnInfo::nGetAttributes() const {
    return ReadProperty(Site{8}, &adox::Column::get_Attributes);
}

bool CAdoxColumnInfo::bIsDescendingInIndex() const {
    SortOrderEnum order = adSortAscending;
    // The result is tested instead of thrown: a failed call gives false, just as adSortAscending
    // does.
    return SUCCEEDED(RequireCom(m_column).get_SortOrder(&order)) && order == adSortDescending;
}

bool CAdoxColumnInfo::bReadAutoIncrement() const {
    return bHasTrueProperty(kAutoIncrementProperty, [&](ado::Properties** properties) {
        return RequireCom(m_column).get_Properties(properties);
    });
}

}  // namespace zdoldb
