/*
 * Builds an index object from a key and appends it to a table whose columns exist already. The
 * name comes first, then the columns in the order of the key, then the unique flag, and the append
 * comes last because it hands the finished definition to the provider. Failures are thrown, except
 * that of the unique flag.
 */
#include "oledb/adox/new_index.h"

#include "oledb/ado/properties.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

class NewIndex final : public AdoCaller {
public:
    NewIndex(const CAdoxTableEntry& table, TextView name);

    CAdoConnection* pGetConnection() const override { return m_table.pGetConnection(); }

    void AddColumn(TextView column);
    void SetUnique();
    void Append();

private:
    AdoOrigin Origin() const override { return {Unit::AdoxTable, m_table.pszGetName(), m_name}; }

    const CAdoxTableEntry& m_table;
    TextView m_name;
    ComPtr<adox::Index> m_index;
};

NewIndex::NewIndex(const CAdoxTableEntry& table, TextView name) : m_table(table), m_name(name) {
    m_index = piCreateObject(adox::kIndexClass, Err::TableDefinitionFailed, Site{11});
    Guard(Err::TableDefinitionFailed, Site{25}, Detail{Msg::IndexName, m_name},
          [&] { return m_index->put_Name(Bstr(m_name).get()); });
}

// With the type and the size that the table's column has received.
void NewIndex::AddColumn(TextView column) {
    const Variant name = Variant::Text(column);
    // Looks the column up inside the guard at each read, so a column that is not found is reported
    // like a property that cannot be read.
    const auto read = [&](Site site, auto getter) {
        return GuardRead(Err::TableDefinitionFailed, site, [&] {
            return GetProperty(piGetItem<adox::Column>(m_table.piGetColumns(), name), getter);
        });
    };
    // The item alone cannot tell the type, as the column may have been accepted only with a later
    // candidate.
    const DataTypeEnum type = read(Site{23}, &adox::Column::get_Type);
    const LONG size = read(Site{24}, &adox::Column::get_DefinedSize);

    const auto append = [&] {
        CheckCom(RequireCom(GetProperty(m_index, &adox::Index::get_Columns)).Append(name, type, size));
    };
    GuardDescribed(Site{13}, append, [&](const FailedCall& failed) {
        return failed.As(Failure(Err::IndexColumnAppendFailed, m_name, column));
    });
}

void NewIndex::SetUnique() {
    // A provider that refuses the flag still gets the index, just without it.
    bSucceeds([&] { return m_index->put_Unique(VARIANT_TRUE); });
}

void NewIndex::Append() {
    const auto append = [&] {
        // The columns argument is left out, because the index object carries its columns itself.
        CheckCom(
            RequireCom(m_table.piGetIndexes()).Append(Variant::Object(m_index.get()), Variant::Missing()));
    };
    GuardDescribed(Site{14}, append, [&](const FailedCall& failed) {
        return failed.As(Failure(Err::IndexAppendFailed, m_table.pszGetName(), m_name));
    });
}

}  // namespace

void AddAdoxIndex(const CAdoxTableEntry& table, const IItemDesc& key) {
    NewIndex index(table, TextOf(key.pszGetName()));
    // A key without components is itself the column. Otherwise components count from 1, so a count
    // of 2 adds components 1 and 2, and this line adds nothing.
    if (key.nGetComponentCount() == 0) index.AddColumn(SqlNameOf(key));
    for (uint32_t component = 1; component <= key.nGetComponentCount(); ++component) {
        // The adopted component lives until the end of the statement, and so for as long as
        // AddColumn uses its name.
        index.AddColumn(SqlNameOf(*HostRef<IItemDesc>::Adopt(key.pGetComponent(component))));
    }
    if (key.bIsUniqueKey()) index.SetUnique();
    index.Append();
}

}  // namespace zdoldb
