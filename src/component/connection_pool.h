// The connections of a component, by their keys.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/ref.h"
#include "sql/connection.h"

namespace zdoldb {

// A connection stays in the pool while the runtime holds it open, while anything of the library
// uses it, and during a transaction. Every answer is borrowed: keep it in a `ConnectionUse`, whose end
// brings the connection to `ReleaseConnection`.
class ConnectionPool {
public:
    // Null when there is none.
    CNatConnection* pLookupConnection(TextView key) const;
    CNatConnection* pFindConnectionByNumber(uint32_t number) const;

    CNatConnection* pAddConnection(Ref<CNatConnection> connection);

    // The runtime's open. A connection that does not open leaves the pool.
    bool bOpenPooledConnection(CNatConnection& connection, CNatErrorInfo* error);

    // The runtime's close. One that balances no open is ignored.
    void MarkConnectionClosed(CNatConnection& connection);

    // Closes and unpools the connection when `last` is its only user and nothing else keeps it.
    void ReleaseConnection(const Ref<CNatConnection>& last) noexcept;

    void Clear() { m_entries.Clear(); }

private:
    struct Entry {
        Ref<CNatConnection> connection;
        uint32_t opens = 0;
    };

    bool bRemove(const CNatConnection& connection) noexcept;

    CNatHashMap<CNatString, Entry, NoCaseHash, NoCaseEqual> m_entries;
};

}  // namespace zdoldb
