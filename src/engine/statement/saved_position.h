// A place that the runtime can come back to.
#pragma once

#include <cstdint>

#include "core/ref.h"
#include "engine/filter/filter.h"
#include "engine/statement/browse_place.h"
#include "values/position_state.h"

namespace zdoldb {

// A statement fills it and goes back to it. The data file keeps it under its number, no longer than it
// keeps the statement.
class CNatSavedPosition : public CNatRefCounted {
public:
    // The browse; null for a position of the file, which has only `record`.
    CNatStatement* statement = nullptr;

    // Where the browse stood. It has no row when the browse had none and there was no record either.
    RowId row;
    TwinPlace twin;

    // The record, when it was not the row that the browse stood on.
    RowId record;

    // The index is good for as long as the statement has the result of that number.
    int32_t cacheIndex = kNoRow;
    uint64_t resultNumber = 0;

    CNatPositionState search;
    FilterHolder filter;

    // The record that the position stands for.
    const RowId& Record() const { return record ? record : row; }
};

}  // namespace zdoldb
