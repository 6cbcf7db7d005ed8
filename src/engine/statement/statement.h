// A statement of a data file, and the browse that reads through it.
#pragma once

#include <cstdint>

#include "core/error_info.h"
#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/cache/row_cache.h"
#include "engine/filter/browse_order.h"
#include "engine/filter/filter.h"
#include "engine/record/record_context.h"
#include "engine/statement/browse_place.h"
#include "engine/statement/cursor_wrapper.h"
#include "engine/statement/requests.h"
#include "engine/statement/saved_position.h"
#include "sql/dialect.h"
#include "sql/sql_result.h"

namespace zdoldb {

class CNatDataFile;
class CNatDeferredResult;

// How a read ends.
enum class ReadOutcome { Reached, RanOff, Failed };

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

    Ref<CNatSqlDialect> piNewTextBuilder() const;
    CNatSqlDialect* pGetTextBuilder() const { return m_text.get(); }

    // Closes the statement and gives it a text, which is then translated or run. An empty text runs as
    // nothing.
    bool bPrepareStatementText(CNatSqlDialect& text, CNatErrorInfo* error);
    bool RunText(CNatSqlDialect& text, ReadOptions options, CNatErrorInfo* error);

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
    const BrowseOrder& Order() const { return m_order; }

    // Null in the own order.
    CNatColumnValue* pGetBrowseItem() const { return m_item; }

    // Whether a SELECT can take the browse on from the values of a row.
    bool bCanBrowseFile() const;

    // The runtime's filter, on or off, or null; and the same only when it is on.
    CNatBoundsFilter* piGetCurrentFilter() const { return m_filter.get(); }
    CNatBoundsFilter* pGetActiveFilter() const;
    void SetCurrentFilter(Ref<CNatBoundsFilter> filter) { m_filter = std::move(filter); }

    // Starts a search, which takes the place away until the next read; and ends it.
    bool bSetKeyPosition(const SearchRequest& search, CNatErrorInfo* error);
    bool ClearKeyPosition(CNatErrorInfo* error);

    // Gives up a result that was read under another filter than the one in force now.
    bool bFollowFilter(CNatErrorInfo* error);

    // ---- Reading. A read that reaches no row leaves the record and the place alone. ----

    enum class OpenResult { Reuse, Replace };

    // First and last go to the ends of the browse, or to the value of its search.
    bool bReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);
    bool bMove(Direction direction, int64_t count, CNatErrorInfo* error);

    bool bIsOutOfRange() const { return m_outOfRange; }
    bool bIsFound() const { return m_found; }

    // Reads the row of which the record's original values are a copy, by a SELECT of its own.
    ReadOutcome nRereadCurrentRow(CNatErrorInfo* error);

    // The next row of a text that is read once, without a browse.
    ReadOutcome nReadNextRow(CNatErrorInfo* error);

    virtual bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error);

    // Reports that the row is no longer there. Answers false.
    bool ReportLostRow(Unit unit, Site site, CNatErrorInfo* error);

    // ---- The place ----

    // Whether the browse stands on the row that the record was read from; whether it does so within
    // its open result or its deferred rows.
    bool bStandsOnRecord() const;
    bool bHasRecordInResult() const { return m_inResult && bStandsOnRecord(); }
    int32_t nGetRowIndex() const { return m_place.cacheIndex; }

    // The place with its twins counted. Null on failure.
    const BrowsePlace* pGetPlace(CNatErrorInfo* error);
    bool bSetPlace(const BrowsePlace& place, CNatErrorInfo* error);

    // From now on the browse knows its place by its values alone.
    bool bLeaveResult(CNatErrorInfo* error);

    bool bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error);
    bool bRestorePosition(const CNatSavedPosition& position, RestoreOptions options, CNatErrorInfo* error);

    // The rows that come before the place.
    bool bCountRowsBefore(int64_t total, int64_t& count, CNatErrorInfo* error);

    // ---- Counting. The record is left alone. ----

    // The rows that the filters, either of which may be null, let through.
    bool bCountRows(const CNatFilter* keyFilter, const CNatFilter* filter, int64_t& count,
                    CNatErrorInfo* error);

    // Known when the cache holds every row that `filter` lets through.
    std::optional<int64_t> GetCachedRowCount(const CNatBoundsFilter* filter) const;

    // Runs an unordered SELECT of the rows that the filters let through.
    bool bSelectRows(const CNatFilter* keyFilter, const CNatFilter* filter, ReadOptions options,
                     CNatErrorInfo* error);

    // ---- The deferred result ----

    // Runs the SELECT of the whole browse, forwards. Without `ordered` its rows come in their own order.
    bool bRunDeferredSelect(bool ordered, CNatErrorInfo* error);

    // Keeps the rows of the open result from now on, which no read has touched yet.
    void SwitchRowCacheOn();
    CNatRowCache* pGetRowCache() const { return m_cache.get(); }
    bool bReadRemainingRows(CNatErrorInfo* error);

    // Makes the deferred rows those of the browse, and gives them up again.
    bool bUseDeferredRows(CNatDeferredResult& deferred, CNatErrorInfo* error);
    void CloseAlternativeRows();
    bool bIsOnDeferredRows() const { return m_onDeferredRows; }

    // ---- Following the file's writes ----

    // Before a write, whatever may fail or has to ask the database; and after it.
    bool bPrepareForWrite(CNatErrorInfo* error);
    bool bSyncCacheAfterWrite(const RowChange& change, CNatErrorInfo* error);

    // Orders the deferred rows on the client from now on, starting at the place.
    bool bOpenClientIndex(CNatErrorInfo* error);

    // Whether the database stores an empty value as NULL.
    virtual EmptyValues nGetEmptyValues() const { return EmptyValues::AreValues; }

    // An error about this statement.
    Failure Describe(Failure failure, Unit unit, Site site) const;

    // Column 0 of the next row, as a text.
    ReadOutcome nFetchRowValue(CNatTypedValue& value, CNatErrorInfo* error);

protected:
    explicit CNatStatement(CNatDataFile& file) : m_file(file) {}

    LockMode nGetLockMode() const { return m_lock; }

    // ---- What a provider supplies ----

    // Sends the text, which is not empty. Only `ReadOption::AnyCursor` matters in `options`.
    virtual bool PrepareAndExecute(CNatSqlDialect& text, ReadOptions options, int64_t& affectedRows,
                                   CNatErrorInfo* error) = 0;

    // The result of the last text when it gave rows, else null.
    virtual CNatSqlResult* pGetOpenResult() const = 0;

    // Moves over the provider's rows, without reading them. Before the first move, next is first.
    virtual ReadOutcome nFetch(Direction direction, int64_t count, CNatErrorInfo* error) = 0;
    virtual bool bCanMovePrevious() const { return false; }

    // The rows that are fetched from now on go into the cache, and may be written later.
    virtual void EnableRowBookmarks() {}

    // For a result without a cache. Going back answers `RanOff` when the position has no bookmark.
    virtual bool SaveProviderPosition(CNatSavedPosition&, CNatErrorInfo*) { return true; }
    virtual ReadOutcome nRestoreProviderPosition(const CNatSavedPosition&, CNatErrorInfo*) {
        return ReadOutcome::RanOff;
    }

private:
    // Which of the rows of the browse the open result holds.
    struct Window {
        bool usable = false;  // a SELECT of the browse, which nothing has spoilt since
        bool reversed = false;
        bool fromStart = true;  // no rows were skipped in front of it
        int64_t limit = -1;
        int64_t fetched = 0;
        FilterHolder filter = {};
    };

    // statement.cpp
    bool Run(ReadOptions options, CNatErrorInfo* error);
    bool bCountByReading(int64_t& count, CNatErrorInfo* error);

    // statement_select.cpp
    bool bRunBrowseSelect(Direction direction, int64_t& count, CNatErrorInfo* error);
    bool bRunWindowSelect(CNatSqlDialect& select, CNatErrorInfo* error);
    Ref<CNatSqlDialect> piBuildBrowseSelect(const BrowseOrder& order, Direction direction,
                                            CNatErrorInfo* error);
    RowLimit PlanFirstFetch(int64_t& count) const;
    int64_t nFetchBlockSize() const;
    bool bOrderAllowsBlockFetch() const;

    // statement_read.cpp
    ReadOutcome nReadRecord(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadCached(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadDirect(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nFetchIntoCache(CNatErrorInfo* error);
    bool bFetchUpTo(int32_t index, CNatErrorInfo* error);
    bool bGoToCachedRow(int32_t index, CNatErrorInfo* error);
    bool bTakeRecordAsPlace(int32_t index, CNatErrorInfo* error);

    // statement_browse.cpp
    bool bEndRead(ReadOutcome outcome, CNatErrorInfo* error);
    bool bMatchesSearch(CNatErrorInfo* error) const;
    ReadOutcome nReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error);
    ReadOutcome nMove(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveInResult(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nStayOnKey(auto read, CNatErrorInfo* error);
    ReadOutcome nReadKeyWindows(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nReadNewWindow(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bWindowServes(Direction direction) const;
    bool bWindowEndsBrowse(Direction direction) const;
    bool bWindowIsCutOff(Direction direction) const;

    // statement_seek.cpp
    ReadOutcome nReseek(Direction direction, int64_t count, CNatErrorInfo* error);
    ReadOutcome nMoveAmongTwins(Direction direction, int64_t& count, CNatErrorInfo* error);
    ReadOutcome nFindRecordAmong(const CNatFilter* keyFilter, bool identifies, CNatErrorInfo* error);
    bool bCountTwinsBefore(CNatErrorInfo* error);
    int64_t nCachedTwinsBefore() const;

    // statement_deferred.cpp
    ReadOutcome nMoveInDeferredRows(Direction direction, int64_t count, CNatErrorInfo* error);
    bool bRefindInCache(CNatErrorInfo* error);
    bool bSyncDeferredRows(const RowChange& change, CNatErrorInfo* error);

    // statement_position.cpp
    bool bRestoreRow(const CNatSavedPosition& position, CNatErrorInfo* error);
    bool bResultOutlives(const RowChange& change) const;
    bool bFollowChange(const RowChange& change, CNatErrorInfo* error);
    void DropWindow() { m_window.usable = m_inResult = false; }

    CNatDataFile& m_file;
    CNatString m_name;
    Ref<CNatSqlDialect> m_text;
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
    Ref<CNatCursorWrapper> m_clientIndex;

    // Where the browse stands.
    BrowsePlace m_place;
    bool m_inResult = false;
    bool m_twinsCounted = false;  // until then `before` counts the twins passed in a result without a cache
    RowId m_modifiedRow;          // what the row of the place has become, when it was modified
    bool m_outOfRange = true;
    bool m_found = false;
};

}  // namespace zdoldb
