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
//   bSaveProviderPosition,
//   nRestoreProviderPosition  a place in a result without a cache, which only the provider can find
// A result whose rows are read by a plan made once, when it opens, answers that plan from the moment the
// result opens: `bReadColumns` is the place where the plan is run, and the plan is made from the columns
// that the record reads and the open result's own description, so that it needs no other method here.
//
// ---- IProviderFile: a data file's writes (next) ----
//
// One for each data file. The engine's own form of each is by SQL texts, a class of the engine that
// implements this interface; a provider that writes otherwise may fall back on it.
//   bAdd, bModify, bDelete    were `bAddLow`, `bModifyLow`, `bDeleteLow`: store the record, or delete
//                             its row, and name the browse that they wrote through
//   bCreateTable              was `bCreateTableInDatabase`
//   MakeIndexName             the name of a new table's index for a key
//   bCount                    was `bCountInDatabase`: the rows that a filter lets through
//   EndBrowse                 was `EndStatementBrowse`: a browse gives up its rows for a write
//   piNewSavedPosition        a position that can hold what `bSaveProviderPosition` keeps
//   piNewDeferredResult       deferred rows, which may keep the provider's rows to write through
// `CNatDeferredResult::Attach` and `CloseProviderRows`, the two virtuals of the deferred rows, become
// the deferred result's own provider part, made by `piNewDeferredResult`.
//
// ---- IProviderSession: a connection (last) ----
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
