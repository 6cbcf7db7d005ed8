// One table or query, as one context of the runtime sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/containers.h"
#include "core/error_info.h"
#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/cache/file_row_cache.h"
#include "engine/description/table_desc.h"
#include "engine/factory.h"
#include "engine/file/browses.h"
#include "engine/file/query_run.h"
#include "engine/file/saved_positions.h"
#include "engine/provider.h"
#include "engine/record/record_context.h"
#include "engine/statement/browse.h"
#include "engine/statement/deferred_result.h"
#include "engine/statement/requests.h"
#include "sql/query/desc_snapshot.h"
#include "zdoldb/query.h"

namespace zdoldb {

class CNatIdentityFetcher;

struct QueryRequest {
    TextView name;
    IQueryAnalysis* query = nullptr;  // null for all the rows of the table of that name
    QueryModes modes = {};
    IQueryBrowse* browse = nullptr;
};

struct QueryOutcome {
    bool found = false;    // the statement has columns, and the file is open on them
    int64_t rowCount = 0;  // the rows that it changed
};

// The operations of the table interface that no database offers, named by their slot there and valued
// by the site of their error. A read in a direction that no browse has shares the error of slot 27.
enum class RefusedOperation : uint32_t {
    Slot19 = 10,
    Slot23 = 11,
    Slot27 = 5,
    Slot29 = 7,
    Slot30 = 29,
    Slot55 = 13,
    ReadInNoDirection = Slot27,
};

enum class AfterRestore { Free, Keep };
enum class TransactionEnd { Commit, Rollback };
enum class TableChange { Create, Replace, Drop };

// Holds the record that the runtime reads and writes, the query that fills it, a statement for each
// browse, and the saved positions. A write changes the row that the record's original values were read from,
// and leaves every browse in its place unless the write is asked to move them. Names of browses compare as
// the runtime compares them. An operation on the records of a file that is not open fails with
// `TableNotOpen`. An operation that fails answers false and stores its error in `error`, which may be null;
// a failed allocation throws `std::bad_alloc` instead. What it asks of the database, it asks of the part of
// the provider that `gpEngineFactory` makes for it.
class CNatDataFile : public CNatRefCounted, public IRecordOwner {
public:
    // `description` is null for a file that a query will fill. The file holds a reference on it and a use of
    // the connection for as long as it lives, and is closed when it is destroyed.
    CNatDataFile(ITableDesc* description, CNatConnection& connection);
    ~CNatDataFile() override;

    // ---- What it is ----

    CNatConnection& Connection() const { return *m_connection; }
    bool bIsOpen() const { return m_open; }

    // Both are empty without a description, and borrow its texts: a query replaces it. The SQL name is the
    // table's name when the description gives none.
    TextView pszGetTableName() const;
    TextView pszGetSqlTableName() const;

    // The description that the file works with, borrowed, and the one for the runtime, with a reference:
    // for a query, a copy of the items that describe its rows. Null without one.
    ITableDesc* piGetTableDesc() const { return m_description.get(); }
    HostRef<ITableDesc> piGetDescription();

    uint32_t nGetSharedOption() const { return m_sharedOption; }
    void SetSharedOption(uint32_t value) { m_sharedOption = value; }

    // Answers false with `NotSupported`, code `ErrorCode::NotOffered`, at the site that `operation` names.
    bool bRefusedOperation(RefusedOperation operation, CNatErrorInfo* error) const;

    // ---- The table as a whole (data_file_table.cpp) ----

    // Each failure of these is marked recoverable: the program may go on.

    // Opens the file on the table of the description once the database's own has every item of it; true at
    // once when it is open. A table found once to match is not described again, even after `Close`. On
    // failure the file stays closed: `ItemMissing` names an item that the table lacks, and where the table
    // cannot be described, an error without a code of its own takes `ErrorCode::TableMissing`.
    bool bOpen(CNatErrorInfo* error);

    // Opens the table, or creates and opens it where the database cannot describe one. A table that lacks
    // an item of the description fails as `bOpen` does, and is left as it is.
    bool bOpenOrCreate(CNatErrorInfo* error);

    // Closes the file, creates the table of the description, with an index for each composite key and key
    // with duplicates that the database takes, and opens it; `Replace` drops a table of that name first.
    // Without a description, for a query of the runtime's, or for a name that the connection refuses, the
    // file is left alone, with `NotSupported` (code `ErrorCode::NotOffered`) or the connection's error.
    bool bCreateTable(TableChange change, CNatErrorInfo* error);

    // Closes the file and drops its table. It is refused, and leaves the file alone, as `bCreateTable` is.
    bool bDropTable(CNatErrorInfo* error);

    // Deletes every row of the table, which need not be open; for a file filled by a query, which must
    // be, each row that the query reads, one by one, so that those deleted before a failure stay deleted.
    // The file is closed afterwards; on failure it stays open or closed as it was.
    bool bEmptyTable(CNatErrorInfo* error);

    // Ends the browses and frees the positions. The record keeps its values.
    void Close();

    // ---- Queries (data_file_query.cpp) ----

    // Fills the file from `request.query`, or with the rows of the table `request.name` when it is null.
    // An analysed SELECT is browsed, and read to its first row; another text is run, unless the modes
    // only prepare it, and the file is open on it when it has columns. Once the connection opens, the
    // browses, the positions and (unless a prepared query runs again) the record of before are given up, even
    // when the query then fails. A text sent as it is that the connection's code page cannot spell fails with
    // `QueryNotInCodePage`.
    bool bExecuteQuery(const QueryRequest& request, QueryOutcome& outcome, CNatErrorInfo* error);

    // Runs a text of the library's own as the file's query. Answers the statement that reads its rows,
    // which the file owns until it runs another query or is closed; null on failure, and with
    // `TableHasNoItems` for a text without columns.
    CNatBrowse* ExecuteInternalQuery(TextView sql, CNatErrorInfo* error);

    bool bIsQueryBased() const final { return m_query.bIsBased(); }
    bool bRunsQueryAsWritten() const final { return m_query.bRunsAsWritten(); }
    CNatDescSnapshot* pGetQuerySnapshot() const final { return m_query.pSnapshot(); }

    // Whether the query is one that is prepared once and run many times.
    bool bQuerySnapshotFlag() const { return m_query.bSnapshotFlag(); }

    // ---- Browsing (data_file_browse.cpp) ----

    // A browse is named by its item, or is empty for the own order. A read, a search or an alignment makes
    // the browse when it is new, and makes it the current one.

    // Reads the `count`-th row from the end that `First` or `Last` names, or moves `count` rows. A browse
    // never read moves from the record's row; from its end when none was read, or a text run as written
    // has no browse that read it. A read that reaches no row answers true, out of range, and a move then
    // leaves the record, even one edited since, and the place unchanged. It fails with `UnknownItem`, and
    // with `CannotReadBackwards` or `CannotReseek` where the rows cannot be walked that way. With a count
    // of 1 this is the runtime's `bBrowseRead`.
    bool bRead(ReadRequest request, CNatErrorInfo* error);

    // Reads a row for `request.value` through the browse of `request.item`, with `Last` the last of those
    // that match; `bGetBrowseStates` tells whether it matches. One that reaches no row answers true, out of
    // range, and leaves the browse at the value, from which a move goes on. With `ReadOption::StayOnKey`
    // only matching rows are reached, and moves stay among them until the search ends. `UnknownItem`, or
    // `ConversionFailed` for a value that the item cannot hold, leave every browse as it was.
    bool bSearchOnItem(const SearchRequest& request, CNatErrorInfo* error);

    // Ends the search; the browse keeps its place. Without a name, the search of the browse that was used
    // last. An unknown browse is no failure.
    void DeactivateKeyFilter(std::optional<TextView> browse);

    // Whether the browse's last read reached no row; and `found`, whether it reached one that matches its
    // search (any row, without a search). `UnknownBrowse` for a name that the file has no browse of leaves
    // the answers unchanged.
    bool bGetOutOfRange(TextView browse, bool& outOfRange, CNatErrorInfo* error) const;
    bool bGetBrowseStates(TextView browse, bool& found, bool& inRange, CNatErrorInfo* error) const;

    // Puts the browse on the record's row, so that a move goes on from it; the record is unchanged. When no
    // row was read, or the browse read the record and still stands on it, the place stays, and the rows
    // that it has written during a walk count as rows to meet again. Fails with `UnknownItem`.
    bool bAlignBrowseWithCurrent(TextView browse, ReadOptions options, CNatErrorInfo* error);

    // After a commit, and before a rollback: every browse gives up the provider's rows, and keeps its place
    // by its values. The deferred rows are kept when all of them could be read, unless a rollback may
    // undo them.
    void ForEachStatementEndBrowse(TransactionEnd end);

    // ---- The deferred result (data_file_deferred.cpp) ----

    // For `Complete`, `Immediate` and `Detached`, reads the rest of the deferred result's rows; another
    // mode, or no deferred result, answers true at once. Where they cannot all be read, `Immediate` fails
    // with the error of the read, and the others add `RowsIncomplete`.
    bool bSetDeferredMode(FetchMode mode, CNatErrorInfo* error);

    // The browses that read its rows keep their places by their values.
    void ReleaseDeferredResult();

    // ---- Filters and counts (data_file_filter.cpp) ----

    // Gives the browse of the item `browse` (made when new, and made current) the filter of `request`,
    // which its next read goes by, and switches off the filters of all the others; the place stays.
    // `UnknownItem`, or `ConversionFailed` for a bound that the item cannot hold, change nothing.
    bool bSetFilter(TextView browse, const FilterRequest& request, CNatErrorInfo* error);

    // Filters by `condition`, as `bSetFilter` does, the browse of an item that it names (a key, where it
    // names one), or else of the identifying item. `browse` receives the name of the key that was chosen;
    // `NoKeyFound` when there is none.
    bool bFilterOnNamedKey(IQueryAnalysis* condition, CNatString& browse, CNatErrorInfo* error);

    // Switches the filter that was set last on again, and that of a browse off. Neither fails.
    void ReactivateFilter();
    void DeactivateFilter(TextView browse);

    // The stored rows, with `CountFlag::Stored`, and else 0: those that the current browse's active filter
    // lets through when `options` has `KeepBrowse`, and else all of the file's. -1 after a failure.
    bool bCountRecords(int64_t& count, CountFlags flags, ReadOptions options, CNatErrorInfo* error);

    // How far the place lies among the browse's rows, from 1 to 1000, rounded up; 1 when it has none.
    // -1 after a failure. A browse that is unknown or was never read is `NoCurrentRecord`.
    bool bGetPerMillePosition(TextView browse, int32_t& perMille, CNatErrorInfo* error);

    // Reads, as `bRead` does from the first row, the row at `perMille` thousandths of the browse's rows, and
    // at least the first. An unknown browse is no failure, and nothing is read.
    bool bGoToPerMille(TextView browse, int32_t perMille, ReadOptions options, CNatErrorInfo* error);

    // ---- Saved positions (data_file_position.cpp). Their numbers are never used twice. ----

    // A number is set only on success, and one that this file did not give is `UnknownPosition`. With
    // `AfterRestore::Free` a restore frees the position once it has found it, even when it then fails.

    // Keeps the browse's place, its search and its filter under a new number, and the record's row when no
    // browse read it, such as one just added. A browse that was never read keeps the record's row as its
    // place. Fails with `NoCurrentRecord` for a name that is neither a browse nor an item.
    bool bSaveBrowsePosition(TextView browse, uint32_t& number, CNatErrorInfo* error);

    // Keeps the record's row. Fails with `NoCurrentRecord` when no row was read into the record.
    bool bSaveFilePosition(uint32_t& number, CNatErrorInfo* error);

    // Puts the position's browse, which becomes current, back on its place and its search, and with
    // `RestoreOption::WithFilter` its filter; the record receives the row that was saved. A position saved
    // without a row leaves the browse without a place, out of range. `browse` receives the name of the
    // position's browse. A position of the file is `UnknownPosition` here.
    bool bRestoreBrowsePosition(uint32_t number, CNatString& browse, AfterRestore after,
                                RestoreOptions options, CNatErrorInfo* error);

    // Makes the row that the position stands for the one that the record's original values were read from,
    // which the next write changes. The current values are unchanged, and no browse moves. Fails with
    // `NoCurrentRecord` for a position saved without a row.
    bool bRestoreFilePosition(uint32_t number, AfterRestore after, CNatErrorInfo* error);

    // An unknown number is no failure.
    void FreeSavedPosition(uint32_t number) { m_positions.Free(number); }

    // Whether the two stand for the same record, as `CNatSavedPositions::bSameRecord` tells; a number is
    // equal to itself, known or not. `equal` is false after a failure.
    bool bCompareSavedPositions(uint32_t first, uint32_t second, bool& equal, CNatErrorInfo* error);

    // ---- The record (data_file_record.cpp). `memo` counts among the memo items, from 0. ----

    // With a reference for the runtime; null when the file is not open.
    IRecordBuffer* piGetRecordBuffer() const;

    // Copies the runtime's image into the record's current values. On success the buffer's reference is
    // given back; on failure the caller keeps it, and an image of another layout leaves the record
    // unchanged with `NotSupported`.
    bool bSetRecordBuffer(IRecordBuffer& buffer, CNatErrorInfo* error);

    // The flags of the record's current values. A `row` other than 0 is `RecordNumberNotSupported`.
    bool bGetCurrentRowFlags(Word row, RowFlags& flags, CNatErrorInfo* error) const;

    // These need the record, not an open file: without one they fail with `TableNotOpen`, except that a
    // memo of the description then reads as NULL. A memo beyond the last is `UnknownItem`.
    bool bGetItemValue(uint32_t memo, CNatTypedValue& value, CNatErrorInfo* error) const;
    bool bSetItemValue(uint32_t memo, const CNatTypedValue& value, CNatErrorInfo* error);

    // Names the file whose contents the memo takes; an empty name is `CannotOpen`.
    bool bSetItemText(uint32_t memo, TextView path, CNatErrorInfo* error);

    // Writes the memo's value to the file at `path`. With no browse used and no row read, it writes no file
    // and answers true.
    bool bSaveItemToFile(uint32_t memo, TextView path, CNatErrorInfo* error);

    // ---- Writing (data_file_write.cpp) ----

    // Each fails with `RecordNumberNotSupported` for a `row` other than 0, and `NotSupported` where rows are
    // not those of one table. Browses and positions follow the row written; with `WriteOption::MoveBrowse`
    // each browse that has a place moves to it. A write that the database refuses leaves the record's values
    // (but for UUIDs that an add generates) and the browses' places, and names the item at fault where the
    // error's code tells: a duplicated unique key, or a missing mandatory value.

    // Stores the current values as a new row, whose values, with the identifier that the database made for
    // it, become the original ones. UUIDs are generated unless the options fix the identifier.
    bool bAddRecord(const WriteRequest& request, CNatErrorInfo* error);

    // Stores the current values in the record's row, and makes them the original ones.
    bool bModifyRecord(const WriteRequest& request, CNatErrorInfo* error);

    // Deletes the record's row. The record keeps its values, marked as not stored, and deleting it again
    // answers true and deletes nothing. `NoCurrentRecord` when no row was read into the record.
    bool bDeleteRecord(const WriteRequest& request, CNatErrorInfo* error);

    // Reads the record's row again as the database now holds it, into the current and the original
    // values, which edits since the read lose; the browses and positions follow the row as after a
    // write. When the row is gone, or no row was read, it answers true with the current values set back to
    // the original ones and marked as not stored; a read that fails sets them back too.
    bool bRereadCurrent(const WriteRequest& request, CNatErrorInfo* error);

    // ---- For its statements ----

    // There is one from the first open, create, drop or empty that reaches the table, or query that gives
    // the file columns, on. A query drops the one of before, unless a prepared query runs again.
    CNatRecordContext& Record() const { return *m_record; }

    // The column of the item of that name; null, with `UnknownItem`, when there is none.
    CNatColumnValue* pFindColumn(TextView name, CNatErrorInfo* error) const;

    // The table that is written, quoted: the file's own, or the one that its query reads.
    bool bGetQuotedTableName(CNatString& name, CNatErrorInfo* error) const;

    // Appends the text of a query that is not analysed.
    bool bAppendRawQuery(CNatSqlText& sql, CNatErrorInfo* error) const {
        return m_query.bAppendText(sql, error);
    }

    QueryModes nGetQueryModes() const { return m_query.nGetModes(); }
    bool bQueryHasLimit() const { return m_query.bHasLimit(); }

    // Whether a condition in the SELECT leaves the rows that meet it as they are. It does not in a text
    // that is not analysed, nor where rows are limited, grouped or united.
    bool bRowsCanBeSelected() const { return m_query.bRowsCanBeSelected(); }

    // Whether each row is a row of one table, as far as that is known.
    bool bRowsCanBeWritten() const { return m_query.bRowsCanBeWritten(); }

    // Brings the description of a query in line with the columns of its first result.
    bool bDescribeFromStatement(CNatStatement& statement, CNatErrorInfo* error);

    RecordOrigin GetRecordOrigin() const { return m_origin; }
    void SetRecordOrigin(RecordOrigin origin) { m_origin = origin; }

    // The statement is about to give up its result.
    void NoteReset(const CNatStatement& statement);

    // Each makes a row the record, its original and its current values: one of a cache, or one that a
    // position has saved. No browse is then the record's origin. An index outside the cache is
    // `UnknownPosition`.
    bool bLoadRowIntoRecord(const CNatRowCache& cache, int32_t index, CNatErrorInfo* error);
    bool bLoadRowIntoRecord(const RowId& row, CNatErrorInfo* error);

    // The current values become the original ones, as those of a row that is stored.
    bool bTakeCurrentAsOriginal(CNatErrorInfo* error);

    // No row on failure.
    RowId nRowIdOfSnapshot(const CNatRecordSnapshot& snapshot, CNatErrorInfo* error);

    // The rows of the table that have the values of `row`, itself included; 0 when that is not known.
    int64_t nCountTwins(const CNatRecordSnapshot& row);

    // The rows that hold the row's values in `items`; 0 when they cannot be counted.
    int64_t nCountRowsLike(const CNatRecordSnapshot& row, std::span<const SortItem> items);

    // A row that has just got its values counts as the last of those that have them.
    TwinPlace LastTwinOf(const CNatRecordSnapshot& row);

    // The rows, among those that `filter` lets through, that come before `row` in `order`.
    bool bCountRecordsRelative(const BrowseOrder& order, const CNatRecordSnapshot& row,
                               const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error);

    // Puts the next free value into the record's automatic identifier, if it has one.
    bool bReadInsertedIdentity(CNatErrorInfo* error);

    // Puts the identifier that the database gave the row just added into the record's automatic
    // identifier, if the database makes one.
    bool bReadNewIdentity(CNatErrorInfo* error);

    // A unique key whose value in the record the table already holds. For an update, a modified one.
    // `unsent` are the columns that the write left to the database. A count inside a transaction may
    // not see a row that another client has added since, so when the database has reported the
    // duplicate, the one key that the write could have duplicated is answered without a count.
    enum class Duplicate { Suspected, Reported };
    const CNatColumnValue* pFindDuplicateKey(StatementKind write, CNatRecordContext::Columns unsent,
                                             Duplicate duplicate);

    // An error about this file.
    Failure Describe(Failure failure, Site site, TextView item = {}) const;

    // ---- The engine's own forms of the provider's part, by SQL texts, on which a provider may fall back
    // ----

    // Each stores the record, or deletes its row.
    bool bAddBySql(const WriteRequest& request, CNatErrorInfo* error);
    bool bModifyBySql(const WriteRequest& request, RowChange& change, CNatErrorInfo* error);
    bool bDeleteBySql(CNatErrorInfo* error);

    // The file is closed. A table that is created is opened next.
    bool bCreateTableBySql(TableChange change, CNatErrorInfo* error);
    CNatString SqlIndexName(const CNatColumnValue& key) const;

    // The rows that `filter`, which may be null, lets through.
    bool bCountBySql(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error);

    // A browse gives up its result, unless it stands on the deferred rows.
    static void EndBrowseResult(CNatBrowse& browse);

    // ---- For the provider's part ----

    // Two statements that are no browse: one for writes, and one for counts.
    CNatStatement& FileStatement();
    CNatStatement& CountStatement();

    // The browse that has the record's row in its own open result, or null.
    CNatBrowse* pFindBrowseOnRecord() const;

    // Null when there is none, or none that is of use.
    CNatDeferredResult* pGetDeferredResult();

    // Puts the file statement on the record's row, and leaves the record alone.
    bool bRepositionForWrite(CNatErrorInfo* error);

    // "ZDIDX", the time in seconds and the counter, which is then raised.
    static CNatString BuildIndexName(int32_t& counter);

private:
    IProviderFile& Provider();

    // data_file.cpp
    void EndBrowses();
    bool bSetUpRecordContext(CNatErrorInfo* error);
    bool bAlignDescription(CNatTableDesc& bound, CNatErrorInfo* error);
    // A search or a filter for a value that the item cannot hold would find another value.
    bool bCheckItemHolds(const CNatColumnValue& column, const CNatTypedValue* value,
                         CNatErrorInfo* error) const;
    bool bCheckOpen(CNatErrorInfo* error) const;
    bool bCheckNoRowArgument(Word row, CNatErrorInfo* error) const;

    // data_file_table.cpp
    enum class TableState { Missing, Differs, Matches };
    TableState nTestTable(CNatErrorInfo* error);
    bool bExistsAndMatches(CNatErrorInfo* error);
    bool bChangeTable(TableChange change, CNatErrorInfo* error);
    bool bRunCreateTable(CNatErrorInfo* error);
    void CreateIndexes();
    bool bDeleteAllRows(CNatErrorInfo* error);
    bool bDeleteRowByRow(CNatErrorInfo* error);

    // data_file_query.cpp
    bool bExecuteQueryIntoFile(const QueryRequest& request, TextView sql, QueryOutcome& outcome,
                               CNatErrorInfo* error);
    bool bPrepareFileQuery(const QueryRequest& request, TextView sql, CNatErrorInfo* error);
    bool bCheckCodePage(const QueryRequest& request, CNatErrorInfo* error) const;
    bool bReadFirstOfQuery(const IQueryBrowse* browse, CNatErrorInfo* error);
    bool bRunQueryStatement(QueryOutcome& outcome, CNatErrorInfo* error);
    bool bTakeQueryResult(CNatBrowse& statement, CNatErrorInfo* error);
    bool bSetColumnQualifiers(CNatErrorInfo* error);

    // data_file_browse.cpp
    ReadOptions OptionsAfterQuery(TextView browse, ReadOptions options);
    bool bStartBrowse(CNatBrowse& browse, const ReadRequest& request, CNatErrorInfo* error);
    bool bContinueBrowse(CNatBrowse& browse, const ReadRequest& request, CNatErrorInfo* error);
    bool bPlaceOnRecord(CNatBrowse& browse, CNatErrorInfo* error);
    bool bGetRecordPlace(BrowsePlace& place, CNatErrorInfo* error);
    const CNatBrowse* pFindBrowse(TextView name, Site site, CNatErrorInfo* error) const;

    // data_file_deferred.cpp
    bool bDefersRows(const CNatBrowse& browse) const;
    bool bDeferredResultServes(const CNatBrowse& browse);
    bool bChooseRowsToStart(CNatBrowse& browse, CNatErrorInfo* error);
    bool bChooseRowsToSearch(CNatBrowse& browse, CNatErrorInfo* error);
    bool bChooseRowsToContinue(CNatBrowse& browse, CNatErrorInfo* error);
    bool bOpenDeferredResult(CNatBrowse& browse, CNatErrorInfo* error);
    bool bAttachDeferredResult(CNatBrowse& command, const CNatColumnValue* orderItem, CNatErrorInfo* error);

    // data_file_filter.cpp
    bool bCountFiltered(const CNatBrowse* browse, const CNatBoundsFilter* filter, int64_t& count,
                        CNatErrorInfo* error);
    bool bCountBrowse(CNatBrowse& browse, int64_t& total, CNatErrorInfo* error);
    const CNatColumnValue* piResolveKeyByName(const IQueryAnalysis* condition) const;
    CNatColumnValue* pGetIdentifyingColumn() const;

    // data_file_position.cpp
    CNatSavedPosition* pFindPosition(uint32_t number, Site site, CNatErrorInfo* error) const;
    bool bSaveRecord(SavedRow& saved, CNatErrorInfo* error);

    // data_file_record.cpp
    CNatColumnValue* pGetMemoColumn(uint32_t memo, CNatErrorInfo* error) const;

    // data_file_write.cpp
    bool bCheckWrite(Word row, CNatErrorInfo* error);
    bool bSyncNullStates(CNatErrorInfo* error);
    bool bGenerateUuidColumns(CNatErrorInfo* error);
    bool bPrepareChange(StatementKind kind, WriteOptions options, RowChange& change, CNatErrorInfo* error);
    bool bSyncAfterWrite(RowChange& change, CNatErrorInfo* error);
    bool bSyncBrowses(RowChange& change, CNatErrorInfo* error);
    bool bEndWrite(bool stored, RowChange& change, CNatErrorInfo* error);
    bool bTakeWrittenRecord(RowChange& change, CNatErrorInfo* error);
    bool bOpenClientIndexes(CNatErrorInfo* error);
    CNatIdentityFetcher& IdentityFetcher();

    // data_file_sql_write.cpp
    bool bRunStatementOfKind(StatementKind kind, WriteOptions options, CNatErrorInfo* error);
    void DiagnoseFailure(StatementKind kind, CNatErrorInfo& error);

    ConnectionUse m_connection;
    std::unique_ptr<IProviderFile> m_provider;  // made at its first use
    uint32_t m_sharedOption = 1;
    bool m_open = false;

    HostRef<ITableDesc> m_description;
    Ref<CNatTableDesc> m_boundDescription;  // the database's own
    bool m_existsAndMatches = false;
    Ref<CNatRecordContext> m_record;
    RecordOrigin m_origin;

    CNatQueryRun m_query;  // its items are `m_description`, which the file has made

    // Statements.
    CNatBrowses m_browses;
    Ref<CNatStatement> m_fileStatement;
    Ref<CNatStatement> m_countStatement;
    Ref<CNatIdentityFetcher> m_identityFetcher;

    Ref<CNatBoundsFilter> m_filter;  // set last
    Ref<CNatDeferredResult> m_deferred;
    int32_t m_lastDeferredRow = kNoRow;  // written last
    CNatSavedPositions m_positions;
};

}  // namespace zdoldb
