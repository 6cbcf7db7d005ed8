/*
 * Keeps one reference to each pooled connection together with a count of the runtime's opens. An
 * open raises the count and clears the connection's close-when-unused mark; a close lowers it and
 * sets the mark at zero. Nothing is dropped at that point: ReleaseConnection removes the entry
 * later, once the last user lets go.
 */
#include "component/connection_pool.h"

namespace zdoldb {

CNatConnection* ConnectionPool::pLookupConnection(TextView key) const {
    const Entry* entry = m_entries.pFindValueSlot(key);
    return entry ? entry->connection.get() : nullptr;
}

CNatConnection* ConnectionPool::pFindConnectionByNumber(uint32_t number) const {
    for (const auto& [key, entry] : m_entries) {
        if (entry.connection->nGetNumber() == number) return entry.connection.get();
    }
    return nullptr;
}

CNatConnection* ConnectionPool::pAddConnection(Ref<CNatConnection> connection) {
    m_entries.Set(connection->pszGetPoolKey(), Entry{connection});
    return connection.get();
}

bool ConnectionPool::bOpenPooledConnection(CNatConnection& connection, CNatErrorInfo* error) {
    if (!connection.bOpen(error)) {
        bRemove(connection);
        if (error) error->SetErrorLevel2();
        return false;
    }
    // The entry must exist here, so pAddConnection comes before the first open.
    ++m_entries.pFindValueSlot(connection.pszGetPoolKey())->opens;
    connection.SetCloseWhenUnused(false);
    return true;
}

void ConnectionPool::MarkConnectionClosed(CNatConnection& connection) {
    uint32_t& opens = m_entries.pFindValueSlot(connection.pszGetPoolKey())->opens;
    if (opens > 0) --opens;
    connection.SetCloseWhenUnused(opens == 0);
}

void ConnectionPool::ReleaseConnection(const Ref<CNatConnection>& last) noexcept {
    // The map entry holds one reference and `last` the other, so a count of 2 means no further
    // user.
    constexpr uint32_t kPoolAndLastUser = 2;

    // Its destruction closes it.
    if (last->nInsideCount() == kPoolAndLastUser && last->bCloseWhenUnused()) bRemove(*last);
}

bool ConnectionPool::bRemove(const CNatConnection& connection) noexcept {
    return m_entries.bRemoveFirstIf(
        [&](auto&, const Entry& entry) { return entry.connection == &connection; });
}

}  // namespace zdoldb
