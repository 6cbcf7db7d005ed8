// The connection, and the base of the objects that report their failures to one.
#pragma once

#include "ado_on_odbc/objects/com_object.h"
#include "ado_on_odbc/session/session.h"

namespace zdoldb::odbc {

// Each ConnectedObject with a connection holds a reference to this one, so it lives until the last
// of them is gone, even if the caller released it earlier.
class OdbcConnection final : public ComObject<ado::Connection> {
public:
    OdbcConnection() : ComObject(ado::kConnectionClass.interfaceId) {}

    HRESULT put_Mode(ConnectModeEnum mode) override;
    HRESULT put_ConnectionTimeout(LONG seconds) override;
    HRESULT put_CommandTimeout(LONG seconds) override;
    HRESULT Open(BSTR connectionString, BSTR user, BSTR password, LONG options) override;
    HRESULT Close() override;
    HRESULT BeginTrans(LONG* level) override;
    HRESULT CommitTrans() override;
    HRESULT RollbackTrans() override;
    HRESULT get_Errors(ado::Errors** errors) override;
    HRESULT get_Properties(ado::Properties** properties) override;
    HRESULT OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT schemaId,
                       ado::Recordset** rows) override;

    // Throws instead of answering an HRESULT, so it has to be called from within the body of a
    // member.
    void Connect(Login login);

    // Fails when the connection is closed.
    const std::shared_ptr<Session>& pSession() const;

    ErrorLog& log() { return m_log; }

private:
    // Private, so that an object ends through Release and not by a delete from outside.
    ~OdbcConnection() override;
    HRESULT SetTimeout(LONG& timeout, LONG seconds);

    std::shared_ptr<Session> m_session;
    // Until the first failure there are no records, unlike in a ProviderError that is thrown.
    ErrorLog m_log{S_OK, {}};
    ConnectModeEnum m_mode = adModeUnknown;
    Timeouts m_timeouts;
};

template <class Interface>
class ConnectedObject : public ComObject<Interface> {
public:
    // The connection may be null, and be given later.
    explicit ConnectedObject(ComPtr<OdbcConnection> connection, const IID& id = IID_IUnknown)
        : ComObject<Interface>(id), m_connection(std::move(connection)) {}

    const ComPtr<OdbcConnection>& piConnection() const { return m_connection; }

    // Tells a missing connection (adErrInvalidConnection) from a closed one (adErrObjectClosed).
    // The reference is borrowed, so it should not be kept beyond a Close.
    Session& session() const {
        if (!m_connection) Fail(adErrInvalidConnection, "The object has no connection.");
        return *m_connection->pSession();
    }

protected:
    // The log is chosen before the body runs. A body that replaces m_connection could free that
    // log, so such a member must call CatchAsHResult itself.
    HRESULT Do(const auto& body) noexcept { return CatchAsHResult(pLog(), body); }
    HRESULT Get(auto* out, const auto& body) noexcept { return Answer(pLog(), out, body); }

    // For a member that only answers, or only takes, a value.
    HRESULT GetValue(auto* out, const auto& value) noexcept {
        // `decltype(auto)` passes on a reference to the member, so that the copy is made only when
        // Give takes the value.
        return Get(out, [&]() -> decltype(auto) { return value; });
    }
    // Value is deduced from the member alone, and the argument converts to it. This path skips
    // CatchAsHResult, so an armed test failure does not count it.
    template <class Value>
    static HRESULT SetValue(Value& member, std::type_identity_t<Value> value) noexcept {
        member = value;
        return S_OK;
    }
    HRESULT SetText(std::string& member, BSTR text) noexcept {
        return Do([&] { member = ExactUtf8(BstrText(text)); });
    }

    ComPtr<OdbcConnection> m_connection;

private:
    // Looked up at each call, because the connection may be given after construction.
    ErrorLog* pLog() const { return m_connection ? &m_connection->log() : nullptr; }
};

}  // namespace zdoldb::odbc
