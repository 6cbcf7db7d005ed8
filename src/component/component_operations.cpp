// The operations that the runtime calls on the component.
#include "component/component.h"
#include "component/listing/information_schema.h"
#include "component/public_call.h"

namespace zdoldb {

Bool32 CNatComponent::OnOpenConnection(IConnectionDesc* description, const Needs& more, IErrorInfo** error,
                                       auto operation) {
    return PublicCall(error, Needs(description, more), [&](CNatErrorInfo* e) {
        // Held in a local so that the use of the connection lasts until `operation` has returned.
        const ConnectionUse connection = piGetConnection(*description);
        // A failed opening skips the operation, so output that only `operation` writes stays
        // untouched, and `e` holds what bOpen reported.
        return connection->bOpen(e) && operation(*connection, e);
    });
}

Bool32 CNatComponent::OnPooledConnection(IConnectionDesc* description, Site site, const Needs& more,
                                         IErrorInfo** error, auto operation) {
    return PublicCall(error, Needs(description, more), [&](CNatErrorInfo* e) {
        // Only looks up and never makes a connection. A commit for an unknown description thus
        // fails with UnknownConnection instead of running on a fresh connection that has no
        // transaction. `site` tells the operations apart in that error.
        const ConnectionUse connection = piFindConnection(*description);
        if (connection.get()) return operation(*connection, e);
        return Failure(Err::UnknownConnection, description->pGetIdentity()->name)
            .At(Unit::Component, site)
            .bReport(e);
    });
}

IHostInterface* CNatComponent::piGetSubInterface(SubInterface number) {
    if (number != SubInterface::SqlFunctions) return nullptr;
    // Wraps the one shared object in a new reference, so repeated calls hand out the same SQL
    // functions for as long as m_sqlFunctions is kept. There is no error output here, so a caller
    // learns of a failure only from the result.
    return PublicHandOut<ISqlFunctions>(
        nullptr, Needs(), [&](CNatErrorInfo*) { return Ref<CNatSqlFunctions>(&SqlFunctions()); });
}

// ---- Connections ----

Bool32 CNatComponent::bOpenConnection(IConnectionDesc* connection, IErrorInfo** error) {
    return PublicCall(error, Needs(connection), [&](CNatErrorInfo* e) {
        // Opens through the pool, not with the connection's own bOpen as OnOpenConnection does;
        // bCloseConnection goes through the pool as well.
        return m_connections.bOpenPooledConnection(*piGetConnection(*connection), e);
    });
}

// Like a description without a pooled connection, a missing one leaves nothing to close.
Bool32 CNatComponent::bCloseConnection(IConnectionDesc* connection) {
    // The description is left out of Needs on purpose: a null one has to reach the lambda, which
    // answers true.
    return PublicCall(nullptr, [&](CNatErrorInfo*) {
        if (!connection) return true;
        const ConnectionUse pooled = piFindConnection(*connection);
        if (pooled.get()) m_connections.MarkConnectionClosed(*pooled);
        return true;
    });
}

void CNatComponent::SetContextInConnectionKey(uint8_t on) {
    const ModuleLock lock;
    // Takes effect with the next key that is built. A connection pooled under context 5 while the
    // flag was on is looked up with context 0 once it is off, so set the flag before connections
    // are pooled.
    m_contextInConnectionKey = on != 0;
}

Bool32 CNatComponent::bConnectionOperation(IConnectionDesc* connection, Word, IErrorInfo** error) {
    return OnPooledConnection(connection, Site{2}, Needs(), error, [](CNatConnection& c, CNatErrorInfo* e) {
        c.bOpen(e);
        return false;
    });
}

// ---- Transactions and locks ----

Bool32 CNatComponent::bStartTransaction(IConnectionDesc* connection, const char16_t* name,
                                        IErrorInfo** error) {
    // Starting is the one transaction operation that may make and open the connection; the others
    // need one that is in the pool already.
    return OnOpenConnection(connection, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        return c.bStartNestedTransaction(TextOf(name), e);
    });
}

Bool32 CNatComponent::bCommitTransaction(IConnectionDesc* connection, const char16_t* name,
                                         IErrorInfo** error) {
    return OnPooledConnection(connection, Site{4}, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // The commit runs before the tables are told, and its result is kept because the
        // notification comes between it and the return.
        const bool committed = c.bCommitNestedTransaction(TextOf(name), e);
        m_contexts.NotifyTablesAfterTransaction(c, TransactionEnd::Commit);
        return committed;
    });
}

Bool32 CNatComponent::bRollbackTransaction(IConnectionDesc* connection, const char16_t* name,
                                           IErrorInfo** error) {
    return OnPooledConnection(connection, Site{5}, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // The reverse of the order in bCommitTransaction: the tables hear of the rollback before
        // the connection carries it out.
        m_contexts.NotifyTablesAfterTransaction(c, TransactionEnd::Rollback);
        return c.bRollbackNestedTransaction(TextOf(name), e);
    });
}

Bool32 CNatComponent::bTransactionOperationA(IConnectionDesc* connection, Word, IErrorInfo** error) {
    return OnPooledConnection(connection, Site{12}, Needs(), error, [](CNatConnection& c, CNatErrorInfo* e) {
        return c.bTransactionOperationA(e);
    });
}

Bool32 CNatComponent::bTransactionOperationB(IConnectionDesc* connection, Word, IErrorInfo** error) {
    return OnPooledConnection(connection, Site{13}, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // Unlike operation A, this one also notifies the tables, and they see it as a commit.
        const bool done = c.bTransactionOperationB(e);
        m_contexts.NotifyTablesAfterTransaction(c, TransactionEnd::Commit);
        return done;
    });
}

Bool32 CNatComponent::bLockTable(IConnectionDesc* connection, const char16_t* table, IErrorInfo** error) {
    return OnPooledConnection(connection, Site{1}, Needs(), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        // Being in the pool does not mean being open, so the connection is opened first; the lock
        // is not tried if that fails.
        return c.bOpen(e) && c.bLockTable(TextOf(table), e);
    });
}

// ---- Tables ----

ITableDesc* CNatComponent::piDescribeTable(const char16_t* name, IConnectionDesc* connection,
                                           IErrorInfo** error) {
    return PublicHandOut<ITableDesc>(error, Needs(connection), [&](CNatErrorInfo* e) {
        const ConnectionUse c = piGetConnection(*connection);
        // The description is made anew for each call and is not pooled. A failure to open either
        // the connection or the table gives a null reference.
        return c->bOpen(e) ? piOpenTableDesc(TextOf(name), *c, e) : nullptr;
    });
}

Bool32 CNatComponent::bTableExists(Bool32* exists, const char16_t* name, IConnectionDesc* connection,
                                   IErrorInfo** error) {
    return OnOpenConnection(connection, Needs(exists), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        bool found = false;
        // `found` starts as false and is copied out even when the query fails, so `*exists` is set
        // whenever the connection could be opened. The return value tells whether the answer
        // counts.
        const bool answered = bTableExistsOnConnection(found, TextOf(name), c, e);
        *exists = found;
        return answered;
    });
}

ITable* CNatComponent::bGetTableObject(IConnectionDesc* connection, ITableDesc* table, IErrorInfo** error) {
    return PublicHandOut<ITable>(error, Needs(connection, table), [&](CNatErrorInfo*) {
        const Ref<CNatTableObject> object = piGetTableObject(*table, *connection);
        // Runs for an object that was found in the pool too, so JoinPool has to accept one that
        // has already joined. The connection is used only for the key here and is neither made nor
        // opened.
        object->JoinPool(m_tables);
        return object;
    });
}

Bool32 CNatComponent::bOpenTable(ITable** table, ITableContext* context, const char16_t* name,
                                 IConnectionDesc* connection, IQueryAnalysis* query, uint32_t queryModes,
                                 IQueryBrowse* browse, int64_t* rowCount, IErrorInfo** error) {
    // Built before the arguments are checked, so nothing here may dereference them; TextOf takes a
    // null name.
    const QueryRequest request = {TextOf(name), query, QueryModes(queryModes), browse};
    return PublicCall(error, Needs(context, connection), [&](CNatErrorInfo* e) {
        const Ref<CNatTableObject> object = piGetContextTableObject(*context, request.name, *connection);
        QueryOutcome outcome;
        const bool ran = object->bOpenTableObject(*context, *connection, request, outcome, e);
        // Three results are possible. A failed run returns false and leaves both outputs alone; a
        // run that finds no table returns true with a null `*table`; a run that finds it returns
        // true with the object. `*rowCount` is set in both successful cases.
        const bool opened = ran && outcome.found;

        // An object that did not open is closed and taken out of the pool, where an earlier call
        // may have put it. With PrepareOnly it is left as it is: a pooled one stays pooled, a new
        // one goes with the local reference. The close gets no error output, so `e` keeps the
        // report of the opening.
        if (opened) {
            object->JoinPool(m_tables);
        } else if (!request.modes.has(QueryMode::PrepareOnly)) {
            object->bCloseForContext(context, connection, nullptr);
            object->LeavePool();
        }
        // Detach passes the reference on to the caller, who has to release it.
        if (ran && table) *table = opened ? HostRef<ITable>(object.get()).Detach() : nullptr;
        if (ran && rowCount) *rowCount = outcome.rowCount;
        return ran;
    });
}

Bool32 CNatComponent::bCloseTable(ITableContext* context, const char16_t* name, IConnectionDesc* connection,
                                  IErrorInfo** error) {
    return PublicCall(error, Needs(context, connection), [&](CNatErrorInfo* e) {
        const Ref<CNatTableObject> object = piGetContextTableObject(*context, TextOf(name), *connection);
        // For a table that is not in the pool, the lookup makes a temporary object that is not
        // pooled either, so closing a table that was never opened succeeds.
        return !object->bIsPooled() || object->bCloseForContext(context, connection, e);
    });
}

// A table object that is made for the drop never enters the pool.
Bool32 CNatComponent::bDropTable(ITableContext* context, IConnectionDesc* connection, const char16_t*,
                                 ITableDesc* table, IErrorInfo** error) {
    return OnOpenConnection(connection, Needs(context), error, [&](CNatConnection&, CNatErrorInfo* e) {
        // `table` is not among the needs, so it is tested before it is dereferenced; null answers
        // false. The opened connection goes unused here because the drop takes the description.
        return table && piGetTableObject(*table, *connection)->bDropTableForContext(*context, *connection, e);
    });
}

// ---- Contexts ----

Bool32 CNatComponent::bCloseContext(ITableContext* context) {
    return PublicCall(nullptr, Needs(context),
                      [&](CNatErrorInfo*) { return m_contexts.bCloseContextDataFiles(*context); });
}

Bool32 CNatComponent::bSetContextText(ITableContext* context, const char16_t* text, IErrorInfo** error) {
    return PublicCall(error, Needs(context), [&](CNatErrorInfo*) {
        // A context without an entry is no error: nothing is stored and the answer is still true.
        if (CNatContextRegistry* entry = m_contexts.pFindContextEntry(*context)) entry->text = text;
        return true;
    });
}

Bool32 CNatComponent::bSetSharedOptionAll(ITableContext* context, uint32_t value, IErrorInfo** error) {
    return PublicCall(error, Needs(context), [&](CNatErrorInfo*) {
        // Reaches the tables pooled at this moment, whatever their connection; one that joins
        // later does not get the value. Two entries with the same table name just repeat the same
        // call.
        for (const auto& [key, table] : m_tables)
            m_contexts.SetSharedOptionForTable(*context, table->pszTableObjectName(), value);
        return true;
    });
}

// ---- Lists and reports ----

Bool32 CNatComponent::bListTables(CNatTypedValue* list, IConnectionDesc* connection, uint32_t listFlags,
                                  IErrorInfo** error) {
    return OnOpenConnection(connection, Needs(list), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        return SqlFunctions().bListTablesOnConnection(*list, c, {}, ListFlags(listFlags), e);
    });
}

Bool32 CNatComponent::bListSchemas(CNatVmString* list, IConnectionDesc* connection, uint32_t listFlags,
                                   IErrorInfo** error) {
    return OnOpenConnection(connection, Needs(list), error, [&](CNatConnection& c, CNatErrorInfo* e) {
        CNatString text;
        // The list is assigned whether or not the listing succeeded, so after a failure it holds
        // whatever text had been gathered.
        const bool listed = bListSchemasOnConnection(text, c, ListFlags(listFlags), e);
        *list = CNatVmString::FromText(text);
        return listed;
    });
}

Bool32 CNatComponent::bGetForeignKeys(CNatTypedValue* list, const char16_t* name, ITableDesc* table,
                                      IConnectionDesc* connection, uint32_t listFlags, IErrorInfo** error) {
    return OnOpenConnection(
        connection, Needs(list, OneOf{name, table}), error, [&](CNatConnection& c, CNatErrorInfo* e) {
            // Either `name` or `table` may be null, and an override has to cope with both cases.
            // The call is virtual, so a provider can replace the reading from the table's
            // definition.
            return bListForeignKeys(*list, c, TextOf(name), table, ListFlags(listFlags), e);
        });
}

// The SQL functions replace `*error` themselves, and leave it alone for a connection that is not pooled.
Bool32 CNatComponent::bListProviderTypes(IConnectionDesc* connection, CNatTypedValue* list,
                                         IErrorInfo** error) {
    // Carries the result past PublicCall, whose lambda answers true so that it does not count as a
    // failure of its own. It starts as false for the case that the arguments are refused and the
    // lambda does not run.
    Bool32 listed = false;
    PublicCall(error, Needs(connection, list), [&](CNatErrorInfo*) {
        const ConnectionUse pooled = piFindConnection(*connection);
        listed = pooled.get() && SqlFunctions().bGetProviderTypes(list, pooled->nGetNumber(), {}, error);
        return true;
    });
    return listed;
}

Bool32 CNatComponent::bReportTableCapabilities(CNatTypedValue* report, IConnectionDesc* connection,
                                               const char16_t* table, uint32_t flags, IErrorInfo** error) {
    return OnPooledConnection(
        connection, Site{3}, Needs(report), error, [&](CNatConnection& c, CNatErrorInfo* e) {
            // The connection is not opened here, unlike in bLockTable; it only has to be in the
            // pool.
            return c.bReportTableCapabilities(*report, TextOf(table), CursorOptions(flags), e);
        });
}

Bool32 CNatComponent::ListProviders(CNatTypedValue* list) {
    return PublicCall(nullptr, Needs(list), [&](CNatErrorInfo*) {
        ListInstalledProviders(*list);
        return true;
    });
}

// ---- Operations that have no work to do ----

Bool32 CNatComponent::bReturnEmptyText(CNatTypedValue* text) {
    return PublicCall(nullptr, Needs(text), [&](CNatErrorInfo*) {
        text->SetText({}, TypeCode::WideText);
        return true;
    });
}

Bool32 CNatComponent::bRefuseWithEmptyError(Word, Word, Word, Word, IErrorInfo** error) {
    // Fails without reporting anything to the error object, which is what sets it apart from
    // bRefusedOperation.
    return PublicCall(error, [](CNatErrorInfo*) { return false; });
}

Bool32 CNatComponent::bRefusedOperation(Word, Word, Word, ITableDesc* table, Word, Word, Word,
                                        IErrorInfo** error) {
    // A null table is allowed and leads to a refusal with an empty name.
    const TextView name = TextOf(table ? table->pszGetName() : nullptr);
    return PublicCall(error, [&](CNatErrorInfo* e) {
        return Failure(Err::NotSupported, name)
            .On(name)
            .At(Unit::Component, Site{7})
            .WithCode(ErrorCode::NotOffered)
            .bReport(e);
    });
}

Bool32 CNatComponent::bSucceedWithoutWork() { return true; }
uint32_t CNatComponent::nReturnOne() { return 1; }
// The values are dropped here and in StoreOptionValue; true does not mean that anything was kept.
Bool32 CNatComponent::StoreOptionPair(uint64_t, uint64_t) { return true; }
Bool32 CNatComponent::StoreOptionValue(uint64_t) { return true; }

}  // namespace zdoldb
