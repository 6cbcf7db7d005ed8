/*
 * Opens, configures and closes a connection, and forwards transactions to its Session. Whether
 * m_session is set is the open state: Connect sets it, Close clears it, and pSession fails without
 * it. Mode and timeouts are kept here and go into the login when connecting.
 */
#include "ado_on_odbc/objects/connection.h"

#include "ado_on_odbc/objects/collection.h"
#include "ado_on_odbc/odbc/api.h"

namespace zdoldb::odbc {
namespace {

// ODBC's answer to where NULL sorts, and OLE DB's.
constexpr std::pair<SQLUSMALLINT, LONG> kNullCollations[] = {
    {SQL_NC_HIGH, DBPROPVAL_NC_HIGH},
    {SQL_NC_LOW, DBPROPVAL_NC_LOW},
    {SQL_NC_START, DBPROPVAL_NC_START},
    {SQL_NC_END, DBPROPVAL_NC_END},
};

std::vector<NamedValue> ReadProviderProperties(const Link& link) {
    std::vector<NamedValue> properties;
    const std::optional<uint16_t> collation = link.nInfoNumber16(SQL_NULL_COLLATION);
    // If the driver gives no answer, the empty optional equals no entry of the table. The list
    // then stays empty, and a lookup of the property fails as not found.
    for (const auto& [odbc, oledb] : kNullCollations) {
        if (collation == odbc) properties.push_back({"NULL Collation Order", Variant::Int32(oledb)});
    }
    return properties;
}

}  // namespace

OdbcConnection::~OdbcConnection() {
    // The session is shared, so dropping this pointer alone would not end it while another holder
    // remains.
    if (m_session) m_session->Close();
}

const std::shared_ptr<Session>& OdbcConnection::pSession() const {
    if (!m_session) Fail(adErrObjectClosed, "The connection is closed.");
    return m_session;
}

HRESULT OdbcConnection::put_Mode(ConnectModeEnum mode) {
    m_mode = mode;
    return S_OK;
}

HRESULT OdbcConnection::SetTimeout(LONG& timeout, LONG seconds) {
    // `timeout` is a field of m_timeouts. A refused value leaves it as it was, and zero is
    // accepted.
    return CatchAsHResult(&m_log, [&] {
        if (seconds < 0) Fail(adErrInvalidArgument, "A timeout cannot be negative.");
        timeout = seconds;
    });
}

HRESULT OdbcConnection::put_ConnectionTimeout(LONG seconds) {
    return SetTimeout(m_timeouts.connect, seconds);
}
HRESULT OdbcConnection::put_CommandTimeout(LONG seconds) { return SetTimeout(m_timeouts.command, seconds); }

void OdbcConnection::Connect(Login login) {
    if (m_session) Fail(adErrObjectOpen, "The connection is open already.");
    login.timeouts = m_timeouts;
    // Either source can make the session read-only, and neither can lift what the other asked for.
    login.isReadOnly = login.isReadOnly || m_mode == adModeRead;
    // Assigned only once the Session is constructed, so a failed attempt leaves the connection
    // closed and Open can be called again.
    m_session = std::make_shared<Session>(login);
}

HRESULT OdbcConnection::Open(BSTR connectionString, BSTR, BSTR, LONG) {
    return CatchAsHResult(&m_log, [&] { Connect(Login::Parse(BstrText(connectionString))); });
}

HRESULT OdbcConnection::Close() {
    return CatchAsHResult(&m_log, [&] {
        // A second Close fails in pSession with adErrObjectClosed.
        pSession()->Close();
        m_session.reset();
    });
}

HRESULT OdbcConnection::BeginTrans(LONG* level) {
    return Answer(&m_log, level, [&] { return pSession()->nBeginTransaction(); });
}

HRESULT OdbcConnection::CommitTrans() {
    return CatchAsHResult(&m_log, [&] { pSession()->CommitTransaction(); });
}

HRESULT OdbcConnection::get_Properties(ado::Properties** properties) {
    return Answer(&m_log, properties, [&] {
        return piReadOnlyProperties(this, ReadProviderProperties(pSession()->driver().link()));
    });
}

HRESULT OdbcConnection::RollbackTrans() {
    return CatchAsHResult(&m_log, [&] { pSession()->RollbackTransaction(); });
}

}  // namespace zdoldb::odbc
