/*
 * Keeps saved positions under numbers and carries them along when a row is written. The rows
 * themselves lie in one row cache, and positions refer to them by RowId. Two positions are
 * compared by loading both rows from that cache. After a write, bFollowWrite looks up the old row
 * there, adds the new one and lets each position adjust itself.
 */
#include "engine/file/saved_positions.h"

#include <algorithm>

#include "engine/filter/browse_order.h"
#include "engine/record/record_snapshot.h"

namespace zdoldb {
namespace {

// All sets share it, so that a number of one is unknown to every other.
uint32_t gnNextPositionNumber = 1;

}  // namespace

RowId CNatSavedPositions::nRowIdOf(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error) {
    return RowId(*m_rows, m_rows->nFindOrAddRow(snapshot, error));
}

// The first position kept gets 1 and the next gets 2, even if it goes into another set.
uint32_t CNatSavedPositions::nKeep(Ref<CNatSavedPosition> position) {
    m_positions.Set(gnNextPositionNumber, std::move(position));
    return gnNextPositionNumber++;
}

void CNatSavedPositions::Reset() {
    m_positions.Clear();
    m_rows = MakeRef<CNatFileRowCache>();
}

bool CNatSavedPositions::bSameRecord(const CNatSavedPosition& first, const CNatSavedPosition& second,
                                     const CNatRecordContext& record) const {
    const RowId& a = first.Record().id;
    const RowId& b = second.Record().id;
    // A position without a record equals no other, not even another one without a record.
    return a && b && bSameRow(a, b, record);
}

bool CNatSavedPositions::bSameRow(const RowId& first, const RowId& second,
                                  const CNatRecordContext& record) const {
    const Ref<CNatRecordSnapshot> a = MakeRef<CNatRecordSnapshot>();
    const Ref<CNatRecordSnapshot> b = MakeRef<CNatRecordSnapshot>();
    m_rows->LoadRecord(*a, first.nIndex());
    m_rows->LoadRecord(*b, second.nIndex());

    CNatColumnValue* key = record.pFindIdentifyingColumn(*a);
    const auto differs = [&](const SortItem& part) { return bDifferIn(*part.column, *a, *b); };
    // With an identifying column, only its key parts decide, so rows that differ elsewhere are
    // still the same row. Without one, the whole record and its memos must agree.
    return key ? std::ranges::none_of(KeyColumns(*key), differs)
               : bEqualSnapshots(*a, *b, Compare::RecordOnly) &&
                     m_rows->bSameMemos(first.nIndex(), second.nIndex());
}

bool CNatSavedPositions::bFollowWrite(const RowChange& change, CNatErrorInfo* error) {
    if (m_positions.empty() || !change.before.row) return true;
    // Only looks the row up. A row that is not in the cache belongs to no saved position, so
    // nothing has to follow.
    const int32_t written = m_rows->nFindRow(*change.before.row);
    if (written == kNoRow) return true;

    // The new row is added while the positions still hold the old one, whose id it cannot take then.
    SavedRow modified{.twin = change.bLeavesTwins() ? change.after.twin : change.before.twin};
    // A delete has no new row, so `modified` keeps an empty id.
    if (change.after.row && !(modified.id = nRowIdOf(*change.after.row, error))) return false;

    for (const auto& [number, position] : m_positions) position->FollowChange(change, written, modified);
    return true;
}

void CNatSavedPositions::ExpectRollback() {
    for (const auto& [number, position] : m_positions) position->ExpectRollback();
}

}  // namespace zdoldb
