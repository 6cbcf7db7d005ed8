/*
 * Creates a new table object from a name, and reads the type, columns and indexes of a table from
 * the provider. Reads load the table's name first and then run guarded. The columns and indexes
 * handed out refer back to this entry, so it must outlive them. piGetColumns and piGetIndexes have
 * no guard, and their callers supply one.
 */
#include "oledb/adox/table_entry.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/catalog.h"

namespace zdoldb {

CAdoxTableEntry::CAdoxTableEntry(const CAdoxCatalog& catalog, TextView name)
    : CAdoxCatalogEntry(catalog, name) {
    CreateAdoxTableObject();
}

void CAdoxTableEntry::CreateAdoxTableObject() {
    const ComError cause = Attempt(Site{17}, [&] { return CreateComObject(adox::kTableClass, m_table); });
    // Attempt hands the failure back instead of throwing it, so the missing object is the sign
    // that creation failed, and the result goes into the error.
    if (!m_table) RaiseHResult(DataSourceFailure(), cause.result, Site{17});

    // Uses the name given to the constructor. The new object has none yet that LoadName could
    // read.
    GuardDescribed(
        Site{18}, [&] { return m_table->put_Name(Bstr(pszGetKeptName()).get()); },
        [&](const FailedCall& failed) { return failed.As(DataSourceFailure()); });

    // Only a table that knows its catalog has the provider's own properties.
    bSucceeds([&] { return m_table->put_ParentCatalog(Catalog().GetAdoxCatalog().get()); });
}

Failure CAdoxTableEntry::DataSourceFailure() const {
    return Failure(Err::StructureReadFailed, pGetConnection()->pszGetDataSource());
}

auto CAdoxTableEntry::ReadStructure(Site site, auto read) const {
    // Called for its effect: the name is kept before the read starts, and is at hand if that read
    // fails.
    pszGetName();
    return GuardRead(Err::StructureReadFailed, site, read);
}

// Must not go through ReadStructure, which asks for the name first and would come back here
// without end.
CNatString CAdoxTableEntry::LoadName() const { return GetProperty(m_table, &adox::Table::get_Name); }

CNatString CAdoxTableEntry::GetTypeText() const {
    return ReadStructure(Site{2}, [&] { return GetProperty(m_table, &adox::Table::get_Type); });
}

CNatString CAdoxTableEntry::GetOwner() const {
    return Catalog().GetCatalogObjectOwner(pszGetName(), adPermObjTable);
}

// ---- Columns ----

ComPtr<adox::Columns> CAdoxTableEntry::piGetColumns() const {
    return GetProperty(m_table, &adox::Table::get_Columns);
}

uint32_t CAdoxTableEntry::nGetColumnCount() const {
    return ReadStructure(Site{19}, [&] { return nGetCount(piGetColumns()); });
}

Ref<CAdoxColumnInfo> CAdoxTableEntry::piGetColumn(uint32_t index) const {
    return ReadStructure(Site{20}, [&] {
        // The column keeps a plain reference to this entry, which does not keep the entry alive.
        return MakeRef<CAdoxColumnInfo>(*this, piGetItem<adox::Column>(piGetColumns(), ItemAt(index)));
    });
}

Ref<CAdoxColumnInfo> CAdoxTableEntry::piGetColumnByName(TextView name) const {
    return ReadStructure(Site{21}, [&] {
        return MakeRef<CAdoxColumnInfo>(*this, piGetItem<adox::Column>(piGetColumns(), Variant::Text(name)));
    });
}

// ---- Indexes ----

ComPtr<adox::Indexes> CAdoxTableEntry::piGetIndexes() const {
    return GetProperty(m_table, &adox::Table::get_Indexes);
}

uint32_t CAdoxTableEntry::nGetIndexCount() const {
    // Loads the name first, as ReadStructure does, but a failed count is described by the data
    // source through DataSourceFailure.
    pszGetName();
    uint32_t count = 0;
    GuardDescribed(
        Site{26}, [&] { count = nGetCount(piGetIndexes()); },
        [&](const FailedCall& failed) { return failed.As(DataSourceFailure()); });
    return count;
}

Ref<CAdoxIndexInfo> CAdoxTableEntry::piGetIndex(uint32_t index) const {
    return ReadStructure(Site{27}, [&] {
        return MakeRef<CAdoxIndexInfo>(*this, piGetItem<adox::Index>(piGetIndexes(), ItemAt(index)));
    });
}

}  // namespace zdoldb
