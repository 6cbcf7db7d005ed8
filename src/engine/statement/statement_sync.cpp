// What a write does to a browse: to its open result, and to its place.
#include "engine/file/data_file.h"
#include "engine/statement/statement.h"

namespace zdoldb {

bool CNatStatement::bSyncCacheAfterWrite(const RowChange& change, CNatErrorInfo* error) {
    if (m_onDeferredRows) {
        if (m_clientIndex && !m_clientIndex->SyncAfterRowChange(change, error)) return false;
    } else if (!bResultOutlives(change)) {
        DropWindow();
    } else if (m_cache && !bApplyToCache(change, error)) {
        return false;
    }
    if (!m_positioned) return true;
    return change.movesBrowses && change.after.row ? bSetPlace(change.after, error) : bFollowChange(change, error);
}

// Only the result that was written through knows of the write, and only a row that stays where it was
// leaves it in order. A browse that cannot seek has nothing better than its result.
bool CNatStatement::bResultOutlives(const RowChange& change) const {
    if (!m_window.usable) return false;
    if (!bCanBrowseFile() || (!m_cache && m_options.has(ReadOption::ForwardOnly))) return true;
    if (change.writer != this) return false;
    if (change.kind == StatementKind::Delete) return true;

    // Under a condition, the row may no longer belong to the browse.
    return !m_file.bIsQueryBased() && !pGetActiveFilter() && bRowKeepsPlace(change);
}

bool CNatStatement::bApplyToCache(const RowChange& change, CNatErrorInfo* error) {
    if (!change.before.row) return true;
    const int32_t row = change.writer == this ? m_place.cacheIndex : m_cache->nFindRow(*change.before.row);
    if (change.after.row) return m_cache->bReplaceRow(row, *change.after.row, error);
    m_cache->MarkDeleted(row);
    return true;
}

bool CNatStatement::bFollowChange(const RowChange& change, CNatErrorInfo* error) {
    if (!change.before.row || !m_place.row) return true;
    if (m_modifiedRow && bEqualSnapshots(*m_modifiedRow, *change.before.row, Compare::WithMemos)) {
        m_modifiedRow = change.after.row;
    }
    if (!bIsAboutPlace(change)) return true;

    if (change.after.row && bRowKeepsPlace(change)) {
        return m_place.row->bCopySnapshot(*change.after.row, kWholeSnapshot, error);
    }
    m_place.twin.gone = true;
    m_modifiedRow = change.after.row;
    return true;
}

// Whether the row written is the one that the browse stands on. One of its twins shifts its place.
bool CNatStatement::bIsAboutPlace(const RowChange& change) {
    if (!bEqualSnapshots(*m_place.row, *change.before.row, Compare::RecordOnly)) return false;
    const bool byTwins = change.bAdjust(m_place.twin);
    if (m_onDeferredRows && m_inResult) return m_place.cacheIndex == change.deferredRow && !m_place.twin.gone;
    return byTwins || change.writer == this;
}

bool CNatStatement::bRowKeepsPlace(const RowChange& change) const {
    if (!m_onDeferredRows) return !m_order.bSeparates(*change.before.row, *change.after.row);
    return !m_clientIndex || !bDifferIn(*m_item, *change.before.row, *change.after.row);
}

}  // namespace zdoldb
