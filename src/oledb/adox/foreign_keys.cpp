/*
 * Walks the tables of the catalog and the keys of each, and adds an entry to the list for each
 * foreign key whose child or parent table is the one asked for. A key is found at its child table,
 * so the keys that refer to a table turn up only by walking the others too. The lister has a
 * catalog of its own, which is opened before the first count is read.
 */
#include "oledb/adox/foreign_keys.h"

#include "component/listing/list_text.h"
#include "oledb/ado/properties.h"
#include "oledb/adox/catalog.h"

namespace zdoldb {
namespace {

constexpr TextView kAllTables = u"*";

// adRISetDefault is listed as SetNull too. A rule that is neither a cascade nor a set rule, such
// as adRINone, becomes Default.
ReferentialRule nRuleOf(RuleEnum rule) {
    if (rule == adRICascade) return ReferentialRule::Cascade;
    return rule == adRISetNull || rule == adRISetDefault ? ReferentialRule::SetNull
                                                         : ReferentialRule::Default;
}

class ForeignKeyLister final : public AdoCaller {
public:
    ForeignKeyLister(CAdoConnection& connection, TextView table, ListFlags flags)
        : m_catalog(connection), m_table(table), m_flags(flags) {}

    CAdoConnection* pGetConnection() const override { return m_catalog.pGetConnection(); }

    CNatString List();

private:
    AdoOrigin Origin() const override { return {Unit::OleDbComponent}; }

    void AppendForeignKeyLines(CNatString& list, const ComPtr<adox::Table>& table) const;
    void ReadDetails(ForeignKeyEntry& entry, const ComPtr<adox::Key>& key) const;
    bool bIsAskedFor(TextView table) const { return m_table == kAllTables || bEqualsNoCase(m_table, table); }

    CAdoxCatalog m_catalog;
    TextView m_table;
    ListFlags m_flags;
};

CNatString ForeignKeyLister::List() {
    m_catalog.EnsureCatalog(MissingDatabase::Fail);
    CNatString list;
    for (uint32_t index = 0, count = m_catalog.nGetTableCount(); index < count; ++index) {
        const Ref<CAdoxTableEntry> table = m_catalog.piGetTableByIndex(index);
        // One guard spans all keys of a table, and a failure at one of them ends the whole
        // listing.
        Guard(Err::ForeignKeysFailed, Site{1}, [&] { AppendForeignKeyLines(list, table->GetAdoxTable()); });
    }
    return list;
}

void ForeignKeyLister::AppendForeignKeyLines(CNatString& list, const ComPtr<adox::Table>& table) const {
    const ComPtr<adox::Keys> keys = GetProperty(table, &adox::Table::get_Keys);
    for (uint32_t index = 0, count = nGetCount(keys); index < count; ++index) {
        const ComPtr<adox::Key> key = piGetItem<adox::Key>(keys, ItemAt(index));
        // Primary and unique keys stand in the same collection, and refer to no other table.
        if (GetProperty(key, &adox::Key::get_Type) != adKeyForeign) continue;

        ForeignKeyEntry entry;
        entry.childTable = GetProperty(table, &adox::Table::get_Name);
        entry.parentTable = GetProperty(key, &adox::Key::get_RelatedTable);
        // Asked for "Orders", a key from "Lines" to "Orders" passes by its parent, and one from
        // "Orders" to "Customers" by its child. A key from "Orders" to itself is still listed
        // once.
        if (!bIsAskedFor(entry.childTable) && !bIsAskedFor(entry.parentTable)) continue;

        ReadDetails(entry, key);
        AppendForeignKeyEntry(list, entry, m_flags);
    }
}

void ForeignKeyLister::ReadDetails(ForeignKeyEntry& entry, const ComPtr<adox::Key>& key) const {
    const ComPtr<adox::Columns> columns = GetProperty(key, &adox::Key::get_Columns);
    // Both column lists grow in the same pass, so that equal positions belong together: a key of A
    // and B that refers to X and Y gives A,B and X,Y.
    for (uint32_t index = 0, count = nGetCount(columns); index < count; ++index) {
        const ComPtr<adox::Column> column = piGetItem<adox::Column>(columns, ItemAt(index));
        entry.childColumns.AppendSeparated(u",", GetProperty(column, &adox::Column::get_Name));
        entry.parentColumns.AppendSeparated(u",", GetProperty(column, &adox::Column::get_RelatedColumn));
    }
    entry.name = GetProperty(key, &adox::Key::get_Name);
    // Without the flag, two provider calls are saved for each key, and the entry keeps the rules
    // it was made with.
    if (!m_flags.has(ListFlag::Extended)) return;
    entry.onUpdate = nRuleOf(GetProperty(key, &adox::Key::get_UpdateRule));
    entry.onDelete = nRuleOf(GetProperty(key, &adox::Key::get_DeleteRule));
}

}  // namespace

CNatString ListCatalogForeignKeys(CAdoConnection& connection, TextView table, ListFlags flags) {
    return ForeignKeyLister(connection, table, flags).List();
}

}  // namespace zdoldb
