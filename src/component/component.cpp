/*
 * Keeps the living components in a chain from newest to oldest, and turns connection and table
 * descriptions into pooled objects. Handing a component out puts it at the head, where the global
 * pointers make it the factory for the lower layers; releasing its last reference empties its
 * pools, unlinks it and deletes it. Lookups go by a key built from the description. A missing
 * connection is made and pooled at once, while a new table object stays outside the pool until its
 * caller adds it.
 */
#include "component/component.h"

#include "component/listing/foreign_keys.h"
#include "component/module.h"
#include "component/pool_keys.h"

namespace zdoldb {

// ---- Life cycle ----

IComponent* CNatComponent::piHandOut() {
    const ModuleLock lock;
    // The old head must be saved before SetModuleComponent overwrites gpComponent, or the older
    // components would drop out of the chain.
    m_older = gpComponent;
    SetModuleComponent(this);
    AddRef();
    return this;
}

void CNatComponent::SetModuleComponent(CNatComponent* component) {
    gpComponent = component;
    gpValueFactory = component;
    gpSqlFactory = component;
    gpEngineFactory = component;
}

uint32_t CNatComponent::AddRef() {
    const ModuleLock lock;
    return ++m_references;
}

uint32_t CNatComponent::Release() {
    const ModuleLock lock;
    if (--m_references > 0) return m_references;
    // Destroy takes the module lock again while this call holds it, so the lock has to be
    // re-entrant. The object is gone afterwards, hence the literal 0 instead of m_references.
    Destroy({});
    return 0;
}

void CNatComponent::Destroy(uint32_t) {
    const ModuleLock lock;
    ClearPools();

    // `link` ends as the pointer that leads to this component, so it must be in the chain. With C,
    // B, A from newest to oldest, removing B sets C's m_older to A, and gpComponent stays C.
    CNatComponent** link = &gpComponent;
    while (*link != this) link = &(*link)->m_older;
    *link = m_older;
    SetModuleComponent(gpComponent);
    delete this;
}

// The users of the connections go first.
void CNatComponent::ClearPools() {
    m_contexts.Clear();
    while (!m_tables.empty()) m_tables.begin()->second->LeavePool();
    m_connections.Clear();
    m_sqlFunctions = nullptr;
}

CNatSqlFunctions& CNatComponent::SqlFunctions() {
    if (!m_sqlFunctions) m_sqlFunctions = piCreateSqlFunctions();
    return *m_sqlFunctions;
}

// ---- Connections ----

CNatString CNatComponent::BuildConnectionKey(const IConnectionDesc& description) const {
    // With the flag off, descriptions from contexts 5 and 9 both pass 0, so the context does not
    // tell their keys apart; with it on, they pass 5 and 9.
    constexpr uint32_t kAnyContext = 0;
    return zdoldb::BuildConnectionKey(
        description, m_contextInConnectionKey ? description.pGetIdentity()->context : kAnyContext);
}

ConnectionUse CNatComponent::piFindConnection(const IConnectionDesc& description) const {
    return ConnectionUse(m_connections.pLookupConnection(BuildConnectionKey(description)));
}

ConnectionUse CNatComponent::piGetConnection(IConnectionDesc& description) {
    const CNatString key = BuildConnectionKey(description);
    if (CNatConnection* pooled = m_connections.pLookupConnection(key)) return ConnectionUse(pooled);
    return pAddConnection(key, description);
}

ConnectionUse CNatComponent::pAddConnection(TextView key, IConnectionDesc& description) {
    return ConnectionUse(m_connections.pAddConnection(piCreateConnection(key, description)));
}

// The connection may be in the pool of an older component.
void CNatComponent::ReleaseConnection(Ref<CNatConnection>& connection) noexcept {
    const ModuleLock lock;
    for (CNatComponent* component = gpComponent; component && connection; component = component->m_older) {
        component->m_connections.ReleaseConnection(connection);
    }
    // Covers a connection that no pool took: the caller's reference is null on return in every
    // case.
    connection = nullptr;
}

// ---- Tables ----

Ref<CNatTableObject> CNatComponent::piLookUpOrMake(CNatString key, ITableDesc* table) const {
    if (CNatTableObject* pooled = m_tables.pFind(key)) return pooled;
    return MakeRef<CNatTableObject>(std::move(key), table);
}

Ref<CNatTableObject> CNatComponent::piGetTableObject(ITableDesc& table,
                                                     const IConnectionDesc& connection) const {
    return piLookUpOrMake(BuildTableKey(TextOf(table.pszGetName()), connection), &table);
}

Ref<CNatTableObject> CNatComponent::piGetContextTableObject(const ITableContext& context, TextView name,
                                                            const IConnectionDesc& connection) const {
    return piLookUpOrMake(
        BuildContextTableKey(context.nContextNumber(), name, BuildConnectionKey(connection)), nullptr);
}

Ref<CNatTableDesc> CNatComponent::piOpenTableDesc(TextView name, CNatConnection& connection,
                                                  CNatErrorInfo* error) {
    const Ref<CNatTableDesc> description = piCreateTableDesc(connection);
    return description->bOpenByName(name, Describe::ColumnsAndKeys, error) ? description : nullptr;
}

bool CNatComponent::bListForeignKeys(CNatTypedValue& list, CNatConnection& connection, TextView name,
                                     ITableDesc* table, ListFlags flags, CNatErrorInfo* error) {
    return bListForeignKeysOnConnection(list, connection, name, table, flags, error);
}

}  // namespace zdoldb
