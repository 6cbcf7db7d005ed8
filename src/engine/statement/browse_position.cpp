// A browse's place: setting it, saving it, going back to it, and telling how far on it is.
#include "engine/file/data_file.h"
#include "engine/statement/browse.h"

namespace zdoldb {

using enum ReadOutcome;

// A place marked gone never matches, even when its old values still equal the record's, because
// its row was deleted or changed.
bool CNatBrowse::bStandsOnRecord() const {
    return m_place.row && !m_place.twin.gone &&
           bEqualSnapshots(*m_place.row, Record().OriginalSnapshot(), Compare::RecordOnly);
}

// Needs a place with a row. Since m_inResult ends up false, the next move must find the row again
// by its values. When the clone fails, the old place is left untouched.
bool CNatBrowse::bSetPlace(const BrowsePlace& place, CNatErrorInfo* error) {
    Ref<CNatRecordSnapshot> row = place.row->piCloneSnapshot(kWholeSnapshot, error);
    if (!row) return false;
    m_place = {std::move(row), place.twin, place.cacheIndex};
    m_positioned = true;
    m_inResult = m_keyFilterIsSearch = false;
    m_committedRow.reset();
    m_modifiedRow = nullptr;
    m_neighbours = {};
    m_writtenRows.clear();
    return true;
}

// GetPlace comes first because it counts the twins while the result that they are counted in is
// still at hand.
bool CNatBrowse::bKeepStandpoint(Standpoint& kept, CNatErrorInfo* error) {
    kept = {.place = GetPlace(), .modifiedRow = m_modifiedRow, .origin = File().GetRecordOrigin()};
    // The place needs its own copy: nTakeRecordAsPlace reuses the snapshot object of m_place for
    // the next row and would overwrite a shared one.
    if (m_place.row && !(kept.place.row = m_place.row->piCloneSnapshot(kWholeSnapshot, error))) return false;
    return Record().bKeepRecord(kept.record, error);
}

// The place takes over the kept snapshot itself, which the next read overwrites, so a standpoint
// serves for one return. Reads made since may have moved the result, hence m_inResult is false.
bool CNatBrowse::bReturnTo(const Standpoint& kept, CNatErrorInfo* error) {
    m_place = kept.place;
    m_modifiedRow = kept.modifiedRow;
    m_inResult = false;
    File().SetRecordOrigin(kept.origin);
    return Record().bPutBack(kept.record, error);
}

// Notes the committed values while cacheIndex still points at the row; bFollowRollback uses them
// up later. The place stops being a gap, since a rollback undoes the change that left it.
void CNatBrowse::ExpectRollback(const CNatDeferredResult* deferred) {
    if (deferred && m_onDeferredRows) m_committedRow = deferred->GetCommittedRow(m_place.cacheIndex);
    m_place.twin.gone = false;
    m_modifiedRow = nullptr;
    m_writtenRows.clear();
}

// Without a place only the search and the filter are saved, and the row id stays as it was in the
// position.
bool CNatBrowse::bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error) {
    position.statement = this;
    position.search.Assign(m_search);
    position.filter = FilterHolder(m_filter.get());
    if (!m_place.row) return true;

    position.row = {File().nRowIdOfSnapshot(*m_place.row, error), GetPlace().twin};
    position.cacheIndex = m_place.cacheIndex;
    if (m_modifiedRow)
        position.record = {File().nRowIdOfSnapshot(*m_modifiedRow, error), File().LastTwinOf(*m_modifiedRow)};
    if (!position.row.id || (m_modifiedRow && !position.record.id)) return false;
    // Outside a result no result number is set, which leaves the row's values to find it by.
    if (!m_inResult) return true;

    position.resultNumber = m_resultNumber;
    // A cached row is found by its index and a gap has no row to mark, so only a live row read
    // directly needs the provider's own position.
    return m_cache || m_place.twin.gone || Result().bSavePosition(position, error);
}

// The browse counts as out of range until the row is back, so a failed restore leaves it so.
bool CNatBrowse::bRestorePosition(const CNatSavedPosition& position, RestoreOptions options,
                                  CNatErrorInfo* error) {
    if (options.has(RestoreOption::WithFilter)) m_filter = position.filter.piRestore();
    m_search.Assign(m_item ? position.search : CNatPositionState());
    m_outOfRange = true;
    m_found = false;
    // The walk that wrote rows has ended: a move from the restored place counts every row.
    m_writtenRows.clear();
    // A position saved without a row restores successfully to no place.
    if (!position.row.id) {
        m_place = {};
        m_inResult = m_keyFilterIsSearch = false;
        return true;
    }
    if (!bRestoreRow(position, error)) return false;
    m_outOfRange = false;
    m_found = bMatchesSearch(error);
    return true;
}

// Tries the open result first. RanOff from there means only that the row can't be reached that
// way, and it is then loaded by its id; a failure ends the restore.
bool CNatBrowse::bRestoreRow(const CNatSavedPosition& position, CNatErrorInfo* error) {
    const bool sameResult = bHasResult(position.resultNumber);
    if (sameResult && !m_clientIndex && !position.row.twin.gone) {
        const ReadOutcome outcome = nRestoreInResult(position, error);
        if (outcome != RanOff) return outcome == Reached;
    }
    if (!File().bLoadRowIntoRecord(position.row.id, error)) return false;
    File().SetRecordOrigin({.browse = this});
    if (!bSetPlace({&Record().OriginalSnapshot(), position.row.twin, position.cacheIndex}, error))
        return false;

    // A deleted row keeps its index in the cache.
    m_inResult = sameResult && !m_clientIndex && m_cache && m_cache->bIsDeleted(position.cacheIndex);
    // The saved twin was counted when the position was saved, so GetPlace must not count it anew.
    m_twinsCounted = true;
    return true;
}

ReadOutcome CNatBrowse::nRestoreInResult(const CNatSavedPosition& position, CNatErrorInfo* error) {
    if (m_cache)
        return m_cache->bIsDeleted(position.cacheIndex) ? RanOff : nGoToCachedRow(position.cacheIndex, error);
    // A browse that can seek goes by the row's values instead of moving the provider.
    if (bCanBrowseFile()) return RanOff;

    const ReadOutcome outcome = Result().nRestorePosition(position, error);
    if (outcome != Reached) return outcome;
    // The original must be taken first, as nTakeRecordAsPlace copies the place from it.
    if (!Record().bReadRow(Result(), error) || !File().bTakeCurrentAsOriginal(error)) return Failed;
    return nTakeRecordAsPlace(kNoRow, error);
}

bool CNatBrowse::bCountRowsBefore(int64_t total, int64_t& count, CNatErrorInfo* error) {
    count = 0;
    if (!m_place.row) return true;
    if (m_onDeferredRows) {
        if (!bRefindInCache(error)) return false;
        count = m_clientIndex ? m_clientIndex->nRowsBefore() : m_cache->nLiveRowsBefore(m_place.cacheIndex);
        return true;
    }
    // Cached rows give the count only if the window begins where the browse does and has the same
    // filter; otherwise rows before it would be missed.
    if (m_inResult && m_cache && bWindowStartsBrowse() && m_window.filter.bSameFilterHolder(m_filter.get())) {
        const int64_t passed = m_cache->nLiveRowsBefore(m_place.cacheIndex);
        // A reversed result has passed the rows that come after the place. With a total of 10 and
        // 3 passed, 10 - 3 - 1 = 6 lie before the row, or 7 before a gap, which holds no row to
        // subtract.
        count = m_window.reversed ? total - passed - (m_place.twin.gone ? 0 : 1) : passed;
        return true;
    }
    if (!bCanBrowseFile())
        return Describe(Failure(Err::CannotReseek), Unit::DataFile, Site{28}).bReport(error);
    if (!File().bCountRecordsRelative(m_order, *m_place.row, m_filter.get(), count, error)) return false;
    count += GetPlace().twin.before;
    return true;
}

}  // namespace zdoldb
