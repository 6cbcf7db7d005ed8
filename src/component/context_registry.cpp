#include "component/context_registry.h"

namespace zdoldb {

void Contexts::RegistryAdd(const ITableContext& table, const Ref<CNatDataFile>& file) {
    Ref<CNatContextRegistry> entry = pFindContextEntry(table);
    if (!entry) entry = MakeRef<CNatContextRegistry>();
    entry->files.Set(table.nTableKey(), file);
    m_entries.bAdd(table.nContextNumber(), entry);
}

void Contexts::RegistryRemove(const ITableContext& table) {
    CNatContextRegistry* entry = pFindContextEntry(table);
    if (!entry) return;

    const auto file = entry->files.Take(table.nTableKey());
    if (entry->files.empty()) m_entries.bRemove(table.nContextNumber());
    if (file) (*file)->Close();
}

bool Contexts::bCloseContextDataFiles(const ITableContext& table) {
    const auto entry = m_entries.Take(table.nContextNumber());
    if (!entry) return false;
    for (const auto& [key, file] : (*entry)->files) file->Close();
    return true;
}

void Contexts::SetSharedOptionForTable(const ITableContext& table, TextView name, uint32_t value) const {
    const CNatContextRegistry* entry = pFindContextEntry(table);
    if (!entry) return;
    for (const auto& [key, file] : entry->files) {
        if (bEqualsHost(file->pszGetTableName(), name)) file->SetSharedOption(value);
    }
}

void Contexts::NotifyTablesAfterTransaction(const CNatConnection& connection, TransactionEnd end) const {
    if (!connection.bTransactionEndClosesCursors()) return;
    for (const auto& [context, entry] : m_entries) {
        for (const auto& [key, file] : entry->files) {
            if (&file->Connection() == &connection) file->ForEachStatementEndBrowse(end);
        }
    }
}

}  // namespace zdoldb
