/*
 * Runs SQL through the ODBC driver manager and turns each value into text. The constructor
 * connects or throws, and each `Run` then prepares, binds, executes and fetches on a statement
 * handle of its own. Return codes of statements pass through `Check`, which turns a failure into
 * an exception with the driver's message and the SQL.
 */
#include "tests/support/plain_odbc.h"

#include <array>
#include <memory>
#include <stdexcept>

// Texts reach the driver manager in the form that the library's own ADO hands it.
#include "ado_on_odbc/odbc/api.h"

namespace zdoldb::test {
namespace {

using odbc::DriverChar;
using odbc::DriverText;
using odbc::TextFromDriver;

// ODBC declares its input buffers without const but does not write to them. The pointer is good
// only as long as `text` lives unchanged.
SQLCHAR* pszForDriver(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

std::string Diagnosis(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::array<DriverChar, SQL_MAX_MESSAGE_LENGTH> message{};
    // Reads the first record only. The array starts as zeros and its last element is withheld from
    // the driver, so the text is terminated, and empty if there is no record.
    SQLGetDiagRec(handleType, handle, 1, nullptr, nullptr, message.data(), message.size() - 1, nullptr);
    return TextFromDriver(message);
}

void Check(SQLRETURN result, SQLHSTMT statement, const std::string& sql) {
    // `SQL_NO_DATA` is no failure: it ends a fetch, and `SQLExecute` gives it for an UPDATE or
    // DELETE that touches no row.
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return;
    throw std::runtime_error(Diagnosis(SQL_HANDLE_STMT, statement) + " in: " + sql);
}

std::string Hexadecimal(const std::string& bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    // The byte must be unsigned, or those from 80 up would give negative indexes. AF is 175, so 10
    // and 15 pick "A" and "F".
    for (const unsigned char byte : bytes) text += {kDigits[byte / 16], kDigits[byte % 16]};
    return text;
}

std::string ReadValue(SQLHSTMT statement, SQLUSMALLINT column, const std::string& sql) {
    SQLSMALLINT type = 0;
    SQLDescribeCol(statement, column, nullptr, 0, nullptr, &type, nullptr, nullptr, nullptr);
    const bool binary = type == SQL_BINARY || type == SQL_VARBINARY || type == SQL_LONGVARBINARY;

    std::string value;
    std::array<char, 0x4000> piece;
    // For text, the driver uses one byte of each piece for the terminating zero.
    const SQLLEN room = piece.size() - (binary ? 0 : 1);
    // `left` is what remained before the call, and its first value only starts the loop. A text of
    // 40000 bytes reports 40000, 23617 and 7234, and gives pieces of 16383, 16383 and 7234.
    for (SQLLEN left = room + 1; left > room;) {
        Check(SQLGetData(statement, column, binary ? SQL_C_BINARY : SQL_C_CHAR, piece.data(), piece.size(),
                         &left),
              statement, sql);
        if (left == SQL_NULL_DATA) return "NULL";
        value.append(piece.data(), std::min(left, room));
    }
    if (type == SQL_BIT && value == "\1") return "1";
    // The length is explicit because a plain "\0" would compare as an empty string.
    if (type == SQL_BIT && value == std::string(1, '\0')) return "0";
    return binary ? Hexadecimal(value) : value;
}

}  // namespace

PlainOdbc::PlainOdbc(const std::string& connectionString) {
    SQLAllocHandle(SQL_HANDLE_ENV, nullptr, &m_environment);
    // The version must be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
    DriverText text(connectionString);
    if (!SQL_SUCCEEDED(SQLDriverConnect(m_connection, nullptr, text.get(), SQL_NTS, nullptr, 0, nullptr,
                                        SQL_DRIVER_NOPROMPT))) {
        // The message is read first, since it goes with the handle. `Free` is called here because
        // no destructor runs after a constructor throws.
        const std::string reason = Diagnosis(SQL_HANDLE_DBC, m_connection);
        Free();
        throw std::runtime_error(reason);
    }
}

PlainOdbc::~PlainOdbc() {
    SQLDisconnect(m_connection);
    Free();
}

void PlainOdbc::Free() {
    // The connection belongs to the environment, so it has to be freed first.
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
}

Rows PlainOdbc::Run(const std::string& sql, const Row& parameters) {
    SQLHSTMT statement = nullptr;
    SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
    const auto free = [](SQLHSTMT handle) { SQLFreeHandle(SQL_HANDLE_STMT, handle); };
    // Frees the statement also when a `Check` below throws.
    const std::unique_ptr<void, decltype(free)> guard(statement);

    DriverText text(sql);
    Check(SQLPrepare(statement, text.get(), text.length()), statement, sql);
    // The driver keeps the addresses of these lengths and of the texts until `SQLExecute`, so the
    // vector has its full size before the first bind. A parameter "NULL" is sent as that word, not
    // as a null.
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        lengths[i] = parameters[i].size();
        Check(SQLBindParameter(statement, i + 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, lengths[i], 0,
                               pszForDriver(parameters[i]), lengths[i], &lengths[i]),
              statement, sql);
    }
    Check(SQLExecute(statement), statement, sql);

    SQLSMALLINT columns = 0;
    SQLNumResultCols(statement, &columns);
    Rows rows;
    // A statement without a result set has no columns, so nothing is fetched and the answer is
    // empty.
    while (columns > 0) {
        const SQLRETURN result = SQLFetch(statement);
        if (result == SQL_NO_DATA) break;
        Check(result, statement, sql);
        Row& row = rows.emplace_back();
        for (SQLSMALLINT column = 1; column <= columns; ++column)
            row.push_back(ReadValue(statement, column, sql));
    }
    return rows;
}

}  // namespace zdoldb::test
