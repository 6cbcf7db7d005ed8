// The SQL functions: connections and results that the runtime knows by number.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/host_object.h"
#include "sql/sql_result.h"
#include "zdoldb/listings.h"
#include "zdoldb/sql_functions.h"

namespace zdoldb {

class Needs;

// Keeps the open results. Its connections are in the pool of the module's component.
class CNatSqlFunctions : public HostObject<ISqlFunctions> {
public:
    // Here the list is read from INFORMATION_SCHEMA. `condition` is added to the query's WHERE.
    virtual bool bListTablesOnConnection(CNatTypedValue& list, CNatConnection& connection, TextView condition,
                                         ListFlags flags, CNatErrorInfo* error);

    // ---- ISqlFunctions ----

    uint32_t AddRef() final;
    uint32_t Release() final;
    Bool32 nConnect(uint32_t* connection, IConnectionDesc* description, IErrorInfo** error) final;
    Bool32 bDisconnect(uint32_t connection) final;
    Bool32 bListTables(CNatTypedValue* list, uint32_t connection, const char16_t* condition,
                       uint32_t listFlags, IErrorInfo** error) final;
    Bool32 bListColumns(CNatTypedValue* list, uint32_t connection, const char16_t* table, Word unused,
                        IErrorInfo** error) final;
    ITableDesc* piDescribeResult(Word unused, uint32_t result, Word alsoUnused, IErrorInfo** error) final;
    ITableDesc* piDescribeTable(uint32_t connection, const char16_t* table, Word unused,
                                IErrorInfo** error) final;
    Bool32 bGetProviderTypes(CNatTypedValue* list, uint32_t connection, Word unused,
                             IErrorInfo** error) final;
    Bool32 nExecute(uint32_t* result, uint32_t connection, const char16_t* sql,
                    const HostParameterList* parameters, uint32_t unused, IErrorInfo** error) final;
    Bool32 bFreeResult(Word unused, uint32_t result) final;
    Bool32 nGetColumnCount(uint32_t* count, Word unused, uint32_t result) final;
    Bool32 bGetColumnText(CNatTypedValue* name, Word unused, uint32_t result, int32_t column, Word alsoUnused,
                          IErrorInfo** error) final;
    Bool32 bFetchNext(Word unused, uint32_t result, uint32_t alsoUnused, IErrorInfo** error) final;
    Bool32 bGetRowText(CNatTypedValue* text, Word unused, uint32_t result, const char16_t* separator,
                       int32_t limit, uint32_t alsoUnused, IErrorInfo** error) final;
    Bool32 bGetColumnValueText(CNatTypedValue* value, Word unused, uint32_t result, int32_t column,
                               uint32_t alsoUnused, IErrorInfo** error) final;
    Bool32 bGetColumnValueBytes(CNatTypedValue* value, Word unused, uint32_t result, int32_t column,
                                uint32_t alsoUnused, IErrorInfo** error) final;
    Bool32 bStartTransaction(Word unused, uint32_t connection, Word alsoUnused, IErrorInfo** error) final;
    Bool32 bCommitTransaction(uint32_t connection, Word unused, Word alsoUnused, IErrorInfo** error) final;
    Bool32 bRollbackTransaction(uint32_t connection, Word unused, Word alsoUnused, IErrorInfo** error) final;
    Bool32 bLockTableInTransaction(uint32_t connection, const char16_t* table, uint32_t unused,
                                   IErrorInfo** error) final;
    Bool32 bSelectForUpdateInTransaction(uint32_t connection, const char16_t* sql, uint32_t unused,
                                         IErrorInfo** error) final;
    Bool32 StoreOptionPair(uint64_t first, uint64_t second) final;
    void Destroy(uint32_t flags) final;

protected:
    // The column types that the connection's provider offers. Here there are none.
    virtual bool bListProviderTypes(CNatTypedValue& list, CNatConnection& connection, CNatErrorInfo* error);

private:
    // Runs `operation(result, error)` as a public call that also needs what `more` names. An unknown
    // number fails without a reason.
    Bool32 OnResult(uint32_t number, const Needs& more, IErrorInfo** error, auto operation);

    CNatIdObjectMap<CNatSqlResult> m_results;
};

}  // namespace zdoldb
