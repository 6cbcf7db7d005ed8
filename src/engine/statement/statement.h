// A statement of a data file, and the browse that reads through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/error_info.h"
#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/cache/row_cache.h"
#include "engine/filter/browse_order.h"
#include "engine/filter/filter.h"
#include "engine/record/record_context.h"
#include "engine/statement/browse_place.h"
#include "engine/statement/ordered_result.h"
#include "engine/statement/requests.h"
#include "engine/statement/saved_position.h"
#include "engine/statement/statement_text.h"
#include "sql/sql_result.h"
#include "sql/sql_text.h"

namespace zdoldb {

class CNatDataFile;
class CNatDeferredResult;

// How a read ends.
enum class ReadOutcome { Reached, RanOff, Failed };

constexpr ReadOutcome nReachedIf(bool success) {
    return success ? ReadOutcome::Reached : ReadOutcome::Failed;
}

// Runs one text at a time and reads its rows into the file's record. The provider's subclass executes
// and fetches. Make one with `gpEngineFactory`; it is not used once its file is gone.
//
// As a browse it has a place among the rows, and an open result that holds a window on them: all the
// rows, one block, those of a search, or those after some row. A move goes through the result for as
// long as that reaches. When it does not, or a write or a commit has spoilt it, the browse seeks: it
// selects the rows beyond the values of its place. Over a deferred result it moves on the client instead.
class CNatStatement : public CNatRefCounted, public IRowSource {
public:
    CNatDataFile& File() const { return m_file; }
    CNatConnection& Connection() const;
    CNatRecordContext& Record() const;

    // The name under which the file keeps it.
    const CNatString& pszGetName() const { return m_name; }
    void SetName(TextView name) { m_name = name; }

    // ---- Running a text ----

    Ref<CNatSqlText> piNewTextBuilder() const;

    // Closes the statement and gives it a text, which is then translated or run. An empty text runs as
    // nothing.
    bool bPrepareStatementText(CNatSqlText& text, CNatErrorInfo* error);
    bool bRunText(CNatSqlText& text, ReadOptions options, CNatErrorInfo* error);

    // Runs the text again, with the values that its named parameters have now.
    bool bExecuteStatement(ReadOptions options, CNatErrorInfo* error);

    // The rows that the last INSERT, UPDATE or DELETE text changed.
    int64_t nGetAffectedRows() const { return m_affectedRows; }

    // Adds an item for each column of the open result, if there is one.
    bool bDescribeResult(CNatTableDesc& description, CNatErrorInfo* error);

    // Gives up the result, and with `Close` the text too. The browse keeps its place.
    virtual void Reset();
    void Close();

    // ---- What is browsed ----

    // Takes the order and the options of a read. The own order of a query or a table is asked for by
    // `ReadOption::QueryOrder` or by an empty name.
    bool bSetBrowse(TextView item, ReadOptions options, CNatErrorInfo* error);
    void SetLockMode(LockMode lock) { m_lock = lock; }

    bool bIsPositioned() const { return m_positioned; }
    ReadOptions nGetReadOptions() const { return m_options; }

    // Null in the own order.
    CNatColumnValue* pGetBrowseItem() const { return m_item; }

    // Whether a SELECT can take the browse on from the values of a row.
    bool bCanBrowseFile() const;

    // The runtime's filter, on or off, or null; and the same only when it is on.
    CNatBoundsFilter* pGetCurrentFilter() const { return m_filter.get(); }
    CNatBoundsFilter* pGetActiveFilter() const;
    void SetCurrentFilter(Ref<CNatBoundsFilter> filter) { m_filter = std::move(filter); }

    // Starts a search on the browse item, which takes the place away until the next read; and ends it.
    void SetKeyPosition(const CNatTypedValue& value, KeyMatch match);
    void ClearKeyPosition();

    // ---- Reading. A read that reaches no row leaves the record and the place alone. ----

    enum class OpenResult { Reuse, Replace };

    // First and last go to the ends of the browse, or to the value of its search.
    bool bReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);
    bool bMove(Direction direction, int64_t count, CNatErrorInfo* error);

    bool bIsOutOfRange() const { return m_outOfRange; }
    bool bIsFound() const { return m_found; }

    // Selects the row of the record's original values, stands on it and reads it into the current
    // values. Those are spoilt when it is not found.
    ReadOutcome nRereadCurrentRow(CNatErrorInfo* error);

    // Reads the provider's next row into the current values, without a browse.
    ReadOutcome nReadNextRow(CNatErrorInfo* error) { return nFetchIntoRecord(Direction::Next, 1, error); }

    virtual bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error);

    // Reports that the row is no longer there. Answers false.
    bool bReportLostRow(Unit unit, Site site, CNatErrorInfo* error) const;

    // ---- The place ----

    // Whether the browse stands on a row with the record's original values; whether it stands within its
    // open result or its deferred rows, and at which index.
    bool bStandsOnRecord() const;
    bool bIsInResult() const { return m_inResult; }
    int32_t nGetRowIndex() const { return m_place.cacheIndex; }

    // Counting the twins before it may ask the database.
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

    bool bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error);
    bool bRestorePosition(const CNatSavedPosition& position, RestoreOptions options, CNatErrorInfo* error);

    // The rows that come before the place, of the `total` that the browse has.
    bool bCountRowsBefore(int64_t total, int64_t& count, CNatErrorInfo* error);

    // ---- Counting. The record is left alone. ----

    bool bCountRows(RowSelection rows, int64_t& count, CNatErrorInfo* error);

    // Known when the cache holds every row that `filter`, which may be null, lets through.
    std::optional<int64_t> GetCachedRowCount(const CNatBoundsFilter* filter) const;

    // Runs a SELECT without an order.
    bool bSelectRows(RowSelection rows, ReadOptions options, CNatErrorInfo* error);

    // ---- The deferred result ----

    // Runs the SELECT of the whole browse, forwards and with a cache. `orderItem` is the browse item, or
    // null for the own order.
    bool bRunDeferredSelect(const CNatColumnValue* orderItem, CNatErrorInfo* error);

    // Makes the result of the text that has just run that of a browse in the own order.
    void TakeResultAsBrowse();

    // Before the first read of a result: whether its rows are kept.
    void SetRowCacheMode(bool on);
    CNatRowCache* pGetRowCache() const { return m_cache.get(); }
    bool bReadRemainingRows(CNatErrorInfo* error);

    // Makes the deferred rows those of the browse, and gives them up again.
    bool bUseDeferredRows(CNatDeferredResult& deferred, CNatErrorInfo* error);
    void CloseAlternativeRows();
    bool bIsOnDeferredRows() const { return m_onDeferredRows; }

    // Orders the deferred rows by the browse item from now on, unless it has none or does so already.
    bool bOpenClientIndex(CNatErrorInfo* error);

    // ---- Writes ----

    // Brings the place and the result in line with a write, before which `GetPlace` was called.
    bool bSyncCacheAfterWrite(const RowChange& change, CNatErrorInfo* error);

    // Whether the database stores an empty value as NULL.
    virtual EmptyValues nGetEmptyValues() const { return EmptyValues::AreValues; }

    // An error about this statement.
    Failure Describe(Failure failure, Unit unit, Site site) const;

protected:
    explicit CNatStatement(CNatDataFile& file) : m_file(file) {}

    LockMode nGetLockMode() const { return m_lock; }

    // ---- What a provider supplies ----

    // Sends the text, which is not empty. Only `ReadOption::AnyCursor` matters in `options`.
    virtual bool bPrepareAndExecute(CNatSqlText& text, ReadOptions options, int64_t& affectedRows,
                                    CNatErrorInfo* error) = 0;

    // The result of the last text when it gave rows, else null.
    virtual CNatSqlResult* pGetOpenResult() const = 0;

    // Moves over the provider's rows, without reading them. Before the first move, next is first.
    virtual ReadOutcome nFetch(Direction direction, int64_t count, CNatErrorInfo* error) = 0;
    virtual bool bCanMovePrevious() const { return false; }

    // The rows that are fetched from now on go into the cache, and may be written later.
    virtual void EnableRowBookmarks() {}

    // For a result without a cache. Going back answers `RanOff` when the position has no bookmark.
    virtual bool bSaveProviderPosition(CNatSavedPosition&, CNatErrorInfo*) { return true; }
    virtual ReadOutcome nRestoreProviderPosition(const CNatSavedPosition&, CNatErrorInfo*) {
        return ReadOutcome::RanOff;
    }

private:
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

    // statement.cpp
    bool bCountByReading(int64_t& count, CNatErrorInfo* error);
    bool bFetchCount(int64_t& count, CNatErrorInfo* error);

    // statement_select.cpp
    BrowseOrder MakeOrder(CNatColumnValue* item) const;
    bool bRunBrowseSelect(Direction direction, int64_t& count, CNatErrorInfo* error);
    bool bRunWindowSelect(const SelectRequest& request, RowLimit limit, CNatErrorInfo* error);
    SelectRequest BrowseSelect(Direction direction) const;
    RowLimit PlanFirstFetch(int64_t& count) const;
    bool bOrderAllowsBlockFetch() const;

    // statement_read.cpp
    ReadOutcome nReadRecord(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadCached(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bMayForgetPassedRows() const;
    bool bForgetPassedRows(CNatErrorInfo* error);
    ReadOutcome nReadDirect(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadDirectStep(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nFetchIntoCache(CNatErrorInfo* error);
    bool bFetchUpTo(int32_t index, CNatErrorInfo* error);
    ReadOutcome nGoToCachedRow(int32_t index, CNatErrorInfo* error);
    ReadOutcome nTakeRecordAsPlace(int32_t index, CNatErrorInfo* error);

    // statement_browse.cpp
    bool bRunRead(auto read, CNatErrorInfo* error);
    ReadOutcome nMovePastWrittenRows(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bForgetWrittenRow();
    ReadOutcome nStayOnKey(auto read, CNatErrorInfo* error);
    bool bMatchesSearch(CNatErrorInfo* error) const;
    ReadOutcome nReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);
    ReadOutcome nMove(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveInResult(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadKeyWindows(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadNewWindow(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bRunsAlongResult(Direction direction) const { return bIsForward(direction) != m_window.reversed; }
    bool bWindowStartsBrowse() const;
    bool bWindowServes(Direction direction) const;
    bool bWindowIsCutOff(Direction direction) const;
    bool bHasFurtherKeyWindow(Direction direction) const;

    // statement_seek.cpp
    ReadOutcome nReseek(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveAmongTwins(Direction direction, int64_t& count, CNatErrorInfo* error);
    ReadOutcome nFindRecordAmong(const CNatFilter* keyFilter, bool identifies, CNatErrorInfo* error);
    int64_t nTwinsPassed() const;

    // statement_deferred.cpp
    ReadOutcome nMoveInDeferredRows(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bRefindInCache(CNatErrorInfo* error);
    bool bFollowRollback();

    // statement_position.cpp
    bool bKeepStandpoint(Standpoint& kept, CNatErrorInfo* error);
    bool bReturnTo(const Standpoint& kept, CNatErrorInfo* error);
    bool bRestoreRow(const CNatSavedPosition& position, CNatErrorInfo* error);
    ReadOutcome nRestoreInResult(const CNatSavedPosition& position, CNatErrorInfo* error);

    // statement_sync.cpp
    bool bResultOutlives(const RowChange& change) const;
    bool bApplyToCache(const RowChange& change, CNatErrorInfo* error);
    bool bIsAboutPlace(const RowChange& change);
    bool bKeepsPlace(const CNatRecordSnapshot& row) const;
    bool bFollowChange(const RowChange& change, CNatErrorInfo* error);
    void RememberWrittenRow(const RowChange& change);
    std::vector<SortItem> ItemColumns() const;
    void FollowWrittenRows(const RowChange& change);
    std::vector<Ref<CNatRecordSnapshot>>::iterator FindWrittenRow(const CNatRecordSnapshot& row);

    void DropWindow() { m_window.usable = m_inResult = false; }

    CNatDataFile& m_file;
    CNatString m_name;
    Ref<CNatSqlText> m_text;
    LockMode m_lock = LockMode::None;
    int64_t m_affectedRows = 0;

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
    bool m_onDeferredRows = false;
    Ref<CNatOrderedResult> m_clientIndex;

    // Where the browse stands.
    BrowsePlace m_place;
    bool m_inResult = false;
    bool m_twinsCounted = false;
    int64_t m_twinsFetched = 0;  // just before the row, from a result without a cache
    std::optional<Ref<CNatRecordSnapshot>> m_committedRow;  // of the deferred row, after a rollback
    Ref<CNatRecordSnapshot> m_modifiedRow;  // what the row has become, when a write moved it away

    // Rows that the walk has met, and that a write through the browse has since moved elsewhere among the
    // rows of the same item's value: only the columns that break ties changed. A move passes over them,
    // so that a loop that writes each row it reads meets each once. A read from an end forgets them.
    std::vector<Ref<CNatRecordSnapshot>> m_writtenRows;
    bool m_outOfRange = true;
    bool m_found = false;
};

}  // namespace zdoldb
