/*
 * Keeps a client-side index in step with the rows of a deferred result, by taking a changed row's
 * old value out and putting its new one in.
 */
#include "engine/statement/ordered_result.h"

#include "engine/filter/browse_order.h"

namespace zdoldb {

bool CNatOrderedResult::bSeek(const BrowsePlace& place, CNatErrorInfo* error) {
    bool found = false;
    return m_index->bSeekClientIndex(*place.row, place.cacheIndex, static_cast<uint32_t>(place.twin.before),
                                     found, error);
}

bool CNatOrderedResult::bSyncAfterRowChange(const RowChange& change, CNatErrorInfo* error) {
    const CNatRecordSnapshot* before = change.before.row.get();
    const CNatRecordSnapshot* after = change.after.row.get();
    // A change that leaves the item's value alone keeps the row's place in the index.
    if (change.deferredRow == kNoRow || (before && after && !bDifferIn(*m_item, *before, *after)))
        return true;

    CNatTypedValue value;
    // An insert has no `before` and a deletion no `after`, so each does one half.
    if (before) {
        if (!before->bReadSnapshotColumn(*m_item, value, error)) return false;
        m_index->RemoveClientIndexRow(change.deferredRow, value);
    }
    if (after) {
        if (!after->bReadSnapshotColumn(*m_item, value, error)) return false;
        m_index->AddClientIndexRow(change.deferredRow, value);
    }
    return true;
}

}  // namespace zdoldb
