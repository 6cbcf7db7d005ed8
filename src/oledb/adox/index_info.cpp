/*
 * Reads an index from the provider through guarded calls and hands out its columns as objects.
 * Only the name is kept, and the other answers are fetched again at each call. The owning table
 * entry supplies the connection and the table name for errors, and must outlive the index.
 */
#include "oledb/adox/index_info.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/table_entry.h"

namespace zdoldb {

CAdoConnection* CAdoxIndexInfo::pGetConnection() const { return m_owner.pGetConnection(); }

AdoOrigin CAdoxIndexInfo::Origin() const { return {Unit::AdoxIndex, m_owner.pszGetName()}; }

auto CAdoxIndexInfo::ReadProperty(Site site, auto getter) const {
    return GuardRead(Err::StructureReadFailed, site, [&] { return GetProperty(m_index, getter); });
}

const CNatString& CAdoxIndexInfo::pszGetIndexName() const {
    if (m_name.empty()) m_name = ReadProperty(Site{2}, &adox::Index::get_Name);
    return m_name;
}

bool CAdoxIndexInfo::bIsPrimaryKeyIndex() const {
    return ReadProperty(Site{3}, &adox::Index::get_PrimaryKey);
}

bool CAdoxIndexInfo::bIsUniqueIndex() const { return ReadProperty(Site{4}, &adox::Index::get_Unique); }

// Has no guard of its own, so it is called from inside the guarded reads below.
ComPtr<adox::Columns> CAdoxIndexInfo::piGetColumns() const {
    return GetProperty(m_index, &adox::Index::get_Columns);
}

uint32_t CAdoxIndexInfo::nGetIndexColumnCount() const {
    return GuardRead(Err::StructureReadFailed, Site{5}, [&] { return nGetCount(piGetColumns()); });
}

Ref<CAdoxColumnInfo> CAdoxIndexInfo::piGetIndexColumn(uint32_t index) const {
    return GuardRead(Err::StructureReadFailed, Site{6}, [&] {
        // The column refers to the table entry and not to this index, so it may outlive the index
        // object.
        return MakeRef<CAdoxColumnInfo>(m_owner, piGetItem<adox::Column>(piGetColumns(), ItemAt(index)));
    });
}

}  // namespace zdoldb
