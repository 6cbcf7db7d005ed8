/*
 * Opens, uses and closes one ADO connection, and makes its failures name the data source and the
 * provider. EnsureConnectionOpenNoThrow does the work of opening: it creates the ADO object if
 * there is none, opens it, loads what the provider tells, runs the listener, and only then sets
 * m_isOpen. That flag and m_isLost decide whether Close is called. The transaction methods go
 * straight to the ADO object and do not open it first.
 */
#include "oledb/ado/connection.h"

#include "oledb/ado/com_errors.h"
#include "oledb/ado/properties.h"
#include "sql/password_mask.h"

namespace zdoldb {

// Provider() reads m_target, so m_target must stay declared before the members that are
// initialised from it.
CAdoConnection::CAdoConnection(AdoConnectionParameters parameters)
    : m_target(std::move(parameters)),
      m_changesLocale(Provider().bChangesLocale()),
      m_inlinedFamilies(Provider().Provider().unbound) {
    // The destructor takes this back under the same stored flag, so the global count stays
    // balanced.
    if (m_changesLocale) ++gnLocaleChangingConnections;
    if (Provider().Provider().clientStaticCursors) {
        m_cursors.SetDefaultCursorSettings({.location = adUseClient, .type = adOpenStatic});
    }
}

CAdoConnection::~CAdoConnection() {
    // A failed Close is swallowed here, because an exception that leaves a destructor ends the
    // program.
    if (m_isOpen && !m_isLost) bSucceeds([&] { return m_connection->Close(); });
    if (m_changesLocale) --gnLocaleChangingConnections;
}

CNatString CAdoConnection::pszGetDataSource() const {
    return MaskPasswords(m_target.Parameters().dataSource);
}

CNatString CAdoConnection::pszGetProvider() const { return MaskPasswords(m_target.Parameters().provider); }

// Where the description names no provider, ADO takes its ODBC provider, and the error names that one.
Failure CAdoConnection::FailureOf(Err id) const {
    constexpr TextView kDefaultProvider = u"MSDASQL";
    const CNatString provider = pszGetProvider();
    return Failure(id, pszGetDataSource(), provider.empty() ? kDefaultProvider : provider.view());
}

// ---- Opening and closing ----

void CAdoConnection::EnsureConnectionOpen() {
    const ComError refusal = EnsureConnectionOpenNoThrow();
    if (FAILED(refusal.result)) RaiseOpenFailure(refusal, Unit::AdoConnection, Site{3});
}

ComError CAdoConnection::EnsureConnectionOpenNoThrow() {
    if (m_isOpen) return {};
    if (!m_connection) OpenAdoConnectionObject();

    const Bstr text(m_target.BuildConnectionString());
    ComError refusal = Attempt(
        Site{15}, [&] { return m_connection->Open(text.get(), nullptr, nullptr, adOptionUnspecified); });
    // The ADO object is kept after a refusal: RaiseOpenFailure reads its error records, and the
    // next attempt reuses it with its mode and timeouts.
    if (FAILED(refusal.result)) return refusal;

    // A connection whose quotes are unknown would be sent names in the wrong ones.
    try {
        LoadProviderLiterals();
        LoadNullCollation();
        // m_isOpen is still false here, so a listener must not call EnsureConnectionOpen, which
        // would try to open a second time.
        if (m_openListener) m_openListener();
    } catch (...) {
        // Dropping the object makes the next attempt start from a new one, and m_isOpen has not
        // been set yet.
        m_connection.Reset();
        throw;
    }
    m_isOpen = true;
    return {};
}

void CAdoConnection::RaiseOpenFailure(const ComError& refusal, Unit unit, Site site) const {
    Failure failure = FailureOf(Err::ConnectFailed);
    // The records come from this same connection, so call this before another ADO call can replace
    // them.
    AddComErrorToError(failure.error(), refusal, this);
    failure.At(unit, site).Throw();
}

void CAdoConnection::OpenAdoConnectionObject() {
    // COM has to be initialised on the thread before the object below can be created.
    if (HRESULT result = S_OK; !bCoInitialize(&result)) {
        RaiseHResult(FailureOf(Err::ConnectFailed).WithDetail(Msg::ComInitFailed), result, Site{1});
    }
    ComPtr<ado::Connection> connection = piCreateObject(ado::kConnectionClass, Err::ConnectFailed, Site{2});

    const AdoConnectionParameters& wanted = m_target.Parameters();
    // Any other mode is left at ADO's default. The mode has to be set while the connection is
    // closed, hence here and not after Open.
    if (wanted.mode == adModeRead || wanted.mode == adModeReadWrite) {
        Guard(Err::ConnectFailed, wanted.mode == adModeRead ? Site{16} : Site{17},
              [&] { return connection->put_Mode(wanted.mode); });
    }
    // kNoTimeout means that the caller asked for none, and ADO keeps its own default.
    if (wanted.connectionTimeout != kNoTimeout) {
        Guard(Err::ConnectFailed, Site{9},
              [&] { return connection->put_ConnectionTimeout(wanted.connectionTimeout); });
    }
    if (wanted.commandTimeout != kNoTimeout) {
        Guard(Err::ConnectFailed, Site{10},
              [&] { return connection->put_CommandTimeout(wanted.commandTimeout); });
    }
    // Stored last: if a setting above is refused, m_connection stays null and the next attempt
    // creates the object again.
    m_connection = std::move(connection);
}

void CAdoConnection::CloseAdoConnection() {
    // When Close throws, the line below is not reached and the connection still counts as open. A
    // lost connection is just marked as closed.
    if (m_isOpen && !m_isLost) Guard(Err::DisconnectFailed, Site{4}, [&] { return m_connection->Close(); });
    m_isOpen = false;
}

std::vector<ComPtr<ado::Error>> CAdoConnection::GetAdoErrors() const {
    std::vector<ComPtr<ado::Error>> records;
    // This runs while another failure is being reported, so its own failure is absorbed. Records
    // read before it are still returned.
    bSucceeds([&] {
        const ComPtr<ado::Errors> errors = GetProperty(m_connection, &ado::Connection::get_Errors);
        const uint32_t count = nGetCount(errors);
        for (uint32_t i = 0; i < count; ++i) records.push_back(piGetItem<ado::Error>(errors, ItemAt(i)));
    });
    return records;
}

// ---- Transactions ----

void CAdoConnection::BeginAdoTransaction() {
    // ADO hands back the nesting level here, which is not used.
    LONG level = 0;
    Guard(Err::BeginTransactionFailed, Site{12}, [&] { return RequireCom(m_connection).BeginTrans(&level); });
}

void CAdoConnection::CommitAdoTransaction() {
    Guard(Err::CommitFailed, Site{13}, [&] { return RequireCom(m_connection).CommitTrans(); });
}

void CAdoConnection::RollbackAdoTransaction() {
    Guard(Err::RollbackFailed, Site{14}, [&] { return RequireCom(m_connection).RollbackTrans(); });
}

// ---- What is known of the provider ----

CNatString CAdoConnection::QuoteIdentifierForProvider(TextView name) const {
    // The quotes are those loaded at the last open; before the first one they are empty.
    return QuoteIdentifier(name, m_literals.quotes, Provider().nGetDbmsKind());
}

void CAdoConnection::AddInlinedFamilies(ValueFamilies families) {
    m_inlinedFamilies.set(families);
    // The constructor fills only the inlined set, from what is known of the provider, so this set
    // holds just the families added here.
    m_checkedFamilies.set(families);
}

}  // namespace zdoldb
