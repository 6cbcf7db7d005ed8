// A place that the runtime can come back to.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/ref.h"
#include "engine/cache/file_row_cache.h"
#include "engine/filter/filter.h"
#include "engine/statement/browse_place.h"
#include "values/position_state.h"

namespace zdoldb {

// One use of a row of the data file's row cache, or none.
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

private:
    Ref<CNatFileRowCache> m_cache;
    int32_t m_id = kNoRow;
};

// A row that a position names. It follows the writes of the file.
struct SavedRow {
    RowId id = {};
    TwinPlace twin = {};
};

// A browse fills it and goes back to it. The data file keeps it under its number, no longer than it
// keeps the browse.
class CNatSavedPosition : public CNatRefCounted {
public:
    // The browse; null for a position of the file, which has only `record`.
    CNatBrowse* statement = nullptr;

    // Where the browse stood, if anywhere; and the record, when that was not the browse's row.
    SavedRow row;
    SavedRow record;

    // The index is good for as long as the browse has the result of that number.
    int32_t cacheIndex = kNoRow;
    std::optional<uint64_t> resultNumber;

    CNatPositionState search;
    FilterHolder filter;

    // The record that the position stands for.
    const SavedRow& Record() const { return record.id ? record : row; }

    // `written` is the id of the row as it was, and `modified` what it has become, if anything.
    void FollowChange(const RowChange& change, int32_t written, const SavedRow& modified);

    // A row that was deleted may be about to come back.
    void ExpectRollback() { row.twin.gone = record.twin.gone = false; }
};

}  // namespace zdoldb
