// A table or a query as the runtime drives it.
//
// One table object serves every context that opens the table. Each context has a record of its own,
// which the reads fill and the writes store, and any number of browses. A browse is named after the
// item that orders it, and keeps its own position, filter and search.
//
// An operation that fails answers 0 and replaces `*error` by a new error information, releasing the
// old one. A call from a context that has not opened the table fails with error 19 unless its
// comment says otherwise. The option words are those of table_options.h.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

class CNatTypedValue;
struct IConnectionDesc;
struct IErrorInfo;
struct IQueryAnalysis;
struct IRecordBuffer;
struct ITableDesc;

// The runtime's handle on one table in one of its contexts.
struct ITableContext : IHostInterface {
    // Our choice.
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kId = 9;

    // 7: tells the tables of one context apart.
    virtual uint64_t nTableKey() const = 0;
    // 8
    virtual uint32_t nContextNumber() const = 0;

protected:
    ~ITableContext() = default;
};

struct ITable : IHostInterface {
    static constexpr int32_t kVersion = 12;
    static constexpr int32_t kId = 8;

    // Opening and closing

    // 7: whether the context has the table open. An unknown context answers 0.
    virtual Bool32 nIsCreated(ITableContext* context) = 0;
    // 8: the description, with a reference for the caller. Null while there is none.
    virtual ITableDesc* piGetTableDesc() = 0;
    // 9: writes 1.
    virtual Bool32 bReportYes(ITableContext* context, Bool32* answer, Word unused, IErrorInfo** error) = 0;
    // 10: does nothing.
    virtual void TableSlot10() {}
    // 11: makes the table known to the context without reaching the database.
    virtual Bool32 bAttachContext(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode,
                                  Word unused, IErrorInfo** error) = 0;
    // 12: creates the table when it is missing. One whose structure differs is neither opened nor replaced.
    virtual Bool32 bOpenOrCreate(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode,
                                 Word unused, IErrorInfo** error) = 0;
    // 13: creates and opens the table. An existing table of that name is dropped first.
    virtual Bool32 bCreateTable(ITableContext* context, IConnectionDesc* connection, Word unused,
                                IErrorInfo** error) = 0;
    // 14: opens a table that exists and has the items of the description.
    virtual Bool32 bOpen(ITableContext* context, IConnectionDesc* connection, uint32_t unusedMode,
                         Word unused, IErrorInfo** error) = 0;
    // 15: keeps a value that no operation reads.
    virtual Bool32 bSetSharedOption(ITableContext* context, uint32_t value, IErrorInfo** error) = 0;
    // 16: closes the table for the context. An unknown context answers 1.
    virtual Bool32 bCloseWithError(ITableContext* context, IConnectionDesc* unused, IErrorInfo** error) = 0;

    // Writing. `row` must be 0, which stands for the record that the context is on (error 18).
    // A duplicate key fails with public code 3, a missing mandatory value with 8, another constraint
    // with 4, and a record that is no longer in the table with 9.

    // 17: adds the record, which then holds the identifiers and defaults that it was given.
    virtual Bool32 bAddRecord(ITableContext* context, uint32_t writeOptions, LockMode lock,
                              IErrorInfo** error) = 0;
    // 18: as `bModifyRecord`.
    virtual Bool32 bModifyRecordAlias(ITableContext* context, Word row, uint32_t writeOptions, LockMode lock,
                                      IErrorInfo** error) = 0;
    // 19: refused with error 8 and public code 7, like every operation of that name.
    virtual Bool32 bRefusedOperationA(ITableContext* context, Word, uint32_t, IErrorInfo** error) = 0;
    // 20
    virtual Bool32 bDeleteRecord(ITableContext* context, Word row, LockMode lock, IErrorInfo** error) = 0;
    // 21: stores the items that were changed since the record was read or added.
    virtual Bool32 bModifyRecord(ITableContext* context, Word row, uint32_t writeOptions, LockMode lock,
                                 IErrorInfo** error) = 0;

    // Reading. A read that reaches no record still answers 1, and leaves the record and the browse
    // where they were: `bGetBrowseStates` tells. The record reached is the one that a later write
    // changes, whatever `takeAsOriginal` says, because the library knows a row by its values.

    // 22: goes to the first record whose `item` holds `value`, or the last one without `forward`.
    // Without `exact` the value is a prefix. When there is none, the browse lands on the nearest
    // record beyond the value and is not found. A composite key's value is the bytes of its
    // components, one after the other. The browse is named after the item.
    virtual Bool32 bSearchOnItem(ITableContext* context, const char16_t* item, const CNatTypedValue* value,
                                 Bool32 exact, Bool32 takeAsOriginal, LockMode lock, Word unused,
                                 Bool32 forward, uint32_t readOptions, IErrorInfo** error) = 0;
    // 23
    virtual Bool32 bRefusedOperationB(ITableContext* context, IErrorInfo** error) = 0;
    // 24: reads the record again from the database. One that is gone gets `RowFlag::NotStored`.
    virtual Bool32 bRereadCurrent(ITableContext* context, Word row, LockMode lock, Word unused,
                                  IErrorInfo** error) = 0;
    // 25: reads one record. First and last start the browse anew and end its search.
    virtual Bool32 bBrowseRead(ITableContext* context, const char16_t* browse, Direction direction,
                               Bool32 takeAsOriginal, LockMode lock, Word unused, uint32_t readOptions,
                               IErrorInfo** error) = 0;
    // 26: moves `count` records on or back; for first and last, `count` is the ordinal from that end.
    // A count of 0 only starts the browse.
    virtual Bool32 bRead(ITableContext* context, const char16_t* browse, Direction direction, int64_t count,
                         Bool32 takeAsOriginal, LockMode lock, Word unused, uint32_t readOptions,
                         IErrorInfo** error) = 0;
    // 27
    virtual Bool32 bRefusedOperationC(ITableContext* context, uint32_t, Word, IErrorInfo** error) = 0;
    // 28: answers 1.
    virtual Bool32 bNothingToDo(ITableContext* context, IErrorInfo** error) = 0;
    // 29
    virtual Bool32 bRefusedOperationD(ITableContext* context, Word, uint32_t, Word, IErrorInfo** error) = 0;
    // 30
    virtual Bool32 bRefusedOperationE(ITableContext* context, Word, IErrorInfo** error) = 0;
    // 31: whether the browse's last read reached no record. An unknown browse is error 5.
    virtual Bool32 bGetOutOfRange(ITableContext* context, const char16_t* browse, Bool32* outOfRange,
                                  IErrorInfo** error) = 0;
    // 32: whether the last read reached a record, and whether that record answers the search.
    virtual Bool32 bGetBrowseStates(ITableContext* context, const char16_t* browse, Bool32* found,
                                    Bool32* inRange, IErrorInfo** error) = 0;
    // 33
    virtual Bool32 bSetDeferredMode(ITableContext* context, FetchMode mode, IErrorInfo** error) = 0;
    // 34: answers 0, also for an unknown context.
    virtual uint32_t nAnswerZero(ITableContext* context) = 0;
    // 35: the record's `RowFlags`.
    virtual Bool32 bGetOriginalRowWord(ITableContext* context, Word row, uint32_t* rowFlags,
                                       IErrorInfo** error) = 0;

    // Filters

    // 36: restricts the browse to the records between two values of its item and to those that meet
    // `condition`. Each of the three may be null. The filters of the other browses are switched off.
    virtual Bool32 bSetFilter(ITableContext* context, const char16_t* browse, const CNatTypedValue* lower,
                              Bool32 lowerInclusive, const CNatTypedValue* upper, Bool32 upperInclusive,
                              IQueryAnalysis* condition, IErrorInfo** error) = 0;
    // 37: filters by `condition` alone, on the browse of the best key among the items it names. That
    // browse's name is written to `browse`, which holds `kItemNameCapacity` characters.
    virtual Bool32 bFilterOnNamedKey(ITableContext* context, IQueryAnalysis* condition, char16_t* browse,
                                     IErrorInfo** error) = 0;
    // 38: switches the filter that was set last on again.
    virtual Bool32 bReactivateFilter(ITableContext* context, const char16_t* browse, Word unused,
                                     IErrorInfo** error) = 0;
    // 39: switches the browse's filter off. Answers 1, also for an unknown context.
    virtual Bool32 bDeactivateFilter(ITableContext* context, const char16_t* browse) = 0;

    // Positions and counts. An unknown position number is error 11.

    // 40: goes back to a saved position, and frees it unless `keep` is set. The name of its browse is
    // written to `browse`, which holds `kItemNameCapacity` characters or is null.
    virtual Bool32 bRestoreBrowsePosition(ITableContext* context, uint32_t position, char16_t* browse,
                                          Bool32 keep, uint32_t restoreOptions, IErrorInfo** error) = 0;
    // 41: answers 1, also for an unknown position or context.
    virtual Bool32 FreeSavedPosition(ITableContext* context, uint32_t position) = 0;
    // 42
    virtual Bool32 bSaveBrowsePosition(ITableContext* context, const char16_t* browse, uint32_t* position,
                                       uint32_t unused, IErrorInfo** error) = 0;
    // 43: writes 0.
    virtual Bool32 bReportNo(ITableContext* context, Bool32* answer, IErrorInfo** error) = 0;
    // 44: counts every record; with `ReadOption::KeepBrowse`, those that the filter of the browse read
    // last lets through.
    virtual Bool32 bCountRecords(ITableContext* context, int64_t* count, uint32_t countFlags,
                                 uint32_t readOptions, IErrorInfo** error) = 0;
    // 45: how far the browse has come, from 1 to 1000. One that was not read gives -1 and error 7.
    virtual Bool32 bGetPerMillePosition(ITableContext* context, const char16_t* browse, int32_t* perMille,
                                        Word unused, Word alsoUnused, IErrorInfo** error) = 0;
    // 46: reads the record at that share of the browse. An unknown browse answers 1 and moves nothing.
    virtual Bool32 bGoToPerMille(ITableContext* context, const char16_t* browse, int32_t perMille,
                                 Word unused, uint32_t readOptions, IErrorInfo** error) = 0;

    // The record. Memos live outside its buffer: `memo` counts among the description's memo items, from 0.

    // 47
    virtual Bool32 bGetItemValue(ITableContext* context, uint32_t memo, CNatTypedValue* value,
                                 IErrorInfo** error) = 0;
    // 48
    virtual Bool32 bSetItemValue(ITableContext* context, uint32_t memo, const CNatTypedValue* value,
                                 IErrorInfo** error) = 0;
    // 49: the buffer that every read fills. record_buffer.h says how it is given back.
    virtual Bool32 bGetOriginalRecordBuffer(ITableContext* context, IRecordBuffer** record,
                                            IErrorInfo** error) = 0;
    // 50: makes the buffer's values those of the record and, on success, takes the buffer back.
    virtual Bool32 bSetOriginalRecordBuffer(ITableContext* context, IRecordBuffer* record,
                                            IErrorInfo** error) = 0;
    // 51: the next write takes the memo's value from the file.
    virtual Bool32 bSetItemText(ITableContext* context, uint32_t memo, const char16_t* path,
                                IErrorInfo** error) = 0;
    // 52: saves the memo's value to the file. Does nothing before the first read.
    virtual Bool32 bConvertItemValue(ITableContext* context, uint32_t memo, const char16_t* path,
                                     IErrorInfo** error) = 0;

    // 53: ends the search of the browse, or of the one read last when `browse` is null. An unknown
    // context stores its error but answers 1.
    virtual Bool32 bDeactivateKeyFilter(ITableContext* context, const char16_t* browse,
                                        IErrorInfo** error) = 0;
    // 54: puts the browse on the record that the context is on, so that next and previous go on from it.
    virtual Bool32 bAlignBrowseWithCurrent(ITableContext* context, const char16_t* browse,
                                           uint32_t readOptions, IErrorInfo** error) = 0;
    // 55
    virtual Bool32 bRefusedOperationF(ITableContext* context, Word, Word, Word, Word, Word,
                                      IErrorInfo** error) = 0;
    // 56 to 58: refused whatever the context.
    virtual Bool32 bRefusedOperationG(Word, Word, IErrorInfo** error) = 0;
    virtual Bool32 bRefusedOperationH(Word, IErrorInfo** error) = 0;
    virtual Bool32 bRefusedOperationI(Word, Word, Word, Word, Word, Word, Word, Word, IErrorInfo** error) = 0;
    // 59: forgets the rows of a query that were kept for browsing on the client.
    virtual Bool32 bReleaseDeferredResult(ITableContext* context, IErrorInfo** error) = 0;
    // 60: whether two positions stand on the same record. Identical records count as the same.
    virtual Bool32 bCompareSavedPositions(ITableContext* context, uint32_t first, uint32_t second,
                                          Bool32* equal, IErrorInfo** error) = 0;
    // 61 and 62: answer 0.
    virtual uint32_t nTableSlot61() { return 0; }
    virtual uint32_t nTableSlot62() { return 0; }
    // 63: deletes every record. The table must be opened again afterwards.
    virtual Bool32 bEmptyTable(ITableContext* context, IErrorInfo** error) = 0;
    // 64: saves which record the context is on, apart from any browse.
    virtual Bool32 bSaveFilePosition(ITableContext* context, uint32_t* position, IErrorInfo** error) = 0;
    // 65: makes the saved record the one that a later write changes, and frees the position unless
    // `keep` is set.
    virtual Bool32 bRestoreFilePosition(ITableContext* context, uint32_t position, Bool32 keep,
                                        IErrorInfo** error) = 0;

    // 66 to 77: do nothing.
    virtual void TableSlot66() {}
    virtual void TableSlot67() {}
    virtual void TableSlot68() {}
    virtual void TableSlot69() {}
    virtual void TableSlot70() {}
    virtual void TableSlot71() {}
    virtual void TableSlot72() {}
    virtual void TableSlot73() {}
    virtual void TableSlot74() {}
    virtual void TableSlot75() {}
    virtual void TableSlot76() {}
    virtual void TableSlot77() {}

    // 78: drops the table and closes it for the context, whatever the outcome.
    virtual Bool32 bDropTable(ITableContext* context, IConnectionDesc* connection, IErrorInfo** error) = 0;
    // 79: as `bCloseWithError`, but a failure goes into `error` itself, which may be null.
    virtual Bool32 bCloseForContext(ITableContext* context, IConnectionDesc* unused, IErrorInfo* error) = 0;
    // 80: the deleting destructor. The runtime gives a table back through `Release`.
    virtual void Destroy(uint32_t flags) = 0;

protected:
    ~ITable() = default;
};

}  // namespace zdoldb
