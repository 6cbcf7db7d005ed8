/*
 * Implements the ADO connection on a shared Session: `m_session` is null while closed, and calls
 * that need it go through pSession, which fails then. Failures thrown inside Guard or Answer come
 * back as an HRESULT. Mode and timeouts are merely stored and take effect at the next Open.
 */
#include "platform/ado_on_odbc/objects/connection.h"

namespace zdoldb::odbc {

// Closes the session itself, even if others still hold the shared pointer.
OdbcConnection::~OdbcConnection() {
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
    return Guard(&m_log, [&] {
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
    login.isReadOnly = login.isReadOnly || m_mode == adModeRead;
    // Assigned once the Session is made, so an Open that fails leaves the connection closed and
    // can be repeated.
    m_session = std::make_shared<Session>(login);
}

HRESULT OdbcConnection::Open(BSTR connectionString, BSTR, BSTR, LONG) {
    return Guard(&m_log, [&] { Connect(Login::Parse(BstrText(connectionString))); });
}

HRESULT OdbcConnection::Close() {
    return Guard(&m_log, [&] {
        // Comes before the reset: if it fails, the session stays and the connection still counts
        // as open.
        pSession()->Close();
        m_session.reset();
    });
}

HRESULT OdbcConnection::BeginTrans(LONG* level) {
    return Answer(&m_log, level, [&] { return pSession()->nBeginTransaction(); });
}

HRESULT OdbcConnection::CommitTrans() {
    return Guard(&m_log, [&] { pSession()->CommitTransaction(); });
}

HRESULT OdbcConnection::RollbackTrans() {
    return Guard(&m_log, [&] { pSession()->RollbackTransaction(); });
}

}  // namespace zdoldb::odbc
