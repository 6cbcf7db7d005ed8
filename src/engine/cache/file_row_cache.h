// The rows that the statements and saved positions of a data file refer to.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cache/row_cache.h"

namespace zdoldb {

// A row's index is its row id, and is counted by its users. When the last has released it, the row
// is no longer found and its id serves the next new row. Rows are added by `nFindOrAddRow` alone.
class CNatFileRowCache final : public CNatRowCache {
public:
    CNatFileRowCache() { SwitchOn(); }

    // The id of the row that has the snapshot's record and memos; kNoRow on failure, and for a snapshot
    // without a record. A new row has no user yet, and is deleted when the snapshot is not stored.
    int32_t nFindOrAddRow(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);

    // Both do nothing for an id that the cache does not have, such as kNoRow.
    void AddRefRow(int32_t id) noexcept;
    void ReleaseRow(int32_t id) noexcept;
    int32_t nUseCount(int32_t id) const;

    void Clear() override;

private:
    static constexpr int32_t kFree = -1;

    using CNatRowCache::bInsertAtFront;
    using CNatRowCache::nAppendRow;

    bool bIsFindable(int32_t id) const override { return m_useCounts[id] != kFree; }
    int32_t nLowestFree();

    std::vector<int32_t> m_useCounts;
    int32_t m_lowestFreeHint = 0;  // no row below it is free
};

}  // namespace zdoldb
