// A browse over the rows of the file's deferred result: as they lie, or through a client-side index.
#include "engine/file/data_file.h"
#include "engine/statement/browse.h"

namespace zdoldb {

using enum ReadOutcome;

// The database may order texts otherwise than the client does. A browse whose other walks are ordered on
// the client goes through a client-side index, even over rows that the database has sorted by its item,
// and one whose other walks the database orders takes such rows as they lie: each walk has one order.
bool CNatBrowse::bUseDeferredRows(CNatDeferredResult& deferred, CNatErrorInfo* error) {
    const bool databaseOrders = !m_item || (bCanBrowseFile() && !m_options.has(ReadOption::KeepBrowse));
    const bool asTheyLie = databaseOrders && deferred.bIsInOrderOf(m_item) && !m_search.item();
    if (!asTheyLie || !deferred.bIsDeferredCommand(*this)) {
        CNatRowCache* rows = deferred.pGetAllRows(error);
        if (!rows) return false;
        if (m_cache != rows) {
            Close();
            m_cache = rows;
        }
    }
    m_onDeferredRows = true;
    if (!asTheyLie) return bOpenClientIndex(error);

    if (m_clientIndex) m_inResult = false;
    m_clientIndex = nullptr;
    return true;
}

bool CNatBrowse::bOpenClientIndex(CNatErrorInfo* error) {
    if (!m_item || m_clientIndex) return true;
    Ref<CNatOrderedResult> index = MakeRef<CNatOrderedResult>(*m_cache, *m_item);
    if (!index->bBuildIndex(error) || (m_inResult && !index->bSeek(m_place, error))) return false;
    m_clientIndex = std::move(index);
    return true;
}

void CNatBrowse::CloseAlternativeRows() {
    if (!m_onDeferredRows) return;
    GetPlace();
    Close();
}

ReadOutcome CNatBrowse::nMoveInDeferredRows(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (count < 1) return RanOff;
    if (!bIsFromEnd(direction) && !bRefindInCache(error)) return Failed;
    if (!m_clientIndex) return nReadCached(direction, count, error);

    const int32_t row = m_clientIndex->nMove(direction, count, m_search);
    return row == kNoRow ? RanOff : nGoToCachedRow(row, error);
}

// A row that is gone has left a gap in the order of an item, but none in an order that is not known.
bool CNatBrowse::bRefindInCache(CNatErrorInfo* error) {
    if (m_inResult) return true;
    if (!bReadRemainingRows(error)) return false;
    const bool wasTakenBack = bFollowRollback();
    if (!m_clientIndex) {
        // Added rows come last, so one that was taken back lies beyond all the others.
        const int32_t row = wasTakenBack && !m_item ? m_cache->nRowCount()
                                                    : m_cache->nFindRow(*m_place.row, m_place.cacheIndex);
        if (row != kNoRow) {
            m_place.cacheIndex = row;
            return m_inResult = true;
        }
        if (!m_item) return bReportLostRow(Unit::Statement, Site{8}, error);
        if (!bOpenClientIndex(error)) return false;
    }
    if (!m_clientIndex->bSeek(m_place, error)) return false;
    m_place.cacheIndex = m_clientIndex->nCurrentRow();
    return m_inResult = true;
}

// Gives the place the values that a rollback has given its row, unless the row has moved with them.
// Answers whether the row itself was taken back.
bool CNatBrowse::bFollowRollback() {
    const std::optional<Ref<CNatRecordSnapshot>> committed = std::exchange(m_committedRow, std::nullopt);
    if (!committed || m_cache->bMoveAndCompare(m_cache->nFindRow(*m_place.row), *m_place.row)) return false;
    if (*committed && (!m_item || !bDifferIn(*m_item, **committed, *m_place.row))) {
        m_place.row->bCopySnapshot(**committed, kWholeSnapshot, nullptr);
    }
    return !*committed;
}

}  // namespace zdoldb
