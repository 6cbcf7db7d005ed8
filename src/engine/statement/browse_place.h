// Where a browse stands, and what a write does to that.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "engine/cache/row_cache.h"
#include "engine/filter/filter.h"
#include "engine/record/record_snapshot.h"
#include "sql/statement_kind.h"

namespace zdoldb {

// Twins are rows with the same values, which only a table without a unique key has. They follow one
// another in every browse, so one of them is known by how many come before it.
struct TwinPlace {
    int64_t before = 0;
    bool gone = false;  // the row was deleted or changed: the place is the gap that it left
};

// The place of a browse among its rows. It outlasts the result in which the row was read.
struct BrowsePlace {
    Ref<CNatRecordSnapshot> row = {};  // the values that the row had; null for no place
    TwinPlace twin = {};
    int32_t cacheIndex = kNoRow;  // of the row in the result that it was read in
    // The values of the row that the record cannot hold, which the row holds as NULL.
    std::vector<WrittenValue> written = {};
};

class CNatBrowse;

// How the file has come by its record.
struct RecordOrigin {
    CNatBrowse* browse = nullptr;  // has read it; null for one that was added or restored
    bool deleted = false;          // so its key may belong to another row by now
};

// A write, as the browses of a file learn of it.
struct RowChange {
    StatementKind kind = StatementKind::None;  // insert, update or delete
    bool movesBrowses = false;

    // The row before and after the write. One is missing for an insert or a delete.
    BrowsePlace before = {};
    BrowsePlace after = {};

    // The browse whose open result the write went through, or null.
    const CNatBrowse* writer = nullptr;

    // The row's index among the rows of the deferred result.
    int32_t deferredRow = kNoRow;

    // Whether the row is no longer among its twins.
    bool bLeavesTwins() const {
        return before.row && !(after.row && bEqualSnapshots(*before.row, *after.row, Compare::RecordOnly));
    }

    // Brings the place of one of the row's twins in line. Answers whether that twin is the row itself.
    bool bAdjust(TwinPlace& twin) const {
        const bool isRow = twin.before == before.twin.before && !twin.gone;
        if (bLeavesTwins() && twin.before > before.twin.before) --twin.before;
        return isRow;
    }
};

}  // namespace zdoldb
