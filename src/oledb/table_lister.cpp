/*
 * Lists tables and views as text, one entry after another. Oracle goes to the inherited dictionary
 * listing; for other databases the ADOX catalog is opened once and `kTableKinds` is gone through,
 * each wanted kind appending its entries to the same string. The first kind that fails ends the
 * listing, with its own message put before the error.
 */
#include "oledb/table_lister.h"

#include "component/listing/list_text.h"
#include "core/containers.h"
#include "oledb/adox/schema_catalog.h"

namespace zdoldb {
namespace {

void AppendEntry(CNatString& list, const CAdoxCatalogEntry& entry, ListFlags flags) {
    AppendListEntry(list, {.owner = {}, .name = entry.pszGetName(), .type = entry.GetTypeText()}, flags);
}

// The filter is a template argument, so that each instance is a plain function that fits
// `TableKind::append`.
template <bool (*bIsWanted)(const CAdoxCatalogEntry&)>
void AppendTables(CNatString& list, const CAdoxCatalog& catalog, ListFlags flags) {
    for (uint32_t index = 0, count = catalog.nGetTableCount(); index < count; ++index) {
        const Ref<CAdoxTableEntry> table = catalog.piGetTableByIndex(index);
        if (bIsWanted(*table)) AppendEntry(list, *table, flags);
    }
}

void AppendViews(CNatString& list, const CAdoxCatalog& catalog, ListFlags flags) {
    for (uint32_t index = 0, count = catalog.nGetViewCount(); index < count; ++index) {
        AppendEntry(list, *catalog.piGetViewByIndex(index), flags);
    }
}

struct TableKind {
    ListFlag flag;
    void (*append)(CNatString& list, const CAdoxCatalog& catalog, ListFlags flags);
    Msg failure;
};

// The order here is the order in an unsorted list. AppendTables walks all tables anew for each of
// its two rows.
constexpr TableKind kTableKinds[] = {
    {ListFlag::Tables, AppendTables<bIsTable>, Msg::ListTablesFailed},
    {ListFlag::SystemTables, AppendTables<bIsSystemTable>, Msg::ListSystemTablesFailed},
    {ListFlag::Views, AppendViews, Msg::ListViewsFailed},
};

bool bAppendCatalog(CNatString& list, CNatOleDbConnection& connection, ListFlags flags,
                    CNatErrorInfo* error) {
    CAdoxSchemaCatalog catalog(connection);
    if (!catalog.bOpenSchemaCatalog(MissingDatabase::Fail, error)) return false;

    for (const TableKind& kind : kTableKinds) {
        if (!flags.has(kind.flag)) continue;
        if (bCatchErrors(&connection, error, [&] { kind.append(list, catalog, flags); })) continue;
        if (error) error->PrependMessage(kind.failure);
        return false;
    }
    return true;
}

}  // namespace

bool CNatOleDbTableLister::bListTables(CNatTypedValue& list, ListFlags flags, CNatErrorInfo* error) const {
    if (!Connection().Dbms().tablesFromDictionary) return bListTablesThroughAdox(list, flags, error);
    flags.set(ListFlag::Procedures, false);
    return bListOracleTables(list, flags, TextOf(Connection().pszGetUserId()), error);
}

bool CNatOleDbTableLister::bListTablesThroughAdox(CNatTypedValue& list, ListFlags flags,
                                                  CNatErrorInfo* error) const {
    CNatString entries;
    const bool isListed = bAppendCatalog(entries, CNatOleDbConnection::Of(Connection()), flags, error);
    // Set after a failure too. Sorting takes the list as a whole, so tables and views no longer
    // stand in separate groups.
    list.SetText(flags.has(ListFlag::Sorted) ? SortTextLines(entries) : entries);
    return isListed;
}

}  // namespace zdoldb
