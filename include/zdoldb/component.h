// The component: the object that `piQueryInterface` hands out, and the way to all the others.
//
// Connections are pooled by what their descriptions say, so two equal descriptions stand for one
// connection. An operation that fails answers 0, or null, and replaces `*error` by a new error
// information, releasing the old one. Every operation may be called from any thread.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"

namespace zdoldb {

class CNatTypedValue;
class CNatVmString;
struct IConnectionDesc;
struct IErrorInfo;
struct IQueryAnalysis;
struct IQueryBrowse;
struct ITable;
struct ITableContext;
struct ITableDesc;

enum class SubInterface : uint32_t { SqlFunctions = 1 };

struct IComponent : IHostInterface {
    static constexpr int32_t kVersion = 20;
    static constexpr int32_t kId = 17;

    // 7: an `ISqlFunctions` with a reference for the caller, the same one each time; null for any other
    // number.
    virtual IHostInterface* piGetSubInterface(SubInterface number) = 0;
    // 8: each open is balanced by one close.
    virtual Bool32 bOpenConnection(IConnectionDesc* connection, IErrorInfo** error) = 0;
    // 9: the connection really closes once no table and no transaction uses it. Answers 1.
    virtual Bool32 bCloseConnection(IConnectionDesc* connection) = 0;
    // 10: answers 0 with an error information that holds no error.
    virtual Bool32 bRefuseWithEmptyError(Word, Word, Word, Word, IErrorInfo** error) = 0;
    // 11: `ITable::bSetSharedOption` on every table.
    virtual Bool32 bSetSharedOptionAll(ITableContext* context, uint32_t value, IErrorInfo** error) = 0;
    // 12: the table object for a description, with a reference for the caller. It is not open yet.
    virtual ITable* bGetTableObject(IConnectionDesc* connection, ITableDesc* table, IErrorInfo** error) = 0;
    // 13: listings.h has the flags and the formats of every list.
    virtual Bool32 bListTables(CNatTypedValue* list, IConnectionDesc* connection, uint32_t listFlags,
                               IErrorInfo** error) = 0;
    // 14: a table of the database with its keys, and a reference for the caller.
    virtual ITableDesc* piDescribeTable(const char16_t* name, IConnectionDesc* connection,
                                        IErrorInfo** error) = 0;
    // 15: closes every table of the context. Answers 0, without an error, when it has none.
    virtual Bool32 bCloseContext(ITableContext* context) = 0;

    // 16 to 18: transactions nest, and each level bears a name. A rollback takes the deeper levels
    // with it; a commit fails while there is one (error 10). Browses keep their place across both.
    virtual Bool32 bStartTransaction(IConnectionDesc* connection, const char16_t* name,
                                     IErrorInfo** error) = 0;
    virtual Bool32 bCommitTransaction(IConnectionDesc* connection, const char16_t* name,
                                      IErrorInfo** error) = 0;
    virtual Bool32 bRollbackTransaction(IConnectionDesc* connection, const char16_t* name,
                                        IErrorInfo** error) = 0;

    // 19: runs LOCK TABLE. `table` is a name, which a lock mode may follow.
    virtual Bool32 bLockTable(IConnectionDesc* connection, const char16_t* table, IErrorInfo** error) = 0;
    // 20: opens the connection and answers 0.
    virtual Bool32 bConnectionOperation(IConnectionDesc* connection, Word unused, IErrorInfo** error) = 0;
    // 21: the column types that the provider of a pooled connection offers, as a text. For a connection
    // that is not pooled it answers 0 and leaves `*error` alone.
    virtual Bool32 bListProviderTypes(IConnectionDesc* connection, CNatTypedValue* list,
                                      IErrorInfo** error) = 0;
    // 22: a report of what the provider can do on the table, or on its first table when the name is empty.
    virtual Bool32 bReportTableCapabilities(CNatTypedValue* report, IConnectionDesc* connection,
                                            const char16_t* table, uint32_t flags, IErrorInfo** error) = 0;
    // 23: a record for each installed provider: its description and its name.
    virtual Bool32 ListProviders(CNatTypedValue* list) = 0;
    // 24: a missing table is no failure, nor is one whose name the database cannot give a table.
    virtual Bool32 bTableExists(Bool32* exists, const char16_t* name, IConnectionDesc* connection,
                                IErrorInfo** error) = 0;
    // 25: the foreign keys from and to a table, or all of them for "*". `table`, when given, supplies the
    // name; without either the call is refused.
    virtual Bool32 bGetForeignKeys(CNatTypedValue* list, const char16_t* name, ITableDesc* table,
                                   IConnectionDesc* connection, uint32_t listFlags, IErrorInfo** error) = 0;
    // 26
    virtual Bool32 bReturnEmptyText(CNatTypedValue* text) = 0;
    // 27
    virtual Bool32 bSucceedWithoutWork() = 0;
    // 28: takes two values that no operation reads.
    virtual Bool32 StoreOptionPair(uint64_t first, uint64_t second) = 0;
    // 29: refused with error 8 and public code 7. The error names `table`, which may be null.
    virtual Bool32 bRefusedOperation(Word, Word, Word, ITableDesc* table, Word, Word, Word,
                                     IErrorInfo** error) = 0;
    // 30: a text that the context keeps for as long as it has a table open.
    virtual Bool32 bSetContextText(ITableContext* context, const char16_t* text, IErrorInfo** error) = 0;
    // 31: closes what `bOpenTable` opened under that name. An unknown one answers 1.
    virtual Bool32 bCloseTable(ITableContext* context, const char16_t* name, IConnectionDesc* connection,
                               IErrorInfo** error) = 0;
    // 32
    virtual uint32_t nReturnOne() = 0;
    // 33: takes a value that no operation reads.
    virtual Bool32 StoreOptionValue(uint64_t value) = 0;
    // 34: without a description it drops nothing, and answers 0.
    virtual Bool32 bDropTable(ITableContext* context, IConnectionDesc* connection, const char16_t* unusedName,
                              ITableDesc* table, IErrorInfo** error) = 0;
    // 35: unlike the other lists, this one goes into a host string.
    virtual Bool32 bListSchemas(CNatVmString* list, IConnectionDesc* connection, uint32_t listFlags,
                                IErrorInfo** error) = 0;
    // 36: runs `query` under `name`, or without one opens the table of that name. When there are
    // columns, `*table` receives the open table with a reference for the caller; otherwise null, and
    // `*rowCount` the rows that the statement changed. `queryModes` are `QueryModes`. `table`,
    // `browse` and `rowCount` may be null. The order of `query`, `browse` and `rowCount` is our choice.
    virtual Bool32 bOpenTable(ITable** table, ITableContext* context, const char16_t* name,
                              IConnectionDesc* connection, IQueryAnalysis* query, uint32_t queryModes,
                              IQueryBrowse* browse, int64_t* rowCount, IErrorInfo** error) = 0;
    // 37, 38: refused with error 84.
    virtual Bool32 bTransactionOperationA(IConnectionDesc* connection, Word unused, IErrorInfo** error) = 0;
    virtual Bool32 bTransactionOperationB(IConnectionDesc* connection, Word unused, IErrorInfo** error) = 0;
    // 39: when on, each context has connections of its own.
    virtual void SetContextInConnectionKey(uint8_t on) = 0;
    // 40: the deleting destructor. The runtime gives the component back through `Release`.
    virtual void Destroy(uint32_t flags) = 0;

protected:
    ~IComponent() = default;
};

}  // namespace zdoldb
