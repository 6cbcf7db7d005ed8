// The positions that the runtime has saved in one data file, and the rows that they name.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/error_info.h"
#include "core/ref.h"
#include "engine/cache/file_row_cache.h"
#include "engine/record/record_context.h"
#include "engine/statement/browse_place.h"
#include "engine/statement/saved_position.h"

namespace zdoldb {

// Keeps each position under a number that no other set, in any file, has given or will give, so that
// a number that the runtime hands the wrong file is unknown there. The rows that positions and browses
// name are kept once, in one cache, by an id that each user counts. A position names its browse, which
// the file must keep for as long as the position is kept.
class CNatSavedPositions {
public:
    bool bIsEmpty() const { return m_positions.empty(); }

    // The cache of the rows that positions and browses name.
    CNatFileRowCache& Rows() const { return *m_rows; }

    // The id of the row that has the snapshot's values, which is added when it is new. No row on failure.
    RowId nRowIdOf(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);

    // Answers the position's number.
    uint32_t nKeep(Ref<CNatSavedPosition> position);

    // Borrowed; null for a number that this set does not have.
    CNatSavedPosition* pFind(uint32_t number) const { return m_positions.pFind(number); }
    void Free(uint32_t number) { m_positions.bRemove(number); }
    void Clear() { m_positions.Clear(); }

    // Forgets every position and every row: the rows of a new query are not those of the table.
    void Reset();

    // Whether the records that two positions stand for are the same record. Rows that were read at
    // different times are when they have the same value in the record's identifying key, or without one
    // the same values in every column, memos included. A position without a record is no row.
    bool bSameRecord(const CNatSavedPosition& first, const CNatSavedPosition& second,
                     const CNatRecordContext& record) const;

    // A position on the row that was written goes with it: to the row's new values, or into the gap
    // that a deleted row leaves.
    bool bFollowWrite(const RowChange& change, CNatErrorInfo* error);

    // A row that was deleted may be about to come back.
    void ExpectRollback();

private:
    bool bSameRow(const RowId& first, const RowId& second, const CNatRecordContext& record) const;

    Ref<CNatFileRowCache> m_rows = MakeRef<CNatFileRowCache>();
    CNatIdObjectMap<CNatSavedPosition> m_positions;  // after the rows, so that it goes first
};

}  // namespace zdoldb
