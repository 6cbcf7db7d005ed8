// What a write does to a browse: to its open result, and to its place.
#include <algorithm>

#include "engine/file/data_file.h"
#include "engine/statement/browse.h"

namespace zdoldb {

bool CNatBrowse::bSyncCacheAfterWrite(const RowChange& change, CNatErrorInfo* error) {
    if (!bKeepNeighbours(change, error)) return false;
    if (m_onDeferredRows) {
        if (m_clientIndex && !m_clientIndex->bSyncAfterRowChange(change, error)) return false;
    } else if (!bResultOutlives(change)) {
        DropWindow();
    } else if (m_cache && !bApplyToCache(change, error)) {
        return false;
    }
    FollowWrittenRows(change);
    if (!m_positioned) return true;
    return change.movesBrowses && change.after.row ? bSetPlace(change.after, error)
                                                   : bFollowChange(change, error);
}

// Only the result that was written through knows of the write, and only a row that stays where it was
// leaves it in order. A browse that cannot seek has nothing better than its result.
bool CNatBrowse::bResultOutlives(const RowChange& change) const {
    if (!m_window.usable) return false;
    if (!bCanBrowseFile() || (!m_cache && m_options.has(ReadOption::ForwardOnly))) return true;
    if (change.writer != this) return false;
    if (change.kind == StatementKind::Delete) return true;

    // Under a condition, the row may no longer belong to the browse.
    return !File().bIsQueryBased() && !pGetActiveFilter() && bKeepsPlace(*change.after.row);
}

bool CNatBrowse::bApplyToCache(const RowChange& change, CNatErrorInfo* error) {
    if (!change.before.row) return true;
    const int32_t row = change.writer == this ? m_place.cacheIndex : m_cache->nFindRow(*change.before.row);
    if (change.after.row) return m_cache->bReplaceRow(row, *change.after.row, error);
    m_cache->MarkDeleted(row);
    return true;
}

bool CNatBrowse::bFollowChange(const RowChange& change, CNatErrorInfo* error) {
    if (!change.before.row || !m_place.row) return true;
    const bool hadLeft =
        m_modifiedRow && bEqualSnapshots(*m_modifiedRow, *change.before.row, Compare::WithMemos);
    if (!bIsAboutPlace(change) && !hadLeft) return true;

    // A row that has left may also come back into its gap.
    m_place.twin.gone = !change.after.row || !bKeepsPlace(*change.after.row);
    m_modifiedRow = m_place.twin.gone ? change.after.row : nullptr;
    if (m_place.twin.gone && !hadLeft) RememberWrittenRow(change);
    return m_place.twin.gone || m_place.row->bCopySnapshot(*change.after.row, kWholeSnapshot, error);
}

// A row whose item keeps its value has been met where it was, wherever the columns that break ties
// move it. One whose item changed may be met again in its new place, as the program asked.
void CNatBrowse::RememberWrittenRow(const RowChange& change) {
    if (!change.after.row || m_onDeferredRows || !bCanBrowseFile()) return;
    const std::vector<SortItem> item = ItemColumns();
    const auto itemChanges = [&](const SortItem& part) {
        return bDifferIn(*part.column, *change.before.row, *change.after.row);
    };
    if (!item.empty() && std::ranges::none_of(item, itemChanges)) m_writtenRows.push_back(change.after.row);
}

// A browse that has taken its place from the record before its first read may not have its order yet,
// but it is named after its item.
std::vector<SortItem> CNatBrowse::ItemColumns() const {
    const std::span<const SortItem> leading = m_order.LeadingItems();
    if (!leading.empty()) return {leading.begin(), leading.end()};
    CNatColumnValue* named = pszGetName().empty() ? nullptr : File().pFindColumn(pszGetName(), nullptr);
    return named ? KeyColumns(*named) : std::vector<SortItem>();
}

// Only the result that the place's row was read in knows where the rows around it stand, where the order
// has an item that the record holds cut. A write that keeps the row in its place leaves them unused.
bool CNatBrowse::bKeepNeighbours(const RowChange& change, CNatErrorInfo* error) {
    const auto cut = [](const SortItem& item) { return item.column->bIsCutInRecord(); };
    if (!m_inResult || !m_window.usable || !m_cache || m_onDeferredRows || m_place.twin.gone ||
        !change.before.row || !m_place.row || !std::ranges::any_of(m_order.Items(), cut) ||
        !bEqualSnapshots(*m_place.row, *change.before.row, Compare::RecordOnly))
        return true;
    Ref<CNatRecordSnapshot> around[2];
    for (const int32_t step : {-1, 1}) {
        for (int32_t index = m_place.cacheIndex + step; index >= 0; index += step) {
            if (!bFetchUpTo(index, error)) return false;
            if (m_cache->bIsOutside(index)) break;
            if (m_cache->bIsDeleted(index)) continue;
            around[step > 0] = MakeRef<CNatRecordSnapshot>();
            m_cache->LoadRecord(*around[step > 0], index);
            break;
        }
    }
    m_neighbours = m_window.reversed ? RowsAround{around[1], around[0]} : RowsAround{around[0], around[1]};
    return true;
}

// Another write may change or delete a row that the walk passes over.
void CNatBrowse::FollowWrittenRows(const RowChange& change) {
    if (m_writtenRows.empty() || !change.before.row) return;
    const auto written = FindWrittenRow(*change.before.row);
    if (written == m_writtenRows.end()) return;
    if (change.after.row) {
        *written = change.after.row;
    } else {
        m_writtenRows.erase(written);
    }
}

// Whether the row written is the one that the browse stands on. One of its twins shifts its place.
bool CNatBrowse::bIsAboutPlace(const RowChange& change) {
    const CNatRecordSnapshot& written = *change.before.row;
    if (!bEqualSnapshots(*m_place.row, written, Compare::RecordOnly) ||
        m_order.bSeparates(*m_place.row, written))
        return false;
    // Rows that tie in the order and differ in a memo that it leaves out are told apart by it.
    const auto memoDiffers = [&](const CNatColumnValue* memo) {
        return bDifferIn(*memo, *m_place.row, written);
    };
    if (std::ranges::any_of(MemosLeftOut(), memoDiffers)) return false;
    const bool byTwins = change.bAdjust(m_place.twin);
    if (m_onDeferredRows && m_inResult) return m_place.cacheIndex == change.deferredRow && !m_place.twin.gone;
    return byTwins || change.writer == this;
}

// Whether a row with these values stands where the browse does. On the client only the item decides, and
// nothing does while the rows are read as they lie.
bool CNatBrowse::bKeepsPlace(const CNatRecordSnapshot& row) const {
    if (!m_onDeferredRows && bCanBrowseFile()) {
        // Rows that tie in the order stand in the order of the memos that it leaves out.
        const auto memoDiffers = [&](const CNatColumnValue* memo) {
            return bDifferIn(*memo, *m_place.row, row);
        };
        return !m_order.bSeparates(*m_place.row, row) && std::ranges::none_of(MemosLeftOut(), memoDiffers);
    }
    if (!m_item || (m_onDeferredRows && !m_clientIndex)) return true;
    return !bDifferIn(*m_item, *m_place.row, row);
}

std::vector<Ref<CNatRecordSnapshot>>::iterator CNatBrowse::FindWrittenRow(const CNatRecordSnapshot& row) {
    return std::ranges::find_if(m_writtenRows, [&](const Ref<CNatRecordSnapshot>& written) {
        return bEqualSnapshots(*written, row, Compare::WithMemos);
    });
}

}  // namespace zdoldb
