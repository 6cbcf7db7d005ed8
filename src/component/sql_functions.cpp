/*
 * Carries out the runtime's SQL calls on connections and results that it names by number. A
 * connect adds a connection to the component's pool, an execute keeps a result with columns in
 * `m_results`, and later calls look the number up again. The calls run in the `PublicCall` frame,
 * under the module lock, which the small wrappers here combine with the lookup. The wrappers
 * differ in one visible way: whether an unknown number replaces `*error`.
 */
#include "component/sql_functions.h"

#include "component/component.h"
#include "component/listing/information_schema.h"
#include "component/listing/list_text.h"
#include "component/public_call.h"
#include "component/run_sql.h"

namespace zdoldb {
namespace {

// Start, commit and rollback pass the same name, so they speak of the same nested transaction.
constexpr TextView kTransactionName = u"SQLTransaction";

// Makes the pool key of each connect unique.
int32_t gnConnectSequence = 0;

// The use is empty for an unknown number or without a component, so callers test `get()` before
// they go on.
ConnectionUse piGetConnectionByNumber(uint32_t number) {
    return ConnectionUse(gpComponent ? gpComponent->Connections().pFindConnectionByNumber(number) : nullptr);
}

ConnectionUse piNewUniqueConnection(IConnectionDesc& description) {
    CNatString key = gpComponent->BuildConnectionKey(description);
    // The first connect appends ";SQLConnecte1", the next ";SQLConnecte2". Two connects with one
    // description thus get separate connections, and neither sees the other's transaction.
    return gpComponent->pAddConnection(key.AppendFormat(u";SQLConnecte%d", ++gnConnectSequence), description);
}

// Runs `operation(connection, error)` as a public call that also needs what `more` names. An unknown
// number fails without a reason.
Bool32 OnConnection(uint32_t number, const Needs& more, IErrorInfo** error, auto operation) {
    return PublicCall(error, more, [&](CNatErrorInfo* e) {
        const ConnectionUse connection = piGetConnectionByNumber(number);
        return connection.get() && operation(*connection, e);
    });
}

// The same, but an unknown number leaves `*error` alone.
Bool32 OnKnownConnection(uint32_t number, const Needs& more, IErrorInfo** error, auto operation) {
    // Held over both lookups, so the number cannot disappear between the test and the call.
    // `OnConnection` takes the lock again, which the same thread may do.
    const ModuleLock lock;
    return piGetConnectionByNumber(number).get() && OnConnection(number, more, error, operation);
}

bool bCheckInTransaction(CNatConnection& connection, TextView table, Site site, CNatErrorInfo* error) {
    // The transaction is tested first, so a call without one does not open the connection. `table`
    // serves only the error and may be empty.
    if (connection.bInTransaction()) return connection.bOpen(error);
    return Failure(Err::NoTransaction).On(table).At(Unit::SqlFunctions, site).In(&connection).bReport(error);
}

bool bListColumnsOnConnection(CNatTypedValue& list, CNatConnection& connection, TextView table,
                              CNatErrorInfo* error) {
    const Ref<CNatTableDesc> description = gpComponent->piOpenTableDesc(table, connection, error);
    if (!description) {
        list.SetNull();
        return false;
    }
    CNatString names;
    for (const auto& item : description->Items()) {
        // The list ends at the first composite key, and whatever follows it is left out. Items ID,
        // NAME and then a composite key give the two names with one separator between them.
        if (item->bIsCompositeKey()) break;
        names.AppendSeparated(kRecordSeparator, item->pszGetName());
    }
    list.SetText(names);
    return true;
}

// The runtime counts columns from 1.
int64_t nColumnIndex(int32_t column) { return int64_t{column} - 1; }

}  // namespace

uint32_t CNatSqlFunctions::AddRef() {
    const ModuleLock lock;
    return AddRefOutside();
}

uint32_t CNatSqlFunctions::Release() {
    const ModuleLock lock;
    // This may delete the object. The lock is a global, so giving it back afterwards touches no
    // member.
    return ReleaseOutside();
}

// Deletes the object whatever its count, and its open results are let go with `m_results`.
void CNatSqlFunctions::Destroy(uint32_t) {
    const ModuleLock lock;
    delete this;
}

Bool32 CNatSqlFunctions::OnResult(uint32_t number, const Needs& more, IErrorInfo** error, auto operation) {
    return PublicCall(error, more, [&](CNatErrorInfo* e) {
        // A plain pointer, good for as long as the entry stays in the map; the lock keeps other
        // calls from removing it meanwhile.
        CNatSqlResult* result = m_results.pFind(number);
        return result && operation(*result, e);
    });
}

// ---- Connections ----

Bool32 CNatSqlFunctions::nConnect(uint32_t* connection, IConnectionDesc* description, IErrorInfo** error) {
    // Both pointers are checked before the body runs, so it may use them at once. The number is
    // set to 0 first, and a failed open therefore leaves 0 there.
    return PublicCall(error, Needs(connection, description), [&](CNatErrorInfo* e) {
        *connection = 0;
        const ConnectionUse made = piNewUniqueConnection(*description);
        if (!gpComponent->Connections().bOpenPooledConnection(*made, e)) return false;
        *connection = made->nGetNumber();
        return true;
    });
}

// Answers true for an unknown number as well. The connection is only marked closed, because
// results may still be using it.
Bool32 CNatSqlFunctions::bDisconnect(uint32_t connection) {
    OnConnection(connection, Needs(), nullptr, [](CNatConnection& c, CNatErrorInfo*) {
        gpComponent->Connections().MarkConnectionClosed(c);
        return true;
    });
    return true;
}

Bool32 CNatSqlFunctions::StoreOptionPair(uint64_t first, uint64_t second) {
    return PublicCall(nullptr, [&](CNatErrorInfo*) { return gpComponent->StoreOptionPair(first, second); });
}

// ---- Lists and descriptions ----

bool CNatSqlFunctions::bListTablesOnConnection(CNatTypedValue& list, CNatConnection& connection,
                                               TextView condition, ListFlags flags, CNatErrorInfo* error) {
    return bListTablesWithSchema(list, connection, condition, flags, error);
}

bool CNatSqlFunctions::bListProviderTypes(CNatTypedValue& list, CNatConnection&, CNatErrorInfo*) {
    list.SetText({});
    return true;
}

Bool32 CNatSqlFunctions::bListTables(CNatTypedValue* list, uint32_t connection, const char16_t* condition,
                                     uint32_t listFlags, IErrorInfo** error) {
    // An unknown number answers false and leaves both `*list` and `*error` as they were.
    return OnKnownConnection(connection, Needs(list), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        return bListTablesOnConnection(*list, c, TextOf(condition), ListFlags(listFlags), e);
    });
}

Bool32 CNatSqlFunctions::bListColumns(CNatTypedValue* list, uint32_t connection, const char16_t* table, Word,
                                      IErrorInfo** error) {
    // Unlike the list of tables, an unknown number here goes through the frame and replaces
    // `*error`.
    return OnConnection(connection, Needs(list), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        return bListColumnsOnConnection(*list, c, TextOf(table), e);
    });
}

Bool32 CNatSqlFunctions::bGetProviderTypes(CNatTypedValue* list, uint32_t connection, Word,
                                           IErrorInfo** error) {
    return OnKnownConnection(connection, Needs(list), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        return bListProviderTypes(*list, c, e);
    });
}

ITableDesc* CNatSqlFunctions::piDescribeTable(uint32_t connection, const char16_t* table, Word,
                                              IErrorInfo** error) {
    // Declared before the connection's use, so that the use also ends under the lock.
    const ModuleLock lock;
    const ConnectionUse c = piGetConnectionByNumber(connection);
    // Tested outside the frame, so an unknown number gives null without touching `*error`.
    if (!c.get()) return nullptr;
    return PublicHandOut<ITableDesc>(
        error, Needs(), [&](CNatErrorInfo* e) { return gpComponent->piOpenTableDesc(TextOf(table), *c, e); });
}

ITableDesc* CNatSqlFunctions::piDescribeResult(Word, uint32_t result, Word, IErrorInfo** error) {
    return PublicHandOut<ITableDesc>(error, Needs(), [&](CNatErrorInfo* e) -> Ref<CNatTableDesc> {
        CNatSqlResult* rows = m_results.pFind(result);
        // Inside the frame, so here an unknown number does replace `*error`.
        if (!rows) return nullptr;
        const Ref<CNatTableDesc> description = gpComponent->piCreateTableDesc(rows->Connection());
        // A description that could not be opened is dropped here and never reaches the runtime.
        return description->bOpenFromResult(*rows, e) ? description : nullptr;
    });
}

// ---- Results ----

Bool32 CNatSqlFunctions::nExecute(uint32_t* result, uint32_t connection, const char16_t* sql,
                                  const HostParameterList* parameters, uint32_t, IErrorInfo** error) {
    return PublicCall(error, Needs(result, ListWithoutHoles{parameters}), [&](CNatErrorInfo* e) {
        *result = 0;
        // Declared before `rows`, so the local handle on the result goes first, while the
        // connection is still held.
        const ConnectionUse c = piGetConnectionByNumber(connection);
        const Ref<CNatSqlResult> rows = c.get() ? piRunSqlText(*c, TextOf(sql), parameters, e) : nullptr;
        // Only a result with columns is kept. An INSERT without any succeeds with `*result` at 0,
        // and its result is released on return.
        if (rows && rows->nGetColumnCount() > 0) {
            m_results.Set(rows->nGetNumber(), rows);
            *result = rows->nGetNumber();
        }
        return bool(rows);
    });
}

Bool32 CNatSqlFunctions::bFreeResult(Word, uint32_t result) {
    OnResult(result, Needs(), nullptr, [&](CNatSqlResult& rows, CNatErrorInfo*) {
        // The result may be the last user of a connection that was disconnected.
        const ConnectionUse connection(&rows.Connection());
        // `rows` may be gone after this line. The use of the connection ends later, as the block
        // is left.
        return m_results.bRemove(result);
    });
    return true;
}

Bool32 CNatSqlFunctions::nGetColumnCount(uint32_t* count, Word, uint32_t result) {
    return PublicCall(nullptr, Needs(count), [&](CNatErrorInfo*) {
        // An unknown result counts as 0 columns and the call still succeeds, unlike the calls that
        // go through `OnResult`.
        const CNatSqlResult* rows = m_results.pFind(result);
        *count = rows ? rows->nGetColumnCount() : 0;
        return true;
    });
}

Bool32 CNatSqlFunctions::bGetColumnText(CNatTypedValue* name, Word, uint32_t result, int32_t column, Word,
                                        IErrorInfo** error) {
    return OnResult(result, Needs(name), error, [&](CNatSqlResult& rows, CNatErrorInfo* e) {
        return rows.bGetColumnText(*name, nColumnIndex(column), e);
    });
}

Bool32 CNatSqlFunctions::bFetchNext(Word, uint32_t result, uint32_t, IErrorInfo** error) {
    const ModuleLock lock;
    CNatSqlResult* rows = m_results.pFind(result);
    // False has several causes. A failed move replaces `*error`, while the end of the rows and an
    // unknown result leave it alone. The lock taken above keeps `rows` valid from the move to the
    // last test.
    return rows && PublicCall(error, [&](CNatErrorInfo* e) { return rows->bMoveNext(e); }) && rows->bHasRow();
}

Bool32 CNatSqlFunctions::bGetRowText(CNatTypedValue* text, Word, uint32_t result, const char16_t* separator,
                                     int32_t limit, uint32_t, IErrorInfo** error) {
    return OnResult(result, Needs(text), error, [&](CNatSqlResult& rows, CNatErrorInfo* e) {
        return rows.bGetRowText(*text, TextOf(separator), limit, e);
    });
}

Bool32 CNatSqlFunctions::bGetColumnValueText(CNatTypedValue* value, Word, uint32_t result, int32_t column,
                                             uint32_t, IErrorInfo** error) {
    return OnResult(result, Needs(value), error, [&](CNatSqlResult& rows, CNatErrorInfo* e) {
        return rows.bGetColumnValueText(*value, nColumnIndex(column), e);
    });
}

Bool32 CNatSqlFunctions::bGetColumnValueBytes(CNatTypedValue* value, Word, uint32_t result, int32_t column,
                                              uint32_t, IErrorInfo** error) {
    return OnResult(result, Needs(value), error, [&](CNatSqlResult& rows, CNatErrorInfo* e) {
        return rows.bGetColumnValueBytes(*value, nColumnIndex(column), e);
    });
}

// ---- Transactions and locks ----

Bool32 CNatSqlFunctions::bStartTransaction(Word, uint32_t connection, Word, IErrorInfo** error) {
    // An unknown connection replaces `*error` in the three transaction calls, but not in the two
    // lock calls below.
    return OnConnection(connection, Needs(), error, [](CNatConnection& c, CNatErrorInfo* e) {
        return c.bStartNestedTransaction(kTransactionName, e);
    });
}

Bool32 CNatSqlFunctions::bCommitTransaction(uint32_t connection, Word, Word, IErrorInfo** error) {
    return OnConnection(connection, Needs(), error, [](CNatConnection& c, CNatErrorInfo* e) {
        return c.bCommitNestedTransaction(kTransactionName, e);
    });
}

Bool32 CNatSqlFunctions::bRollbackTransaction(uint32_t connection, Word, Word, IErrorInfo** error) {
    return OnConnection(connection, Needs(), error, [](CNatConnection& c, CNatErrorInfo* e) {
        return c.bRollbackNestedTransaction(kTransactionName, e);
    });
}

Bool32 CNatSqlFunctions::bLockTableInTransaction(uint32_t connection, const char16_t* table, uint32_t,
                                                 IErrorInfo** error) {
    return OnKnownConnection(connection, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // The table is locked only after the transaction check has passed and the connection is
        // open. The site number tells this refusal from that of the select for update.
        return bCheckInTransaction(c, TextOf(table), Site{3}, e) && c.bLockTable(TextOf(table), e);
    });
}

Bool32 CNatSqlFunctions::bSelectForUpdateInTransaction(uint32_t connection, const char16_t* sql, uint32_t,
                                                       IErrorInfo** error) {
    return OnKnownConnection(connection, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // No table is known here, only the text, so the error names none.
        return bCheckInTransaction(c, {}, Site{2}, e) && c.bSelectForUpdate(TextOf(sql), e);
    });
}

}  // namespace zdoldb
