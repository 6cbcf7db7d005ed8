// Where a browse stands, and what a write does to that.
#pragma once

#include <cstdint>
#include <utility>

#include "core/ref.h"
#include "engine/cache/file_row_cache.h"
#include "engine/record/record_snapshot.h"
#include "sql/statement_kind.h"

namespace zdoldb {

// One use of a row of the data file's row cache, or none. That row follows the file's writes.
class RowId {
public:
    RowId() = default;
    RowId(CNatFileRowCache& cache, int32_t id) : m_cache(&cache), m_id(id) { cache.AddRefRow(id); }
    RowId(const RowId& other) : m_cache(other.m_cache), m_id(other.m_id) {
        if (m_cache) m_cache->AddRefRow(m_id);
    }
    RowId& operator=(RowId other) noexcept {
        std::swap(m_cache, other.m_cache);
        std::swap(m_id, other.m_id);
        return *this;
    }
    ~RowId() {
        if (m_cache) m_cache->ReleaseRow(m_id);
    }

    explicit operator bool() const { return m_id != kNoRow; }
    int32_t nIndex() const { return m_id; }
    friend bool operator==(const RowId& a, const RowId& b) { return a.m_id == b.m_id; }

    bool bLoadRowIntoSnapshot(CNatRecordSnapshot& snapshot, CNatErrorInfo* error) const {
        return m_cache->MoveInRowCache(snapshot, m_id, error);
    }

private:
    Ref<CNatFileRowCache> m_cache;
    int32_t m_id = kNoRow;
};

// Twins are rows with the same values, which only a table without a unique key has. They follow one
// another in every browse, so one of them is known by how many come before it.
struct TwinPlace {
    int64_t before = 0;
    bool gone = false;  // the row was deleted or changed: the place is the gap that it left

    // Takes note that a twin has left. Answers whether it is this one.
    bool bNoteRemoval(int64_t removedBefore) {
        if (removedBefore < before) {
            --before;
            return false;
        }
        return removedBefore == before && !std::exchange(gone, true);
    }
};

// The place of a browse among its rows. It outlasts the result in which the row was read.
struct BrowsePlace {
    Ref<CNatRecordSnapshot> row = {};  // the values that the row had; null for no place
    TwinPlace twin = {};
    int32_t cacheIndex = kNoRow;  // of the row in the result that it was read in
};

class CNatStatement;

// A write, as the browses of a file learn of it.
struct RowChange {
    StatementKind kind = StatementKind::None;  // insert, update or delete
    bool movesBrowses = false;

    // The row before and after the write. One is missing for an insert or a delete.
    BrowsePlace before = {};
    BrowsePlace after = {};

    // The browse whose open result the write went through, or null.
    const CNatStatement* writer = nullptr;

    // The row's index among the rows of the deferred result.
    int32_t deferredRow = kNoRow;

    // Whether the row is no longer among its twins.
    bool bLeavesTwins() const {
        return before.row && !(after.row && bEqualSnapshots(*before.row, *after.row, Compare::RecordOnly));
    }
};

}  // namespace zdoldb
