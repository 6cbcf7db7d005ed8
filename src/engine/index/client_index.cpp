/*
 * Keeps a cursor over the rows in the order of one column's values, on top of positions that a
 * derived index supplies. The cursor is either on the row at its position or just before it, as
 * `m_onRow` tells. When its row goes away, `m_gap` keeps that row and its value, so that the place
 * can be found again after later insertions. Moves and seeks first work out a position and then
 * settle on it, which drops the old gap.
 */
#include "engine/index/client_index.h"

#include <algorithm>

#include "engine/index/btree_index.h"
#include "engine/index/sorted_array_index.h"

namespace zdoldb {

// The tree needs keys of one fixed size, taken from the column's data length, so memo columns go
// to the sorted array.
std::unique_ptr<CClientIndex> CClientIndex::Create(CNatRowCache& cache, CNatColumnValue& column) {
    if (column.bIsMemo()) return std::make_unique<CSortedArrayIndex>(cache, column);
    return std::make_unique<CBTreeIndex>(cache, column);
}

void CClientIndex::AddClientIndexRow(int32_t row, const CNatTypedValue& value) {
    const int32_t position = nInsert(row, value);
    if (!m_gap) return;

    // The new row may fall on either side of the gap, or fill it again.
    const Range equals = EqualRange(m_gap->value, KeyMatch::Whole);
    if (row == m_gap->row && position >= equals.begin && position < equals.end) {
        bSettle(position, true);
    } else {
        // With values 4 and 8 and a gap left by 5, the cursor is at position 1. Inserting 6 there
        // makes the tree push its cursor to 2, past the new row, so the position is worked out
        // again and returns to 1.
        bSettleInGap(*m_gap);
    }
}

void CClientIndex::RemoveClientIndexRow(int32_t row, const CNatTypedValue& value) {
    const int32_t position = nPositionOf(row, value);
    // `nPositionOf` answers a place for an absent row too, even the end, so the row there is
    // checked before anything is removed.
    if (!bIsFiledAt(row, position)) return;
    if (m_onRow && position == nClientIndexPosition()) {
        m_onRow = false;
        m_gap = {row, value};
    }
    RemoveAt(position);
}

int32_t CClientIndex::nMoveClientIndex(Direction direction, int64_t count, const CNatPositionState& search) {
    // The clamp keeps the 64-bit sums on positions from overflowing. A target outside the index
    // leaves the cursor where it was.
    const int64_t target = nTargetPosition(direction, std::clamp<int64_t>(count, 0, INT32_MAX), search);
    if (target < 0 || target >= nClientIndexCount()) return kNoRow;
    bSettle(static_cast<int32_t>(target), true);
    const int32_t row = nClientIndexRow();
    PrefetchAhead(bIsOneOf(direction, Direction::First, Direction::Next) ? 1 : -1);
    return row;
}

// Neighbours in the index lie anywhere in the cache, so a long walk would wait for memory at every row.
void CClientIndex::PrefetchAhead(int32_t step) const {
    const int32_t next = nClientIndexPosition() + step;
    // If the second position ahead exists, so does the first, and one test covers both.
    if (next + step < 0 || next + step >= nClientIndexCount()) return;
    const int32_t nextRow = nRowAt(next);
    const int32_t rowAfter = nRowAt(next + step);
    if (!m_cache.bIsOutside(nextRow) && !m_cache.bIsOutside(rowAfter)) m_cache.Prefetch(nextRow, rowAfter);
}

int64_t CClientIndex::nTargetPosition(Direction direction, int64_t count, const CNatPositionState& search) {
    if (direction == Direction::First || direction == Direction::Last) {
        const bool searching = search.value().type() != TypeCode::None;
        const Range range =
            searching ? EqualRange(search.value(), search.match()) : Range{0, nClientIndexCount()};
        return direction == Direction::First ? range.begin + count - 1 : range.end - count;
    }
    if (!m_onRow && count == 0) return kNoRow;
    if (direction == Direction::Previous) return nClientIndexPosition() - count;
    // In a gap the cursor already stands before the next row, so that row is the first step. At
    // position 3, Next by 1 gives 4 from a row but 3 from a gap, and Previous gives 2 in both
    // cases.
    return nClientIndexPosition() + count - (m_onRow ? 0 : 1);
}

bool CClientIndex::bSeekClientIndex(const CNatRecordSnapshot& sought, int32_t likelyRow,
                                    uint32_t equalRowsBefore, bool& found, CNatErrorInfo* error) {
    CNatTypedValue value;
    if (!sought.bReadSnapshotColumn(m_column, value, error)) return false;
    // The likely row is compared first, as a match there spares the walk through the rows of equal
    // value.
    found = m_cache.bMoveAndCompare(likelyRow, sought) ? bSeekRow(likelyRow, value)
                                                       : bSeekRecord(sought, value, equalRowsBefore);
    return true;
}

bool CClientIndex::bSeekRow(int32_t row, const CNatTypedValue& value) {
    const int32_t position = nPositionOf(row, value);
    return bIsFiledAt(row, position) ? bSettle(position, true) : bSettleInGap({row, value});
}

bool CClientIndex::bSeekRecord(const CNatRecordSnapshot& sought, const CNatTypedValue& value,
                               uint32_t equalRowsBefore) {
    const auto isSoughtAt = [&](int32_t position) {
        return m_cache.bMoveAndCompare(nRowAt(position), sought);
    };
    const Range range = EqualRange(value, KeyMatch::Whole);
    int32_t position = range.begin;
    while (position < range.end && !isSoughtAt(position)) ++position;
    if (position == range.end) {
        // The cache still has a row that was deleted, and its number says where it stood among its equals.
        return bSettleInGap({m_cache.nFindRow(sought), value});
    }
    // Counts through identical records that follow each other. With matches at 5, 6 and 7, a count
    // of 2 settles on 7. If 7 differs, the cursor stops just before it, on no row.
    for (; equalRowsBefore > 0; --equalRowsBefore) {
        if (++position == range.end || !isSoughtAt(position)) return bSettle(position, false);
    }
    return bSettle(position, true);
}

int32_t CClientIndex::nClientIndexRow() const { return m_onRow ? nRowAt(nClientIndexPosition()) : kNoRow; }

bool CClientIndex::bIsFiledAt(int32_t row, int32_t position) const {
    return position < nClientIndexCount() && nRowAt(position) == row;
}

// Puts the cursor on the row at `position`, or just before it. Answers `onRow`.
bool CClientIndex::bSettle(int32_t position, bool onRow) {
    GoTo(position);
    m_gap.reset();
    return m_onRow = onRow;
}

// Answers false, as the cursor is on no row.
bool CClientIndex::bSettleInGap(Gap gap) {
    // `bSettle` clears `m_gap`, which may be what the caller passed, so `gap` is a copy and is
    // stored afterwards. Without a row number the gap lies before the equal values.
    bSettle(
        gap.row == kNoRow ? EqualRange(gap.value, KeyMatch::Whole).begin : nPositionOf(gap.row, gap.value),
        false);
    m_gap = std::move(gap);
    return false;
}

}  // namespace zdoldb
