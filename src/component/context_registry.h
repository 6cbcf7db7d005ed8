// Where the data files live: each context of the runtime has its own, one for each of its tables.
#pragma once

#include <cstdint>
#include <optional>

#include "core/containers.h"
#include "core/ref.h"
#include "engine/file/data_file.h"
#include "zdoldb/table.h"

namespace zdoldb {

// The data files of one context, by the keys of their tables.
struct CNatContextRegistry final : CNatRefCounted {
    CNatString text;
    CNatIdObjectMap<CNatDataFile> files;
};

// The only holder of the data files. A table object keeps none, so whichever one a context calls
// finds its file, and either may be destroyed first. A context has an entry while it has a file.
class Contexts {
public:
    // Borrowed; null when there is none.
    CNatContextRegistry* pFindContextEntry(const ITableContext& table) const {
        return m_entries.pFind(table.nContextNumber());
    }
    // The runtime calls the same table many times in a row, so the last file found is kept for the next
    // call until the registry changes.
    CNatDataFile* pRegistryFind(const ITableContext& table) const;

    void RegistryAdd(const ITableContext& table, const Ref<CNatDataFile>& file);

    // Each closes the files that it removes. The second answers whether the context had any.
    void RegistryRemove(const ITableContext& table);
    bool bCloseContextDataFiles(const ITableContext& table);

    // On the context's files of the table of that name.
    void SetSharedOptionForTable(const ITableContext& table, TextView name, uint32_t value) const;

    // Ends the browses of every file that uses the connection, in any context.
    void NotifyTablesAfterTransaction(const CNatConnection& connection, TransactionEnd end) const;

    void Clear();

private:
    struct Found {
        uint32_t context;
        uint64_t table;
        CNatDataFile* file;
    };

    CNatIdObjectMap<CNatContextRegistry> m_entries;
    mutable std::optional<Found> m_lastFound;
};

}  // namespace zdoldb
