// The root of all that the library keeps between calls.
#pragma once

#include <cstdint>

#include "component/connection_pool.h"
#include "component/context_registry.h"
#include "component/sql_functions.h"
#include "component/table_object.h"
#include "engine/factory.h"
#include "sql/factory.h"
#include "values/factory.h"
#include "zdoldb/component.h"
#include "zdoldb/listings.h"

namespace zdoldb {

class CNatComponent;

// The newest component that is still alive, or null. Tables, SQL functions and the factories of the
// lower layers all work through this one.
inline CNatComponent* gpComponent = nullptr;

// Owns the pools, the contexts' data files and the SQL functions. The provider's subclass supplies the
// factories. Whatever is no operation of the interface needs the module lock held.
class CNatComponent : public HostInterfaceHeader<IComponent>,
                      public IValueFactory,
                      public ISqlFactory,
                      public IEngineFactory {
public:
    // Makes this the module's component, and answers it with a reference for the runtime.
    IComponent* piHandOut();

    ConnectionPool& Connections() { return m_connections; }
    Contexts& Registry() { return m_contexts; }

    CNatString BuildConnectionKey(const IConnectionDesc& description) const;

    // The pooled connection of a description. The first makes it when it is missing; the second
    // always does, under the key it is given.
    ConnectionUse piGetConnection(IConnectionDesc& description);
    ConnectionUse pAddConnection(TextView key, IConnectionDesc& description);
    void ReleaseConnection(Ref<CNatConnection>& connection) noexcept final;

    // Null on failure.
    Ref<CNatTableDesc> piOpenTableDesc(TextView name, CNatConnection& connection, CNatErrorInfo* error);

    // Whether the runtime's SQL module has passed the handshake.
    bool bSqlModuleChecked() const { return m_sqlModuleChecked; }
    void SetSqlModuleChecked() { m_sqlModuleChecked = true; }

    // ---- IComponent (component_operations.cpp) ----

    uint32_t AddRef() final;
    uint32_t Release() final;
    IHostInterface* piGetSubInterface(SubInterface number) final;
    Bool32 bOpenConnection(IConnectionDesc* connection, IErrorInfo** error) final;
    Bool32 bCloseConnection(IConnectionDesc* connection) final;
    Bool32 bRefuseWithEmptyError(Word, Word, Word, Word, IErrorInfo** error) final;
    Bool32 bSetSharedOptionAll(ITableContext* context, uint32_t value, IErrorInfo** error) final;
    ITable* bGetTableObject(IConnectionDesc* connection, ITableDesc* table, IErrorInfo** error) final;
    Bool32 bListTables(CNatTypedValue* list, IConnectionDesc* connection, uint32_t listFlags,
                       IErrorInfo** error) final;
    ITableDesc* piDescribeTable(const char16_t* name, IConnectionDesc* connection, IErrorInfo** error) final;
    Bool32 bCloseContext(ITableContext* context) final;
    Bool32 bStartTransaction(IConnectionDesc* connection, const char16_t* name, IErrorInfo** error) final;
    Bool32 bCommitTransaction(IConnectionDesc* connection, const char16_t* name, IErrorInfo** error) final;
    Bool32 bRollbackTransaction(IConnectionDesc* connection, const char16_t* name, IErrorInfo** error) final;
    Bool32 bLockTable(IConnectionDesc* connection, const char16_t* table, IErrorInfo** error) final;
    Bool32 bConnectionOperation(IConnectionDesc* connection, Word unused, IErrorInfo** error) final;
    Bool32 bListProviderTypes(IConnectionDesc* connection, CNatTypedValue* list, IErrorInfo** error) final;
    Bool32 bReportTableCapabilities(CNatTypedValue* report, IConnectionDesc* connection,
                                    const char16_t* table, uint32_t flags, IErrorInfo** error) final;
    Bool32 ListProviders(CNatTypedValue* list) final;
    Bool32 bTableExists(Bool32* exists, const char16_t* name, IConnectionDesc* connection,
                        IErrorInfo** error) final;
    Bool32 bGetForeignKeys(CNatTypedValue* list, const char16_t* name, ITableDesc* table,
                           IConnectionDesc* connection, uint32_t listFlags, IErrorInfo** error) final;
    Bool32 bReturnEmptyText(CNatTypedValue* text) final;
    Bool32 bSucceedWithoutWork() final;
    Bool32 StoreOptionPair(uint64_t first, uint64_t second) final;
    Bool32 bRefusedOperation(Word, Word, Word, ITableDesc* table, Word, Word, Word, IErrorInfo** error) final;
    Bool32 bSetContextText(ITableContext* context, const char16_t* text, IErrorInfo** error) final;
    Bool32 bCloseTable(ITableContext* context, const char16_t* name, IConnectionDesc* connection,
                       IErrorInfo** error) final;
    uint32_t nReturnOne() final;
    Bool32 StoreOptionValue(uint64_t value) final;
    Bool32 bDropTable(ITableContext* context, IConnectionDesc* connection, const char16_t* unusedName,
                      ITableDesc* table, IErrorInfo** error) final;
    Bool32 bListSchemas(CNatVmString* list, IConnectionDesc* connection, uint32_t listFlags,
                        IErrorInfo** error) final;
    Bool32 bOpenTable(ITable** table, ITableContext* context, const char16_t* name,
                      IConnectionDesc* connection, IQueryAnalysis* query, uint32_t queryModes,
                      IQueryBrowse* browse, int64_t* rowCount, IErrorInfo** error) final;
    Bool32 bTransactionOperationA(IConnectionDesc* connection, Word unused, IErrorInfo** error) final;
    Bool32 bTransactionOperationB(IConnectionDesc* connection, Word unused, IErrorInfo** error) final;
    void SetContextInConnectionKey(uint8_t on) final;
    void Destroy(uint32_t flags) final;

protected:
    CNatComponent() = default;
    virtual ~CNatComponent() = default;

    // ---- What the provider supplies ----

    virtual Ref<CNatConnection> piCreateConnection(TextView key, IConnectionDesc& description) = 0;
    virtual Ref<CNatSqlFunctions> piCreateSqlFunctions() = 0;
    virtual void ListInstalledProviders(CNatTypedValue& list) = 0;
    virtual bool bTableExistsOnConnection(bool& exists, TextView name, CNatConnection& connection,
                                          CNatErrorInfo* error) = 0;

    // `table` may be null. Here the keys are read from the table's definition.
    virtual bool bListForeignKeys(CNatTypedValue& list, CNatConnection& connection, TextView name,
                                  ITableDesc* table, ListFlags flags, CNatErrorInfo* error);

private:
    static void SetModuleComponent(CNatComponent* component);
    void ClearPools();

    CNatSqlFunctions& SqlFunctions();
    ConnectionUse piFindConnection(const IConnectionDesc& description) const;
    Ref<CNatTableObject> piGetTableObject(ITableDesc& table, const IConnectionDesc& connection) const;
    Ref<CNatTableObject> piGetContextTableObject(const ITableContext& context, TextView name,
                                                 const IConnectionDesc& connection) const;
    Ref<CNatTableObject> piLookUpOrMake(CNatString key, ITableDesc* table) const;

    // Each runs `operation(connection, error)` as a public call that also needs what `more` names: on
    // the description's connection once it is open, and on one that must be in the pool already.
    Bool32 OnOpenConnection(IConnectionDesc* description, const Needs& more, IErrorInfo** error,
                            auto operation);
    Bool32 OnPooledConnection(IConnectionDesc* description, Site site, const Needs& more, IErrorInfo** error,
                              auto operation);

    uint32_t m_references = 0;
    CNatComponent* m_older = nullptr;  // the next living component, by age
    bool m_sqlModuleChecked = false;
    bool m_contextInConnectionKey = false;

    ConnectionPool m_connections;
    CNatTableObjectPool m_tables;
    Contexts m_contexts;
    Ref<CNatSqlFunctions> m_sqlFunctions;
};

}  // namespace zdoldb
