// What a provider supplies to the engine.
//
// The engine decides which rows a call wants, builds the SQL for them and keeps its place among them; a
// provider only reaches a database. It does so through three interfaces, each the provider's part of
// one engine object, which holds it by composition and is never subclassed by the provider:
//
//   engine object      holds                   the provider's part
//   CNatConnection     IProviderSession        connect, and the dialect's facts and transactions
//   CNatDataFile       IProviderFile           write a record, create a table, count rows
//   CNatBrowse         IProviderResult         run a text, open a result, move, read a row, describe
//
// The engine's factory (`engine/factory.h`) makes each part for its object; the engine makes the objects
// themselves. `src/oledb/` is one implementation of the three, over ADO; the engine's tests use a small
// fake of each (`tests/engine/test_file.h`, `tests/support/fake_connection.h`).
//
// ---- IProviderResult: a statement's text and its rows (below) ----
//
// One for each browse, made with it and given it, so that it may ask where the browse stands. The file's
// own writes and counts run on browses too.
//   bPrepareAndExecute        runs a text: a command, or a SELECT whose result it opens
//   pGetOpenResult            describes the open result's columns
//   nMove                     moves over its rows without reading them (was the statement's `nFetch`)
//   bReadRowValues,
//   bReadColumns              read the row it stands on into the record: it is the record's row source
//   CloseResult               gives up the open result (what the provider added to `Reset`)
//   nGetEmptyValues           whether the database stores an empty text as NULL
//   bSaveItemValueToFile      saves a column of the row it stands on to a file
//   bCanMovePrevious          whether the open result walks backwards
//   EnableRowBookmarks,
//   DisableRowBookmarks       whether cached rows can be found again in the result by their number
//   bSavePosition,
//   nRestorePosition          a place in a result without a cache, which only the provider can find
//                             (were `bSaveProviderPosition`, `nRestoreProviderPosition`)
// A result whose rows are read by a plan made once, when it opens, answers that plan from the moment the
// result opens: `bReadColumns` is the place where the plan is run, and the plan is made from the columns
// that the record reads and the open result's own description, so that it needs no other method here.
//
// ---- IProviderFile: a data file's writes (below) ----
//
// One for each data file, made at its first need. The engine's own form of each is by SQL texts
// (`CNatSqlFile`, over the file's `...BySql` functions); a provider that writes otherwise may fall back
// on those.
//   bAdd, bModify, bDelete    were `bAddLow`, `bModifyLow`, `bDeleteLow`: store the record, or delete
//                             its row, and name the browse that they wrote through
//   bCreateTable              was `bCreateTableInDatabase`
//   MakeIndexName             the name of a new table's index for a key
//   bCount                    was `bCountInDatabase`: the rows that a filter lets through
//   EndBrowse                 was `EndStatementBrowse`: a browse gives up its rows as a transaction ends
//   piNewSavedPosition        a position that can hold what `bSavePosition` keeps
//   piNewDeferredResult       deferred rows, which may keep the provider's rows to write through:
//                             `CNatDeferredResult::Attach` and `CloseProviderRows`, the two virtuals
//                             of the deferred rows, are its part `IProviderRows`
//
// ---- IProviderSession: a connection (still the provider's subclass, until it takes this form) ----
//
// The connection sits below the engine, so this interface is declared beside it in `src/sql/` and
// included here. Opening fills in the facts that the engine keeps (the database kind, the quotes, the
// LIKE texts, the server version), which the provider sets today through the connection's protected
// setters.
//   bOpen, bConnect, bClose, bIsConnected
//   AddInfoToError            what the provider adds to an error's settings
//   bNullsSortFirst, bCanSortMemos, bLikeFollowsOrder, pszGetListedColumnsQuery,
//   bTransactionEndClosesCursors, nGetMaxSortItems
//                             the dialect's facts that a provider learns by asking; the connection
//                             answers from the database's row wherever the provider does not know
//   BuildTypeMap, GetNativeTypeName, bDateTimeToSqlLiteral
//   bReportTableCapabilities
//   bBeginTransaction, bCommitTransaction, bRollbackTransaction
//
// What stays in the engine, because no provider replaces it: the statement's `nFetchIntoRecord` and
// `PassUnreadableRow`, and `Reset`, which a browse extends with its own state; the connection's
// `bColumnShapesDecimals` and `nGetHostCodePage`, which are final.
#pragma once

#include <cstdint>

#include "core/error_info.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/filter/condition.h"
#include "engine/record/column_value.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

class CNatBoundsFilter;
class CNatBrowse;
class CNatDeferredResult;
class CNatSavedPosition;
class CNatSqlResult;
class CNatSqlText;
struct RowChange;
struct WriteRequest;
enum class TableChange;

// How a read ends.
enum class ReadOutcome { Reached, RanOff, Failed };

constexpr ReadOutcome nReachedIf(bool success) {
    return success ? ReadOutcome::Reached : ReadOutcome::Failed;
}

// The provider's part of a browse: it runs the browse's texts and holds the result of the last. As the
// record's row source it reads the row that it stands on. It is not used once its browse is gone.
class IProviderResult : public IRowSource {
public:
    virtual ~IProviderResult() = default;

    // Sends the text, which is not empty, closing the result that was open. Only `ReadOption::AnyCursor`
    // matters in `options`. A command sets `affectedRows`.
    virtual bool bPrepareAndExecute(CNatSqlText& text, ReadOptions options, int64_t& affectedRows,
                                    CNatErrorInfo* error) = 0;

    // The result of the last text when it gave rows, else null.
    virtual CNatSqlResult* pGetOpenResult() const = 0;

    // Moves over the rows, without reading them. Before the first move, next is first. Without an open
    // result it fails.
    virtual ReadOutcome nMove(Direction direction, int64_t count, CNatErrorInfo* error) = 0;

    // Gives up the open result, if there is one.
    virtual void CloseResult() = 0;

    // Whether the database stores an empty value as NULL.
    virtual EmptyValues nGetEmptyValues() const = 0;

    // Writes the column's value in the record to the file; a NULL value writes an empty file.
    virtual bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error) = 0;

    virtual bool bCanMovePrevious() const = 0;

    // The rows that are fetched from now on go into the browse's cache, and may be written later; and
    // once the cache no longer starts where the result does, no cached row can be found by its number.
    virtual void EnableRowBookmarks() = 0;
    virtual void DisableRowBookmarks() = 0;

    // For a result without a cache: `position` comes from the file's `piNewSavedPosition`. Saving keeps
    // nothing where the provider cannot find the row again; restoring then answers `RanOff`.
    virtual bool bSavePosition(CNatSavedPosition& position, CNatErrorInfo* error) = 0;
    virtual ReadOutcome nRestorePosition(const CNatSavedPosition& position, CNatErrorInfo* error) = 0;
};

// The provider's part of deferred rows: the provider's own rows, which a write may go through.
class IProviderRows {
public:
    virtual ~IProviderRows() = default;

    // The deferred rows are those of `browse`'s result, which has just run its SELECT.
    virtual void Attach(CNatBrowse& browse) = 0;

    // They are out of date, and no longer written through.
    virtual void Close() = 0;
};

// The provider's part of a data file: how it writes, creates its table and counts. `CNatSqlFile` is the
// engine's own, by SQL texts. It is not used once its file is gone.
class IProviderFile {
public:
    virtual ~IProviderFile() = default;

    // Each stores the record, or deletes its row, and names in `change` the browse that it wrote through.
    virtual bool bAdd(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) = 0;
    virtual bool bModify(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) = 0;
    virtual bool bDelete(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) = 0;

    // The file is closed. A table that is created is opened next.
    virtual bool bCreateTable(TableChange change, CNatErrorInfo* error) = 0;
    virtual CNatString MakeIndexName(const CNatColumnValue& key) const = 0;

    // The rows that `filter`, which may be null, lets through.
    virtual bool bCount(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) = 0;

    // A transaction has ended: the browse gives up the result that it ends.
    virtual void EndBrowse(CNatBrowse& browse) = 0;

    // A position of one of the file's browses, which their results can save into; and the file's deferred
    // rows.
    virtual Ref<CNatSavedPosition> piNewSavedPosition() const = 0;
    virtual Ref<CNatDeferredResult> piNewDeferredResult() const = 0;
};

}  // namespace zdoldb
