// A browse of a data file: a statement that keeps a place among the rows, and walks on from it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "engine/cache/row_cache.h"
#include "engine/filter/browse_order.h"
#include "engine/filter/filter.h"
#include "engine/statement/browse_place.h"
#include "engine/statement/ordered_result.h"
#include "engine/statement/saved_position.h"
#include "engine/statement/statement.h"

namespace zdoldb {

class CNatDeferredResult;

// A statement with a place among the rows, and an open result that holds a window on them: all the
// rows, one block, those of a search, or those after some row. A move goes through the result for as
// long as that reaches. When it does not, or a write or a commit has spoilt it, the browse seeks: it
// selects the rows beyond the values of its place. Over a deferred result it moves on the client instead.
// The file keeps it under its name.
class CNatBrowse final : public CNatStatement {
public:
    // With the provider's result that `gpEngineFactory` makes for it.
    explicit CNatBrowse(CNatDataFile& file);

    // Gives up the result. The browse keeps its place.
    void Reset() override;

    // ---- What is browsed ----

    // Takes the order and the options of a read. The own order of a query or a table is asked for by
    // `ReadOption::QueryOrder` or by an empty name. Another item, or options that make other rows, give up
    // the open result, but not deferred rows nor that of a text run as written; the place stays, by its
    // values. `UnknownItem`, for an item that the record lacks, changes nothing.
    bool bSetBrowse(TextView item, ReadOptions options, CNatErrorInfo* error);

    // Whether the browse has been read, even to no row, or given a place by `bSetPlace`.
    bool bIsPositioned() const { return m_positioned; }
    ReadOptions nGetReadOptions() const { return m_options; }

    // Null in the own order.
    CNatColumnValue* pGetBrowseItem() const { return m_item; }

    // Whether a SELECT can take the browse on from the values of a row. A browse that cannot must keep to
    // its result, or to deferred rows.
    bool bCanBrowseFile() const;

    // The runtime's filter, on or off, or null; and the same only when it is on. A move gives up an open
    // result that another filter made.
    CNatBoundsFilter* pGetCurrentFilter() const { return m_filter.get(); }
    CNatBoundsFilter* pGetActiveFilter() const;
    void SetCurrentFilter(Ref<CNatBoundsFilter> filter) { m_filter = std::move(filter); }

    // Starts a search on the browse item, which takes the place away until the next read; and ends it,
    // leaving the place as it is. The browse needs an item.
    void SetKeyPosition(const CNatTypedValue& value, KeyMatch match);
    void ClearKeyPosition();

    // ---- Reading. A read answers false only when it fails. ----

    // A read that reaches a row reads it into the record. One that reaches none, or fails, leaves the
    // browse out of range.

    enum class OpenResult { Reuse, Replace };

    // First and last go to the `count`-th row from the ends of the browse, or from the value of its
    // search. `Reuse` reads in the open result when that still serves, rather than selecting again. A `count`
    // below 1 reaches no row, and takes the place away. The rows written during a walk are forgotten.
    bool bReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);

    // Moves `count` rows from the place, or without a place reads from the end that the move starts
    // from. A move that reaches no row leaves the record and the place alone. Fails with
    // `CannotReadBackwards` or `CannotReseek` where the rows cannot be walked that way.
    bool bMove(Direction direction, int64_t count, CNatErrorInfo* error);

    // Whether the last read reached no row; whether it reached one that matches the search, or any row
    // without a search.
    bool bIsOutOfRange() const { return m_outOfRange; }
    bool bIsFound() const { return m_found; }

    // ---- The place ----

    // Whether the browse stands on a row with the record's original values; whether it stands within its
    // open result or its deferred rows, and at which index.
    bool bStandsOnRecord() const;
    bool bIsInResult() const { return m_inResult; }
    int32_t nGetRowIndex() const { return m_place.cacheIndex; }

    // Counting the twins before it may ask the database. `bSetPlace` takes a copy of the row, stands outside
    // the open result, and forgets the rows written during a walk; the record is unchanged.
    const BrowsePlace& GetPlace();
    bool bSetPlace(const BrowsePlace& place, CNatErrorInfo* error);

    // The open result no longer shows the table as it is. The browse keeps its place by its values.
    void GiveUpResult();
    bool bHasUsableResult() const { return m_window.usable; }

    // Whether the rows that a position was saved among still have their indexes.
    bool bHasResult(std::optional<uint64_t> number) const {
        return number == m_resultNumber && (m_window.usable || m_onDeferredRows);
    }

    // A walk begins on the place: the rows that the browse has written count as rows to meet again.
    void ForgetWrittenRows() { m_writtenRows.clear(); }

    // The writes that the place has followed may be about to be undone.
    void ExpectRollback(const CNatDeferredResult* deferred);

    // The position names the browse, its place, search and filter, and the row of a write that moved the
    // place's row away. Restoring reads the place's row into the record, and leaves a position without
    // one out of range with no place; the filter comes back with `RestoreOption::WithFilter`.
    bool bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error);
    bool bRestorePosition(const CNatSavedPosition& position, RestoreOptions options, CNatErrorInfo* error);

    // The rows that come before the place, of the `total` that the browse has; 0 without a place. Where
    // it must count in the database and cannot select from the place, it fails with `CannotReseek`.
    bool bCountRowsBefore(int64_t total, int64_t& count, CNatErrorInfo* error);

    // ---- Counting ----

    // Known when the cache holds every row that `filter`, which may be null, lets through.
    std::optional<int64_t> GetCachedRowCount(const CNatBoundsFilter* filter) const;

    // ---- The deferred result ----

    // Runs the SELECT of the whole browse, forwards and with a cache. `orderItem` is the browse item, or
    // null for the own order.
    bool bRunDeferredSelect(const CNatColumnValue* orderItem, CNatErrorInfo* error);

    // Makes the result of the text that has just run that of a browse in the own order.
    void TakeResultAsBrowse();

    // Before the first read of a result: whether its rows are kept.
    void SetRowCacheMode(bool on);
    void EmptyWindowCache();
    CNatRowCache* pGetRowCache() const { return m_cache.get(); }
    bool bReadRemainingRows(CNatErrorInfo* error);

    // Makes the deferred rows those of the browse, in place of its own result, and gives them up again,
    // keeping the place by its values.
    bool bUseDeferredRows(CNatDeferredResult& deferred, CNatErrorInfo* error);
    void CloseAlternativeRows();
    bool bIsOnDeferredRows() const { return m_onDeferredRows; }

    // Orders the deferred rows by the browse item from now on, unless it has none or does so already.
    bool bOpenClientIndex(CNatErrorInfo* error);

    // ---- Writes ----

    // Brings the place and the result in line with a write, before which `GetPlace` was called.
    bool bSyncCacheAfterWrite(const RowChange& change, CNatErrorInfo* error);

private:
    ReadOutcome nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error) override;
    void PassUnreadableRow(CNatErrorInfo* error) override;

    // Which of the rows of the browse the open result holds.
    struct Window {
        bool usable = false;  // a SELECT of the browse, which nothing has spoilt since
        bool reversed = false;
        bool fromStart = true;  // no rows were skipped in front of it
        bool touched = false;   // a row was fetched
        int64_t limit = -1;
        FilterHolder filter = {};
    };

    // All that a read changes when it reaches a row.
    struct Standpoint {
        BrowsePlace place = {};
        Ref<CNatRecordSnapshot> modifiedRow = {};
        RecordOrigin origin = {};
        KeptRecord record = {};
    };

    // browse_select.cpp
    BrowseOrder MakeOrder(CNatColumnValue* item) const;
    bool bRunBrowseSelect(Direction direction, int64_t& count, CNatErrorInfo* error);
    bool bRunWindowSelect(const SelectRequest& request, RowLimit limit, CNatErrorInfo* error);
    SelectRequest BrowseSelect(Direction direction) const;
    RowLimit PlanFirstFetch(int64_t& count) const;
    bool bOrderAllowsBlockFetch() const;

    // browse_read.cpp
    ReadOutcome nReadRecord(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadCached(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bMayForgetPassedRows() const;
    bool bForgetPassedRows(CNatErrorInfo* error);
    ReadOutcome nReadDirect(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadDirectStep(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nFetchIntoCache(CNatErrorInfo* error);
    bool bFetchUpTo(int32_t index, CNatErrorInfo* error);
    ReadOutcome nGoToCachedRow(int32_t index, CNatErrorInfo* error);
    ReadOutcome nTakeRecordAsPlace(int32_t index, CNatErrorInfo* error);
    std::vector<const CNatColumnValue*> ReadWhatCanBeRead();
    std::vector<WrittenValue> ReadAsWritten(const CNatRecordSnapshot& row,
                                            std::span<const CNatColumnValue* const> unread);
    bool bOrderAvoids(const CNatRecordSnapshot& row, std::span<const CNatColumnValue* const> unread,
                      std::span<const WrittenValue> written) const;
    CNatString KeyOfRecord(std::span<const CNatColumnValue* const> unread) const;

    // browse.cpp
    bool bRunRead(auto read, CNatErrorInfo* error);
    ReadOutcome nMovePastWrittenRows(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bForgetWrittenRow();
    ReadOutcome nStayOnKey(auto read, CNatErrorInfo* error);
    bool bMatchesSearch(CNatErrorInfo* error) const;
    ReadOutcome nReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);
    ReadOutcome nMove(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveFromPlace(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveInResult(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadKeyWindows(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadNewWindow(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bRunsAlongResult(Direction direction) const { return bIsForward(direction) != m_window.reversed; }
    bool bWindowStartsBrowse() const;
    bool bWindowServes(Direction direction) const;
    bool bWindowIsCutOff(Direction direction) const;
    bool bHasFurtherKeyWindow(Direction direction) const;

    // browse_seek.cpp
    ReadOutcome nReseek(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bLearnListedValues(std::span<const SortItem> items, CNatErrorInfo* error);
    bool bLearnListedValuesOf(TextView table, CNatErrorInfo* error);
    ReadOutcome nMoveAmongTwins(Direction direction, int64_t& count, bool cut, CNatErrorInfo* error);
    bool bSelectTies(CNatErrorInfo* error);
    std::vector<const CNatColumnValue*> MemosLeftOut() const;
    bool bStandsApart(bool& apart, CNatErrorInfo* error);
    ReadOutcome nEnterTies(Direction direction, ReadOutcome outcome, CNatErrorInfo* error);
    // Where a move among ties in the order of their memos starts: at the place, or at an end of them.
    enum class TieEntry { AtPlace, FromStart, FromEnd };
    ReadOutcome nMoveAmongTiesByMemos(Direction direction, int64_t& count, TieEntry entry,
                                      CNatErrorInfo* error);
    int64_t nTwinsPassed() const;

    // browse_deferred.cpp
    ReadOutcome nMoveInDeferredRows(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bRefindInCache(CNatErrorInfo* error);
    bool bFollowRollback();

    // browse_position.cpp
    bool bKeepStandpoint(Standpoint& kept, CNatErrorInfo* error);
    bool bReturnTo(const Standpoint& kept, CNatErrorInfo* error);
    bool bRestoreRow(const CNatSavedPosition& position, CNatErrorInfo* error);
    ReadOutcome nRestoreInResult(const CNatSavedPosition& position, CNatErrorInfo* error);

    // browse_sync.cpp
    bool bResultOutlives(const RowChange& change) const;
    bool bApplyToCache(const RowChange& change, CNatErrorInfo* error);
    bool bIsAboutPlace(const RowChange& change);
    bool bKeepsPlace(const CNatRecordSnapshot& row) const;
    bool bFollowChange(const RowChange& change, CNatErrorInfo* error);
    void RememberWrittenRow(const RowChange& change);
    std::vector<SortItem> ItemColumns() const;
    void FollowWrittenRows(const RowChange& change);
    bool bKeepNeighbours(const RowChange& change, CNatErrorInfo* error);
    std::vector<Ref<CNatRecordSnapshot>>::iterator FindWrittenRow(const CNatRecordSnapshot& row);

    void DropWindow() { m_window.usable = m_inResult = false; }

    // What is browsed.
    bool m_positioned = false;
    CNatColumnValue* m_item = nullptr;
    BrowseOrder m_order;
    ReadOptions m_options;
    Ref<CNatBoundsFilter> m_filter;

    // The key filter holds the windows of the search until the browse first seeks, and then those
    // around a row.
    CNatPositionState m_search;
    CNatFilter m_keyFilter;
    bool m_keyFilterIsSearch = false;

    // The open result. Its number changes whenever the indexes of its rows lose their meaning.
    Window m_window;
    uint64_t m_resultNumber = 0;
    Ref<CNatRowCache> m_cache;
    Ref<CNatRowCache> m_windowCache;  // the last that a window made, emptied once only this holds it
    bool m_onDeferredRows = false;
    Ref<CNatOrderedResult> m_clientIndex;

    // Where the browse stands.
    BrowsePlace m_place;
    bool m_inResult = false;
    bool m_twinsCounted = false;
    int64_t m_twinsFetched = 0;  // just before the row, from a result without a cache
    std::optional<Ref<CNatRecordSnapshot>> m_committedRow;  // of the deferred row, after a rollback
    Ref<CNatRecordSnapshot> m_modifiedRow;  // what the row has become, when a write moved it away

    // The rows beside the place in the result that it stood in when a write took its row away, along an
    // order that the record cannot follow within the values that it holds cut: between them lies the gap.
    struct RowsAround {
        Ref<CNatRecordSnapshot> before = {};
        Ref<CNatRecordSnapshot> after = {};
    };
    RowsAround m_neighbours;

    // Rows that the walk has met, and that a write through the browse has since moved elsewhere among the
    // rows of the same item's value: only the columns that break ties changed. A move passes over them,
    // so that a loop that writes each row it reads meets each once. A read from an end forgets them.
    std::vector<Ref<CNatRecordSnapshot>> m_writtenRows;
    bool m_outOfRange = true;
    bool m_found = false;
};

}  // namespace zdoldb
