/*
 * Wraps the throwing catalog operations so that failures come back as results and error
 * information. A table is created in two passes over the items of its description, first the
 * columns and then the indexes, because an index copies type and size from the finished columns. A
 * failed column ends the creation and drops the table if it was already appended, while a failed
 * index is skipped.
 */
#include "oledb/adox/schema_catalog.h"

#include "oledb/ado/properties.h"
#include "oledb/adox/new_column.h"
#include "oledb/adox/new_index.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

HostRef<IItemDesc> piItemOf(const ITableDesc& description, uint32_t index) {
    return HostRef<IItemDesc>::Adopt(description.piGetItem(index));
}

}  // namespace

bool CAdoxSchemaCatalog::bOpenSchemaCatalog(MissingDatabase missing, CNatErrorInfo* error) {
    return bCatchErrors(&m_owner, error, [&] { EnsureCatalog(missing); });
}

bool CAdoxSchemaCatalog::bCreateDatabase(CNatErrorInfo* error) {
    return bCatchErrors(&m_owner, error, [&] { CreateDatabaseThroughCatalog(); });
}

bool CAdoxSchemaCatalog::bTableExistsInCatalog(bool& exists, TextView name, CNatErrorInfo* error) const {
    // Assigned only when the lookup succeeds. After a failure `exists` still has its old value.
    return bCatchErrors(&m_owner, error, [&] { exists = bCatalogTableExists(name); });
}

DropResult CAdoxSchemaCatalog::nDropCatalogTable(TextView name, CNatErrorInfo* error) {
    try {
        return bDeleteCatalogTable(name) ? DropResult::Dropped : DropResult::NoSuchTable;
    } catch (const _CXErrorModule17& caught) {
        bReportCaught(caught, &m_owner, error);
        // The error is reported either way. The ADO code only separates a provider that lacks the
        // feature from a drop that went wrong.
        return bIsAdoError(nAdoCodeOf(caught), adErrFeatureNotAvailable) ? DropResult::NotOffered
                                                                         : DropResult::Failed;
    }
}

bool CAdoxSchemaCatalog::bCreateCatalogTable(const ITableDesc& description, CNatErrorInfo* error) {
    const TextView name = SqlNameOf(description);
    return bCatchErrors(&m_owner, error, [&] {
        // Makes only the table object. The database has no such table until the first column is
        // accepted.
        const auto table = MakeRef<CAdoxTableEntry>(*this, name);
        try {
            AddCatalogTableColumns(*table, description);
            AddCatalogTableIndexes(*table, description);
        } catch (...) {
            // Until the table is appended, one of its name is somebody else's.
            if (table->bIsAppended()) nDropCatalogTable(name, nullptr);
            // The drop reports its own failure by its result, which is ignored here, so the caller
            // sees the error that stopped the creation.
            throw;
        }
    });
}

// The table is created with its first column, so that the type of each can be tried on its own.
void CAdoxSchemaCatalog::AddCatalogTableColumns(CAdoxTableEntry& table, const ITableDesc& description) {
    for (uint32_t index = 0; index < description.nGetItemCount(); ++index) {
        const HostRef<IItemDesc> item = piItemOf(description, index);
        if (!item->bIsCompositeKey()) AddAdoxColumn(*this, table, *item);
    }
}

void CAdoxSchemaCatalog::AddCatalogTableIndexes(CAdoxTableEntry& table, const ITableDesc& description) {
    for (uint32_t index = 0; index < description.nGetItemCount(); ++index) {
        const HostRef<IItemDesc> item = piItemOf(description, index);
        // A simple key had its column made in the first pass and gets its index here, and a
        // composite key gets only an index. Each has its own catch, so a refused index stops
        // neither the later keys nor the table.
        if (item->bIsKey()) bCatchErrors(nullptr, nullptr, [&] { AddAdoxIndex(table, *item); });
    }
}

}  // namespace zdoldb
