/*
 * Maps a context number and a table key to a data file through two levels of maps, with a
 * one-entry cache in front. The cache holds a bare pointer, so each method that adds, removes or
 * clears resets it before touching the maps. The two loops at the end pick files by table name or
 * by connection instead of by key.
 */
#include "component/context_registry.h"

namespace zdoldb {

CNatDataFile* Contexts::pRegistryFind(const ITableContext& table) const {
    const uint32_t context = table.nContextNumber();
    const uint64_t key = table.nTableKey();
    if (m_lastFound && m_lastFound->context == context && m_lastFound->table == key) return m_lastFound->file;

    const CNatContextRegistry* entry = m_entries.pFind(context);
    CNatDataFile* file = entry ? entry->files.pFind(key) : nullptr;
    // Only a hit is remembered; a miss is looked up again next time.
    if (file) m_lastFound = Found{context, key, file};
    return file;
}

void Contexts::RegistryAdd(const ITableContext& table, const Ref<CNatDataFile>& file) {
    m_lastFound.reset();
    Ref<CNatContextRegistry> entry = pFindContextEntry(table);
    if (!entry) entry = MakeRef<CNatContextRegistry>();
    entry->files.Set(table.nTableKey(), file);
    m_entries.bAdd(table.nContextNumber(), entry);
}

void Contexts::RegistryRemove(const ITableContext& table) {
    m_lastFound.reset();
    CNatContextRegistry* entry = pFindContextEntry(table);
    if (!entry) return;

    // The taken reference keeps the file alive while its entry goes, so Close runs when the
    // registry no longer lists it.
    const auto file = entry->files.Take(table.nTableKey());
    if (entry->files.empty()) m_entries.bRemove(table.nContextNumber());
    if (file) (*file)->Close();
}

bool Contexts::bCloseContextDataFiles(const ITableContext& table) {
    m_lastFound.reset();
    const auto entry = m_entries.Take(table.nContextNumber());
    if (!entry) return false;
    for (const auto& [key, file] : (*entry)->files) file->Close();
    return true;
}

void Contexts::Clear() {
    m_lastFound.reset();
    m_entries.Clear();
}

void Contexts::SetSharedOptionForTable(const ITableContext& table, TextView name, uint32_t value) const {
    const CNatContextRegistry* entry = pFindContextEntry(table);
    if (!entry) return;
    for (const auto& [key, file] : entry->files) {
        if (bEqualsHost(file->pszGetTableName(), name)) file->SetSharedOption(value);
    }
}

void Contexts::NotifyTablesAfterTransaction(const CNatConnection& connection, TransactionEnd end) const {
    // When the end of a transaction leaves this connection's cursors open, no browse needs ending.
    if (!connection.bTransactionEndClosesCursors()) return;
    for (const auto& [context, entry] : m_entries) {
        for (const auto& [key, file] : entry->files) {
            if (&file->Connection() == &connection) file->ForEachStatementEndBrowse(end);
        }
    }
}

}  // namespace zdoldb
