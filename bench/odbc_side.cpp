/*
 * Runs the scan, seek and add workloads by calling ODBC directly, as the yardstick for the
 * library. A Statement owns one prepared handle, and a Record holds the buffers that its columns
 * or parameters are bound to. Binding hands ODBC the addresses of these buffers, so they have to
 * stay in place while the statement is in use. Query joins the two for reading, while Add fills a
 * Record and executes the insert for each row. A failing call throws with the SQL text or the name
 * of the step.
 */
#include "bench/odbc_side.h"

#include <sql.h>
#include <sqlext.h>

#include <array>
#include <stdexcept>

namespace zdoldb::bench {
namespace {

constexpr size_t kTextLength = 40;
constexpr size_t kLongestCharacter = 4;

void Require(SQLRETURN result, const std::string& what) {
    if (!SQL_SUCCEEDED(result)) throw std::runtime_error("Plain ODBC fails at: " + what);
}

// The place that one column or parameter is bound to.
template <class T, SQLSMALLINT kTransferType, SQLSMALLINT kSqlType>
struct Buffer {
    T value{};
    // The byte count of a text: read from here when a parameter is sent, and written here by a
    // fetch. For the numeric parameters it stays 0, as their C type fixes their size.
    SQLLEN length = 0;
};
using Integer = Buffer<int32_t, SQL_C_SLONG, SQL_INTEGER>;
using BigInteger = Buffer<int64_t, SQL_C_SBIGINT, SQL_BIGINT>;
using Real = Buffer<double, SQL_C_DOUBLE, SQL_DOUBLE>;

// Holds 40 characters of up to four UTF-8 bytes and the terminator that a fetch adds, 161 bytes in
// all.
struct Text : Buffer<std::array<char, kTextLength * kLongestCharacter + 1>, SQL_C_CHAR, SQL_VARCHAR> {
    std::string_view get() const { return {value.data(), static_cast<size_t>(length)}; }
    // No terminator is written, as the length that copy returns tells the driver where the text
    // ends.
    void Set(const std::string& text) { length = text.copy(value.data(), value.size()); }
};

struct Record {
    Integer id, qty;
    BigInteger big;
    Real price;
    Text name, city;

    void ForEachColumn(auto action) {
        SQLUSMALLINT number = 0;
        // The comma fold runs from left to right, so id gets number 1 and city 6. The SELECT and
        // INSERT lists have to name the columns in this same order.
        [&](auto&... column) { (action(++number, column), ...); }(id, qty, big, price, name, city);
    }
};

class Statement {
public:
    Statement(SQLHDBC connection, std::string sql) : m_sql(std::move(sql)) {
        Check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle));
        Check(SQLPrepare(m_handle, reinterpret_cast<SQLCHAR*>(m_sql.data()), SQL_NTS));
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, m_handle); }

    template <class T, SQLSMALLINT kTransferType, SQLSMALLINT kSqlType>
    void BindParameter(SQLUSMALLINT number, Buffer<T, kTransferType, kSqlType>& buffer) {
        // Only the addresses are taken now; each Execute sends what the buffers hold at that
        // moment.
        Check(SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, kTransferType, kSqlType, kTextLength, 0,
                               &buffer.value, sizeof(T), &buffer.length));
    }

    template <class T, SQLSMALLINT kTransferType, SQLSMALLINT kSqlType>
    void BindColumn(SQLUSMALLINT number, Buffer<T, kTransferType, kSqlType>& buffer) {
        Check(SQLBindCol(m_handle, number, kTransferType, &buffer.value, sizeof(T), &buffer.length));
    }

    void Execute() { Check(SQLExecute(m_handle)); }
    // Closes the cursor but keeps the prepared statement and its bindings, so that it can be
    // executed again.
    void CloseCursor() { Check(SQLFreeStmt(m_handle, SQL_CLOSE)); }

    bool bFetch() {
        const SQLRETURN result = SQLFetch(m_handle);
        // The end of the rows is not a success code to SQL_SUCCEEDED, so it has to be kept from
        // Check, which would throw.
        if (result != SQL_NO_DATA) Check(result);
        return result != SQL_NO_DATA;
    }

private:
    void Check(SQLRETURN result) const { Require(result, m_sql); }

    std::string m_sql;
    SQLHSTMT m_handle = nullptr;
};

// A SELECT of whole rows, with one id for its parameter.
class Query {
public:
    Query(SQLHDBC connection, const std::string& clauses)
        : m_statement(connection, "SELECT id, qty, big, price, name, city FROM t " + clauses) {
        m_statement.BindParameter(1, m_id);
        m_record.ForEachColumn([&](auto number, auto& column) { m_statement.BindColumn(number, column); });
    }

    void Run(int32_t id, Sum& sum) {
        m_id.value = id;
        m_statement.Execute();
        while (m_statement.bFetch()) {
            sum.AddInteger(m_record.id.value + m_record.qty.value + m_record.big.value);
            sum.AddReal(m_record.price.value);
            sum.AddText(m_record.name.get());
            sum.AddText(m_record.city.get());
        }
        m_statement.CloseCursor();
    }

private:
    // The buffers are declared before the statement bound to them, so they exist when it binds
    // them and are destroyed after its handle is freed.
    Integer m_id;
    Record m_record;
    Statement m_statement;
};

void SetAutoCommit(SQLHDBC connection, SQLULEN mode) {
    // ODBC takes an integer attribute in the pointer argument itself, hence the cast of the value.
    Require(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(mode), 0),
            "autocommit");
}

}  // namespace

// Starting at a given id lets the same query read the whole table or just the rows added at its
// end.
Sum OdbcSide::ScanFrom(int32_t firstId) {
    Sum sum;
    Query(m_connection.handle(), "WHERE id >= ? ORDER BY id").Run(firstId, sum);
    return sum;
}

Sum OdbcSide::Seek(std::span<const int32_t> ids) {
    Sum sum;
    Query query(m_connection.handle(), "WHERE id = ?");
    for (const int32_t id : ids) query.Run(id, sum);
    return sum;
}

void OdbcSide::Add(const SampleRows& rows) {
    const SQLHDBC connection = m_connection.handle();
    // Without this each insert would be committed by itself, and the commits would weigh on the
    // time of every row.
    SetAutoCommit(connection, SQL_AUTOCOMMIT_OFF);

    Record record;
    Statement insert(connection, "INSERT INTO t (id, qty, big, price, name, city) VALUES (?, ?, ?, ?, ?, ?)");
    record.ForEachColumn([&](auto number, auto& column) { insert.BindParameter(number, column); });
    for (const SampleRow& row : rows) {
        record.id.value = row.id;
        record.qty.value = row.qty;
        record.big.value = row.big;
        record.price.value = row.price;
        record.name.Set(row.name);
        record.city.Set(row.city);
        insert.Execute();
    }

    Require(SQLEndTran(SQL_HANDLE_DBC, connection, SQL_COMMIT), "commit");
    SetAutoCommit(connection, SQL_AUTOCOMMIT_ON);
}

}  // namespace zdoldb::bench
