// One table or query, as one context of the runtime sees it.
#pragma once

#include <cstdint>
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
// and leaves every browse in its place. Names of browses compare as the runtime compares them. An operation
// on the records of a file that is not open fails. Make one with `gpEngineFactory`.
class CNatDataFile : public CNatRefCounted, public IRecordOwner {
public:
    // `description` is null for a file that a query will fill.
    CNatDataFile(ITableDesc* description, CNatConnection& connection);
    ~CNatDataFile() override;

    // ---- What it is ----

    CNatConnection& Connection() const { return *m_connection; }
    bool bIsOpen() const { return m_open; }

    // Both are empty without a description.
    TextView pszGetTableName() const;
    TextView pszGetSqlTableName() const;

    // The description that the file works with, and the one for the runtime. Null without one.
    ITableDesc* piGetTableDesc() const { return m_description.get(); }
    HostRef<ITableDesc> piGetDescription();

    uint32_t nGetSharedOption() const { return m_sharedOption; }
    void SetSharedOption(uint32_t value) { m_sharedOption = value; }

    // Answers false.
    bool bRefusedOperation(RefusedOperation operation, CNatErrorInfo* error) const;

    // ---- The table as a whole (data_file_table.cpp) ----

    bool bOpen(CNatErrorInfo* error);
    bool bOpenOrCreate(CNatErrorInfo* error);

    // `Replace` drops a table of that name first.
    bool bCreateTable(TableChange change, CNatErrorInfo* error);
    bool bDropTable(CNatErrorInfo* error);

    // The file is closed afterwards.
    bool bEmptyTable(CNatErrorInfo* error);

    // Ends the browses and frees the positions.
    void Close();

    // ---- Queries (data_file_query.cpp) ----

    bool bExecuteQuery(const QueryRequest& request, QueryOutcome& outcome, CNatErrorInfo* error);

    // Runs a text of the library's own. Answers the statement that reads its rows; null on failure and
    // for a text without columns.
    CNatBrowse* ExecuteInternalQuery(TextView sql, CNatErrorInfo* error);

    bool bIsQueryBased() const final { return m_query.bIsBased(); }
    bool bRunsQueryAsWritten() const final { return m_query.bRunsAsWritten(); }
    CNatDescSnapshot* pGetQuerySnapshot() const final { return m_query.pSnapshot(); }

    // Whether the query is one that is prepared once and run many times.
    bool bQuerySnapshotFlag() const { return m_query.bSnapshotFlag(); }

    // ---- Browsing (data_file_browse.cpp) ----

    // With a count of 1 this is the runtime's `bBrowseRead`.
    bool bRead(ReadRequest request, CNatErrorInfo* error);
    bool bSearchOnItem(const SearchRequest& request, CNatErrorInfo* error);

    // Without a name, the search of the browse that was used last. An unknown browse is no failure.
    void DeactivateKeyFilter(std::optional<TextView> browse);

    bool bGetOutOfRange(TextView browse, bool& outOfRange, CNatErrorInfo* error) const;
    bool bGetBrowseStates(TextView browse, bool& found, bool& inRange, CNatErrorInfo* error) const;
    bool bAlignBrowseWithCurrent(TextView browse, ReadOptions options, CNatErrorInfo* error);

    // After a commit, and before a rollback: every browse gives up the provider's rows.
    void ForEachStatementEndBrowse(TransactionEnd end);

    // ---- The deferred result (data_file_deferred.cpp) ----

    bool bSetDeferredMode(FetchMode mode, CNatErrorInfo* error);
    void ReleaseDeferredResult();

    // ---- Filters and counts (data_file_filter.cpp) ----

    bool bSetFilter(TextView browse, const FilterRequest& request, CNatErrorInfo* error);

    // `browse` receives the name of the key that was chosen.
    bool bFilterOnNamedKey(IQueryAnalysis* condition, CNatString& browse, CNatErrorInfo* error);
    void ReactivateFilter();
    void DeactivateFilter(TextView browse);

    // The count is -1 after a failure, and so is the per mille.
    bool bCountRecords(int64_t& count, CountFlags flags, ReadOptions options, CNatErrorInfo* error);
    bool bGetPerMillePosition(TextView browse, int32_t& perMille, CNatErrorInfo* error);
    bool bGoToPerMille(TextView browse, int32_t perMille, ReadOptions options, CNatErrorInfo* error);

    // ---- Saved positions (data_file_position.cpp). Their numbers are never used twice. ----

    bool bSaveBrowsePosition(TextView browse, uint32_t& number, CNatErrorInfo* error);
    bool bSaveFilePosition(uint32_t& number, CNatErrorInfo* error);

    // `browse` receives the name of the position's browse.
    bool bRestoreBrowsePosition(uint32_t number, CNatString& browse, AfterRestore after,
                                RestoreOptions options, CNatErrorInfo* error);
    bool bRestoreFilePosition(uint32_t number, AfterRestore after, CNatErrorInfo* error);
    void FreeSavedPosition(uint32_t number) { m_positions.Free(number); }
    bool bCompareSavedPositions(uint32_t first, uint32_t second, bool& equal, CNatErrorInfo* error);

    // ---- The record (data_file_record.cpp). `memo` counts among the memo items, from 0. ----

    // With a reference for the runtime; null when the file is not open.
    IRecordBuffer* piGetRecordBuffer() const;

    // On success the buffer's reference is given back.
    bool bSetRecordBuffer(IRecordBuffer& buffer, CNatErrorInfo* error);
    bool bGetCurrentRowFlags(Word row, RowFlags& flags, CNatErrorInfo* error) const;

    bool bGetItemValue(uint32_t memo, CNatTypedValue& value, CNatErrorInfo* error) const;
    bool bSetItemValue(uint32_t memo, const CNatTypedValue& value, CNatErrorInfo* error);
    bool bSetItemText(uint32_t memo, TextView path, CNatErrorInfo* error);
    bool bSaveItemToFile(uint32_t memo, TextView path, CNatErrorInfo* error);

    // ---- Writing (data_file_write.cpp) ----

    bool bAddRecord(const WriteRequest& request, CNatErrorInfo* error);
    bool bModifyRecord(const WriteRequest& request, CNatErrorInfo* error);
    bool bDeleteRecord(const WriteRequest& request, CNatErrorInfo* error);
    bool bRereadCurrent(const WriteRequest& request, CNatErrorInfo* error);

    // ---- For its statements ----

    // There is one from the first open, create or query on.
    CNatRecordContext& Record() const { return *m_record; }

    // The column of the item of that name; null, with an error, when there is none.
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

    // Each makes a row the record: one of a cache, or one that a position has saved.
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

protected:
    // ---- What a provider replaces. Here each is done by SQL texts. ----

    // Each stores the record, or deletes its row, and names the browse that it wrote through.
    virtual bool bAddLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error);
    virtual bool bModifyLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error);
    virtual bool bDeleteLow(const WriteRequest& request, RowChange& change, CNatErrorInfo* error);

    // The file is closed. A table that is created is opened next.
    virtual bool bCreateTableInDatabase(TableChange change, CNatErrorInfo* error);
    virtual CNatString MakeIndexName(const CNatColumnValue& key) const;

    // The rows that `filter`, which may be null, lets through.
    virtual bool bCountInDatabase(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error);

    virtual void EndStatementBrowse(CNatBrowse& statement);
    virtual Ref<CNatSavedPosition> piNewSavedPosition() const { return MakeRef<CNatSavedPosition>(); }
    virtual Ref<CNatDeferredResult> piNewDeferredResult() const { return MakeRef<CNatDeferredResult>(); }

    // ---- For the provider's subclass ----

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
