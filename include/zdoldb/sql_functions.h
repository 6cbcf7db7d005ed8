// The SQL functions of the host language, which know connections and results by number.
//
// No connection and no result has the number 0. Columns count from 1. An operation that fails answers
// 0, or null, and replaces `*error` by a new error information. For an unknown number that one holds
// no error, unless the operation's comment says otherwise.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"

namespace zdoldb {

class CNatTypedValue;
struct HostParameterList;
struct IConnectionDesc;
struct IErrorInfo;
struct ITableDesc;

struct ISqlFunctions : IHostInterface {
    static constexpr int32_t kVersion = 4;
    static constexpr int32_t kId = 2;

    // 7 to 12 answer 0, and 13 and 14 answer 1.
    virtual uint32_t nSqlSlot7() { return 0; }
    virtual uint32_t nSqlSlot8() { return 0; }
    virtual uint32_t nSqlSlot9() { return 0; }
    virtual uint32_t nSqlSlot10() { return 0; }
    virtual uint32_t nSqlSlot11() { return 0; }
    virtual uint32_t nSqlSlot12() { return 0; }
    virtual uint32_t nSqlSlot13() { return 1; }
    virtual uint32_t nSqlSlot14() { return 1; }

    // 15: opens a connection that is shared with no table and no other connect.
    virtual Bool32 nConnect(uint32_t* connection, IConnectionDesc* description, IErrorInfo** error) = 0;
    // 16: answers 1, also for an unknown number.
    virtual Bool32 bDisconnect(uint32_t connection) = 0;
    // 17: does nothing.
    virtual void SqlSlot17() {}

    // 18: listings.h has the flags and the formats. An unknown number leaves `*error` alone.
    virtual Bool32 bListTables(CNatTypedValue* list, uint32_t connection, const char16_t* condition,
                               uint32_t listFlags, IErrorInfo** error) = 0;
    // 19
    virtual Bool32 bListColumns(CNatTypedValue* list, uint32_t connection, const char16_t* table, Word unused,
                                IErrorInfo** error) = 0;
    // 20: the columns of a result, with a reference for the caller.
    virtual ITableDesc* piDescribeResult(Word unused, uint32_t result, Word alsoUnused,
                                         IErrorInfo** error) = 0;
    // 21: a table, with a reference for the caller. An unknown number leaves `*error` alone.
    virtual ITableDesc* piDescribeTable(uint32_t connection, const char16_t* table, Word unused,
                                        IErrorInfo** error) = 0;
    // 22: the column types that the provider offers, as a text. An unknown number leaves `*error` alone.
    virtual Bool32 bGetProviderTypes(CNatTypedValue* list, uint32_t connection, Word unused,
                                     IErrorInfo** error) = 0;

    // 23: runs a text; `parameters` may be null. `*result` is 0 when the statement gives no columns.
    virtual Bool32 nExecute(uint32_t* result, uint32_t connection, const char16_t* sql,
                            const HostParameterList* parameters, uint32_t unused, IErrorInfo** error) = 0;
    // 24: answers 1, also for an unknown number.
    virtual Bool32 bFreeResult(Word unused, uint32_t result) = 0;
    // 25: answers 1; an unknown result has no columns.
    virtual Bool32 nGetColumnCount(uint32_t* count, Word unused, uint32_t result) = 0;
    // 26: a column's name.
    virtual Bool32 bGetColumnText(CNatTypedValue* name, Word unused, uint32_t result, int32_t column,
                                  Word alsoUnused, IErrorInfo** error) = 0;
    // 27: goes to the next row, which is the first after a run. At the end, and for an unknown
    // number, it answers 0 and leaves `*error` alone.
    virtual Bool32 bFetchNext(Word unused, uint32_t result, uint32_t alsoUnused, IErrorInfo** error) = 0;
    // 28: the row's values with `separator` between them. A `limit` above 0 keeps that many columns.
    // Before the first row and after the last, this and the next two fail with error 7.
    virtual Bool32 bGetRowText(CNatTypedValue* text, Word unused, uint32_t result, const char16_t* separator,
                               int32_t limit, uint32_t alsoUnused, IErrorInfo** error) = 0;
    // 29, 30: a value of the row, as a text or as bytes.
    virtual Bool32 bGetColumnValueText(CNatTypedValue* value, Word unused, uint32_t result, int32_t column,
                                       uint32_t alsoUnused, IErrorInfo** error) = 0;
    virtual Bool32 bGetColumnValueBytes(CNatTypedValue* value, Word unused, uint32_t result, int32_t column,
                                        uint32_t alsoUnused, IErrorInfo** error) = 0;

    // 31 to 33: the transaction named "SQLTransaction". The start takes its connection second.
    virtual Bool32 bStartTransaction(Word unused, uint32_t connection, Word alsoUnused,
                                     IErrorInfo** error) = 0;
    virtual Bool32 bCommitTransaction(uint32_t connection, Word unused, Word alsoUnused,
                                      IErrorInfo** error) = 0;
    virtual Bool32 bRollbackTransaction(uint32_t connection, Word unused, Word alsoUnused,
                                        IErrorInfo** error) = 0;
    // 34, 35: LOCK TABLE, and a text run with FOR UPDATE. Outside a transaction both are error 29.
    // An unknown number leaves `*error` alone.
    virtual Bool32 bLockTableInTransaction(uint32_t connection, const char16_t* table, uint32_t unused,
                                           IErrorInfo** error) = 0;
    virtual Bool32 bSelectForUpdateInTransaction(uint32_t connection, const char16_t* sql, uint32_t unused,
                                                 IErrorInfo** error) = 0;
    // 36: as the component's.
    virtual Bool32 StoreOptionPair(uint64_t first, uint64_t second) = 0;

    // 37 to 73: do nothing.
    virtual void SqlSlot37() {}
    virtual void SqlSlot38() {}
    virtual void SqlSlot39() {}
    virtual void SqlSlot40() {}
    virtual void SqlSlot41() {}
    virtual void SqlSlot42() {}
    virtual void SqlSlot43() {}
    virtual void SqlSlot44() {}
    virtual void SqlSlot45() {}
    virtual void SqlSlot46() {}
    virtual void SqlSlot47() {}
    virtual void SqlSlot48() {}
    virtual void SqlSlot49() {}
    virtual void SqlSlot50() {}
    virtual void SqlSlot51() {}
    virtual void SqlSlot52() {}
    virtual void SqlSlot53() {}
    virtual void SqlSlot54() {}
    virtual void SqlSlot55() {}
    virtual void SqlSlot56() {}
    virtual void SqlSlot57() {}
    virtual void SqlSlot58() {}
    virtual void SqlSlot59() {}
    virtual void SqlSlot60() {}
    virtual void SqlSlot61() {}
    virtual void SqlSlot62() {}
    virtual void SqlSlot63() {}
    virtual void SqlSlot64() {}
    virtual void SqlSlot65() {}
    virtual void SqlSlot66() {}
    virtual void SqlSlot67() {}
    virtual void SqlSlot68() {}
    virtual void SqlSlot69() {}
    virtual void SqlSlot70() {}
    virtual void SqlSlot71() {}
    virtual void SqlSlot72() {}
    virtual void SqlSlot73() {}

    // 74: the deleting destructor. The runtime gives the object back through `Release`.
    virtual void Destroy(uint32_t flags) = 0;

protected:
    ~ISqlFunctions() = default;
};

}  // namespace zdoldb
