/*
 * Opens an ODBC connection, lends out statements on it and turns a driver's failures into
 * ProviderError. A statement goes out as a lease, whose deleter gives it back to the link; there
 * it is destroyed, or waits idle for the next request with the same text. m_statements owns the
 * statements, and a lease shares ownership of the link, so the link has to live in a shared_ptr. A
 * failed call on the open connection goes through Check to FailWith, which reads the records of
 * the handle and notes whether the transaction is lost.
 */
#include "ado_on_odbc/odbc/link.h"

#include <array>

#include "ado_on_odbc/odbc/api.h"
#include "ado_on_odbc/odbc/statement.h"
#include "ado_on_odbc/text.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kMostStatements = 64;
constexpr size_t kLongestKeptText = 0x4000;

constexpr std::string_view kConnectionLostStates = "08";
constexpr std::string_view kRolledBackStates = "40";

// The first row that starts the SQLSTATE counts. None of these is a code of a refused binding, after
// which the library would run the statement again.
constexpr std::pair<std::string_view, HRESULT> kResultOfState[] = {
    {"22001", DB_E_DATAOVERFLOW},
    {"22003", DB_E_DATAOVERFLOW},
    {"22", DB_E_CANTCONVERTVALUE},
    {"23", DB_E_INTEGRITYVIOLATION},
    {"25006", DB_SEC_E_PERMISSIONDENIED},
    {"28", DB_SEC_E_AUTH_FAILED},
    {"42S01", DB_E_DUPLICATETABLEID},
    {"42S02", DB_E_NOTABLE},
    {"42P01", DB_E_NOTABLE},
    {"42", DB_E_ERRORSINCOMMAND},
    {"57014", DB_E_ABORTLIMITREACHED},  // cancelled, as a timeout does
    {"HYT", DB_E_ABORTLIMITREACHED},
};

// The link's own classifier has the first word, then the table. State 22003 stops at its own row,
// 22007 runs on to the row of class 22, and a state such as 08S01 matches none and gives E_FAIL.
HRESULT ResultOf(const Diagnostic& failure, const LinkTraits& traits) {
    if (const auto result = traits.classify ? traits.classify(failure) : std::nullopt) return *result;
    for (const auto& [start, result] : kResultOfState) {
        if (failure.state.starts_with(start)) return result;
    }
    return E_FAIL;
}

bool bIsFailure(const Diagnostic& record) { return !record.state.starts_with("01"); }

template <class Number>
Number nInfo(const Handle& connection, SQLUSMALLINT what) {
    Number number = 0;
    SQLGetInfo(connection.get(), what, &number, sizeof number, nullptr);
    return number;
}

}  // namespace

Handle::Handle(short type, void* parent) : m_type(type) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &m_handle))) Fail(E_FAIL, "ODBC gives no new handle.");
}

void Handle::Free() {
    // The member is cleared before the call, so a second Free does nothing. Close relies on this:
    // it frees handles whose statements are destroyed later.
    if (m_handle) SQLFreeHandle(m_type, std::exchange(m_handle, nullptr));
}

std::vector<Diagnostic> Handle::Diagnostics() const {
    std::vector<Diagnostic> records;
    std::array<DriverChar, SQL_SQLSTATE_SIZE + 1> state{};
    std::array<DriverChar, 2 * SQL_MAX_MESSAGE_LENGTH> message{};
    SQLINTEGER native = 0;
    while (SQL_SUCCEEDED(SQLGetDiagRec(m_type, m_handle, static_cast<SQLSMALLINT>(records.size() + 1),
                                       state.data(), &native, message.data(), message.size() - 1, nullptr))) {
        records.push_back({TextFromDriver(message), TextFromDriver(state), native});
        message.fill(0);
    }
    if (records.empty()) records.push_back({"The driver fails without a reason.", "HY000", 0});

    // Callers judge by the first record, so the first one that is no warning is swapped to the
    // front: 01000, 42S02 becomes 42S02, 01000. With warnings alone the order stays.
    const auto failure = std::ranges::find_if(records, bIsFailure);
    if (failure != records.end()) std::iter_swap(records.begin(), failure);
    return records;
}

void StatementReturn::operator()(Statement* statement) const { link->TakeBack(statement); }

int64_t TextRow::number(size_t column) const { return ParseNumber<int64_t>(text(column)).value_or(0); }

Link::Link(const std::string& connectionString, const LinkTraits& traits, const Timeouts& timeouts)
    : m_environment(SQL_HANDLE_ENV, nullptr), m_traits(traits), m_commandTimeout(timeouts.command) {
    // The version has to be set before a connection handle is allocated, which is why m_connection
    // is an optional that is filled here.
    SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, pNumberAttribute(SQL_OV_ODBC3), 0);
    m_connection.emplace(SQL_HANDLE_DBC, m_environment.get());
    Connect(connectionString, timeouts.connect);
    AskAbilities();
}

Link::~Link() { Close(); }

void Link::Connect(const std::string& connectionString, LONG timeout) {
    // The driver manager copies the string into a buffer of its own, and cuts it there.
    constexpr size_t kLongestConnectionString = 2000;
    if (connectionString.size() > kLongestConnectionString)
        Fail(E_FAIL, "The connection string is too long.");

    if (timeout > 0)
        SQLSetConnectAttr(m_connection->get(), SQL_ATTR_LOGIN_TIMEOUT, pNumberAttribute(timeout), 0);
    DriverText text(connectionString);
    if (SQL_SUCCEEDED(SQLDriverConnect(m_connection->get(), nullptr, text.get(), text.length(), nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT))) {
        return;
    }
    std::vector<Diagnostic> records = m_connection->Diagnostics();
    const bool isRefused = ResultOf(records.front(), m_traits) == DB_SEC_E_AUTH_FAILED;
    throw ProviderError{isRefused ? DB_SEC_E_AUTH_FAILED : E_FAIL, std::move(records)};
}

void Link::AskAbilities() {
    constexpr SQLUINTEGER kNeeded = SQL_GD_ANY_COLUMN | SQL_GD_BOUND;
    // Both bits are needed: a value too long for its bound buffer is read again with SQLGetData,
    // from any column.
    m_canFetchBoundColumnAgain =
        (nInfo<SQLUINTEGER>(*m_connection, SQL_GETDATA_EXTENSIONS) & kNeeded) == kNeeded;
    // A driver that does not answer leaves 0, which is SQL_CB_DELETE, so its statements are not
    // kept.
    m_keepsPreparedStatements =
        nInfo<SQLUSMALLINT>(*m_connection, SQL_CURSOR_COMMIT_BEHAVIOR) != SQL_CB_DELETE &&
        nInfo<SQLUSMALLINT>(*m_connection, SQL_CURSOR_ROLLBACK_BEHAVIOR) != SQL_CB_DELETE;
}

void Link::Close() {
    if (!m_connection) return;
    // Idle statements are destroyed and busy ones lose their text, so a lease that ends later just
    // destroys its statement.
    ForgetPreparedStatements();
    // Busy statements stay for their leases, but their handles must go before SQLDisconnect, which
    // frees statement handles itself.
    for (const auto& statement : m_statements) statement->m_handle.Free();
    // ODBC refuses to disconnect while a transaction is open.
    SQLEndTran(SQL_HANDLE_DBC, m_connection->get(), SQL_ROLLBACK);
    SQLDisconnect(m_connection->get());
    m_connection.reset();
}

StatementLease Link::NewStatement() {
    if (!m_connection) Fail(adErrObjectClosed, "The connection is closed.");
    if (m_statements.size() >= kMostStatements) {
        const auto oldest =
            std::ranges::find_if(m_statements, [](const auto& kept) { return !kept->m_isBusy; });
        if (oldest != m_statements.end()) m_statements.erase(oldest);
    }
    m_statements.push_back(std::make_unique<Statement>(*this, m_connection->get()));
    return {m_statements.back().get(), {shared_from_this()}};
}

StatementLease Link::PrepareOnce(const std::string& sql) {
    StatementLease statement = NewStatement();
    DriverText text(sql);
    // If this throws, the lease ends with m_sql still empty, and TakeBack removes the statement.
    statement->Check(SQLPrepare(statement->m_handle.get(), text.get(), text.length()));
    return statement;
}

StatementLease Link::Prepare(const std::string& sql) {
    for (auto kept = m_statements.rbegin(); kept != m_statements.rend(); ++kept) {
        // A busy statement may have an open cursor, so a nested request for the same text gets a
        // statement of its own.
        if ((*kept)->m_isBusy || (*kept)->m_sql != sql) continue;
        (*kept)->m_isBusy = true;
        // Over reverse iterators this moves the found statement to the end of the list: A B C D
        // with B found becomes A C D B.
        std::rotate(m_statements.rbegin(), kept, kept + 1);
        return {m_statements.back().get(), {shared_from_this()}};
    }
    StatementLease statement = PrepareOnce(sql);
    // The text is what makes TakeBack keep the statement, so it is set only after the prepare has
    // succeeded.
    if (m_keepsPreparedStatements && sql.size() <= kLongestKeptText) statement->m_sql = sql;
    return statement;
}

void Link::TakeBack(Statement* statement) {
    if (statement->m_sql.empty()) {
        std::erase_if(m_statements, [&](const auto& kept) { return kept.get() == statement; });
        return;
    }
    statement->CloseCursor();
    statement->m_isBusy = false;
}

void Link::ForgetPreparedStatements() {
    std::erase_if(m_statements, [](const auto& kept) { return !kept->m_isBusy; });
    for (const auto& statement : m_statements) statement->m_sql.clear();
}

// Prepared rather than run directly: MariaDB's connector passes the server's message about a failure of
// a direct execution to printf as its format, so a table named "%s" would end the process.
StatementLease Link::Run(const std::string& sql) {
    StatementLease statement = PrepareOnce(sql);
    statement->Execute({});
    return statement;
}

TextRows Link::Query(const std::string& sql, std::initializer_list<std::string_view> parameters) {
    // The temporary lease lasts to the end of this full expression, so the rows are read before
    // the statement goes back.
    if (parameters.size() == 0) return Run(sql)->ReadTexts();

    std::vector<Cell> cells;
    for (const std::string_view parameter : parameters) cells.push_back(Cell::OfText(parameter));
    const StatementLease statement = Prepare(sql);
    statement->Execute(cells);
    return statement->ReadTexts();
}

TextRows Link::QueryCatalog(const std::function<short(void*)>& call) {
    const StatementLease statement = NewStatement();
    statement->Executed(call(statement->m_handle.get()));
    return statement->ReadTexts();
}

std::string Link::InfoText(unsigned short what) const {
    std::array<DriverChar, SQL_MAX_MESSAGE_LENGTH> text{};
    SQLGetInfo(m_connection->get(), what, text.data(), sizeof text - sizeof text.front(), nullptr);
    return TextFromDriver(text);
}

std::optional<uint16_t> Link::nInfoNumber16(unsigned short what) const {
    SQLUSMALLINT number = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(m_connection->get(), what, &number, sizeof number, nullptr))) return {};
    return number;
}

void Link::SetAutoCommit(bool on) {
    const SQLULEN mode = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    Check(SQLSetConnectAttr(m_connection->get(), SQL_ATTR_AUTOCOMMIT, pNumberAttribute(mode), 0));
}

// To a driver this is only a hint, which it may refuse.
void Link::SetReadOnly() {
    SQLSetConnectAttr(m_connection->get(), SQL_ATTR_ACCESS_MODE, pNumberAttribute(SQL_MODE_READ_ONLY), 0);
}

void Link::EndTransaction(short completion) {
    Check(SQLEndTran(SQL_HANDLE_DBC, m_connection->get(), completion));
}

void Link::Check(short result) {
    // Unlike Statement::Check, this takes SQL_NO_DATA for a failure.
    if (!SQL_SUCCEEDED(result)) FailWith(*m_connection);
}

void Link::FailWith(const Handle& handle) {
    // Close has freed the handles of busy statements, so there would be no records to read.
    if (!m_connection) Fail(adErrObjectClosed, "The connection is closed.");
    std::vector<Diagnostic> records = handle.Diagnostics();
    const Diagnostic& failure = records.front();
    // A deadlock, 40001, sets the flag although no row of the table names it. The flag stays until
    // SetLostTransaction clears it.
    if (failure.state.starts_with(kRolledBackStates) || failure.state.starts_with(kConnectionLostStates)) {
        m_hasLostTransaction = true;
    }
    // Braces evaluate from left to right, so failure is read before its vector is moved away.
    throw ProviderError{ResultOf(failure, m_traits), std::move(records)};
}

}  // namespace zdoldb::odbc
