/*
 * Gives a held connection back through the factory, if there still is one, on destruction.
 */
#include "engine/factory.h"

#include "sql/connection.h"

namespace zdoldb {

ConnectionUse::ConnectionUse(CNatConnection* connection) : m_connection(connection) {}

ConnectionUse::~ConnectionUse() {
    if (m_connection && gpEngineFactory) gpEngineFactory->ReleaseConnection(m_connection);
}

}  // namespace zdoldb
