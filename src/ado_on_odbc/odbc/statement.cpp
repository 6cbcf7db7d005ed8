/*
 * Runs one ODBC statement and carries values between Cells and the driver's buffers. Execute binds
 * the parameters, runs the statement and counts the columns of its result; SetReadings then binds
 * a buffer to each column that can have one, and Fetch builds a row from these, reading longer
 * values in pieces. The driver keeps the addresses of the slots, so they must not move while they
 * are bound. Parameter and column bindings outlast a run, and a failed call clears m_sql, which
 * stops the link from lending the statement again.
 */
#include "ado_on_odbc/odbc/statement.h"

#include <algorithm>
#include <array>
#include <functional>

#include "ado_on_odbc/odbc/api.h"
#include "ado_on_odbc/text.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kLongestName = 1024;

// Room for the text of a number or a date, and the most that is set aside for any column.
constexpr size_t kShortRoom = 40;
constexpr size_t kLargestRoom = 512;

// Drivers take a longer parameter only as a long type.
constexpr size_t kLongestShortParameter = 4000;

SQLUSMALLINT nOrdinal(size_t index) { return static_cast<SQLUSMALLINT>(index + 1); }

SQLSMALLINT nTransferType(CellKind kind) {
    switch (kind) {
        case CellKind::Integer: return SQL_C_SBIGINT;
        case CellKind::Real: return SQL_C_DOUBLE;
        case CellKind::Bytes: return SQL_C_BINARY;
        default: return SQL_C_CHAR;
    }
}

SQLSMALLINT nParameterType(const Cell& cell, const LinkTraits& traits) {
    // 4000 bytes of text still go as SQL_VARCHAR, 4001 as SQL_LONGVARCHAR. The size is part of the
    // Binding, so crossing the limit binds anew.
    const bool isLong = cell.bytes.size() > kLongestShortParameter;
    if (bIsTemporal(cell.kind) && traits.takesDatesAsTexts) return SQL_VARCHAR;
    switch (cell.kind) {
        case CellKind::Integer: return SQL_BIGINT;
        case CellKind::Real: return SQL_DOUBLE;
        case CellKind::Decimal: return SQL_DECIMAL;
        case CellKind::Date: return SQL_TYPE_DATE;
        case CellKind::Time: return SQL_TYPE_TIME;
        case CellKind::Timestamp: return SQL_TYPE_TIMESTAMP;
        case CellKind::Bytes: return isLong ? SQL_LONGVARBINARY : SQL_VARBINARY;
        default: return isLong ? SQL_LONGVARCHAR : SQL_VARCHAR;
    }
}

SQLSMALLINT nDecimalsOf(const Cell& cell) {
    if (cell.kind != CellKind::Decimal && !bIsTemporal(cell.kind)) return 0;
    // 12.50 gives 2 and 03:04:05.123 gives 3; without a point it is 0.
    const size_t point = cell.bytes.find('.');
    return static_cast<SQLSMALLINT>(point == cell.bytes.npos ? 0 : cell.bytes.size() - point - 1);
}

// What a column that may hold anything holds.
Cell NumberOrText(std::string_view text) {
    if (const auto integer = ParseNumber<int64_t>(text)) return Cell::OfInteger(*integer);
    if (const auto real = ParseNumber<double>(text)) return Cell::OfReal(*real);
    return Cell::OfText(text);
}

std::string TextAttribute(SQLHSTMT handle, size_t index, SQLUSMALLINT what) {
    std::array<DriverChar, kLongestName> text{};
    SQLSMALLINT length = 0;
    SQLColAttribute(handle, nOrdinal(index), what, text.data(), sizeof text - sizeof text.front(), &length,
                    nullptr);
    return TextFromDriver(text);
}

SQLLEN nNumberAttribute(SQLHSTMT handle, size_t index, SQLUSMALLINT what, SQLLEN unknown) {
    SQLLEN number = 0;
    return SQL_SUCCEEDED(SQLColAttribute(handle, nOrdinal(index), what, nullptr, 0, nullptr, &number))
               ? number
               : unknown;
}

// What `SQLDescribeCol` answers.
struct Outline {
    std::array<DriverChar, kLongestName> name;
    SQLSMALLINT type = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullability = 0;

    // All that a digest needs of the name.
    std::string_view NameBytes() const {
        const size_t units = std::basic_string_view<DriverChar>(name.data(), name.size()).find(DriverChar{});
        return {reinterpret_cast<const char*>(name.data()), units * sizeof(DriverChar)};
    }

    SQLRETURN Read(SQLHSTMT handle, size_t index) {
        // A driver may fill the whole buffer, so this one is offered only in part.
        constexpr SQLSMALLINT kOffered = 256;
        // The second zero ends a name that fills all 256 units on offer, so that the search in
        // NameBytes always finds an end; the first leaves an empty name where the driver writes
        // none.
        name.front() = name[kOffered] = '\0';
        SQLSMALLINT length = 0;
        return SQLDescribeCol(handle, nOrdinal(index), name.data(), kOffered, &length, &type, &size, &digits,
                              &nullability);
    }
};

}  // namespace

Reading Reading::Of(const DataType& type) {
    const CellKind kind = type.kind();
    // Room 0 sends a long column to SQLGetData. Otherwise the size counts only from Text upwards,
    // so the order of CellKind matters: a text of size 10 gets 40 bytes, one of 200 gets 200, one
    // of 4000 gets 512, and an integer gets 40.
    if (type.bIsLong()) return {kind, 0, {}};
    return {kind, std::clamp<size_t>(kind >= CellKind::Text ? type.size : 0, kShortRoom, kLargestRoom), {}};
}

Statement::Statement(Link& link, void* connection) : m_link(link), m_handle(SQL_HANDLE_STMT, connection) {
    if (link.commandTimeout() > 0) {
        SQLSetStmtAttr(m_handle.get(), SQL_ATTR_QUERY_TIMEOUT, pNumberAttribute(link.commandTimeout()), 0);
    }
}

// A statement that has failed is not trusted again.
void Statement::Check(short result) {
    // SQL_NO_DATA is what an update or delete that touches no row answers, or a fetch past the
    // end.
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return;
    m_sql.clear();
    m_link.FailWith(m_handle);
}

// Callers keep their buffers from one run to the next, so the last binding mostly still holds.
void Statement::BindParameter(size_t index, const Cell& cell) {
    ParameterSlot& slot = m_parameters[index];
    // The driver reads length and number through the bound addresses when it runs, so refreshing
    // them here is enough even if the binding is kept.
    slot.length = cell.bIsNull() ? SQL_NULL_DATA : std::ssize(cell.bytes);
    if (cell.kind == CellKind::Real) {
        slot.real = cell.real;
    } else {
        slot.integer = cell.integer;
    }

    // Bytes are bound where the caller has them, so they must stay put until SQLExecute returns.
    // An empty value still gets an address that is not null.
    const void* const data = cell.bytes.empty() ? static_cast<const void*>(&slot.integer) : cell.bytes.data();

    // SQLite's driver takes the length of bytes when they are bound, and that of a text at each run.
    const size_t least = cell.kind == CellKind::Text ? kLongestShortParameter : 1;
    // Texts of 5 and 300 bytes both bind with size 4000, so a new length alone does not bind
    // again; bytes bind with their exact size, at least 1.
    const Binding binding{cell.kind, data, std::max(cell.bytes.size(), least), nDecimalsOf(cell)};
    if (binding == slot.bound) return;
    Check(SQLBindParameter(m_handle.get(), nOrdinal(index), SQL_PARAM_INPUT, nTransferType(cell.kind),
                           nParameterType(cell, m_link.traits()), binding.size, binding.decimals,
                           const_cast<void*>(data), 0, &slot.length));
    slot.bound = binding;
}

void Statement::Execute(std::span<const Cell> parameters) {
    // Growing the vector would move slots whose addresses are bound, so each run has to pass as
    // many cells as the first.
    m_parameters.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) BindParameter(i, parameters[i]);
    Executed(SQLExecute(m_handle.get()));
    m_hasRun = true;
}

void Statement::Executed(short result) {
    Check(result);
    SQLSMALLINT count = 0;
    if (result != SQL_NO_DATA) Check(SQLNumResultCols(m_handle.get(), &count));
    m_columnCount = count;
}

void Statement::CloseCursor() {
    // SQL_CLOSE ends the cursor but keeps the prepared statement and its bindings for the next
    // run.
    if (m_columnCount > 0) SQLFreeStmt(m_handle.get(), SQL_CLOSE);
    // Swapping frees the memory, which clear would keep for as long as the statement waits idle.
    for (ColumnSlot& column : m_columns) std::string().swap(column.longValue);
}

int64_t Statement::nAffectedRows() const {
    SQLLEN count = 0;
    SQLRowCount(m_handle.get(), &count);
    return count;
}

// Only SQLDescribeCol has to succeed: a column whose attributes the driver cannot tell counts as
// signed, writable and without automatic numbers.
std::vector<DriverColumn> Statement::Describe() {
    const SQLHSTMT handle = m_handle.get();
    std::vector<DriverColumn> columns;
    for (size_t i = 0; i < m_columnCount; ++i) {
        Outline outline;
        Check(outline.Read(handle, i));
        const std::string label = TextAttribute(handle, i, SQL_DESC_LABEL);
        columns.push_back({
            .label = label.empty() ? TextFromDriver(outline.name) : label,
            .typeName = TextAttribute(handle, i, SQL_DESC_TYPE_NAME),
            .baseTable = TextAttribute(handle, i, SQL_DESC_BASE_TABLE_NAME),
            .sqlType = outline.type,
            .size = static_cast<int64_t>(outline.size),
            .digits = outline.digits,
            .isNullable = outline.nullability != SQL_NO_NULLS,
            .isUnsigned = nNumberAttribute(handle, i, SQL_DESC_UNSIGNED, SQL_FALSE) == SQL_TRUE,
            .isAutoIncrement = nNumberAttribute(handle, i, SQL_DESC_AUTO_UNIQUE_VALUE, SQL_FALSE) == SQL_TRUE,
            .isReadOnly =
                nNumberAttribute(handle, i, SQL_DESC_UPDATABLE, SQL_ATTR_WRITE) == SQL_ATTR_READONLY,
        });
    }
    return columns;
}

size_t Statement::nColumnDigest() {
    constexpr size_t kMultiplier = 0x100000001B3;
    size_t digest = m_columnCount;
    Outline outline;
    for (size_t i = 0; i < m_columnCount; ++i) {
        Check(outline.Read(m_handle.get(), i));
        for (const size_t part : std::initializer_list<size_t>{
                 std::hash<std::string_view>()(outline.NameBytes()), static_cast<size_t>(outline.type),
                 outline.size, static_cast<size_t>(outline.digits),
                 static_cast<size_t>(outline.nullability)}) {
            // Multiplying after each part makes the order count, so swapped columns change the
            // digest. The product wraps, and two results could share a digest by chance.
            digest = (digest ^ part) * kMultiplier;
        }
    }
    return digest;
}

void Statement::BindColumn(size_t index) {
    const Reading& reading = m_readings[index];
    ColumnSlot& slot = m_columns[index];
    const bool isNumber = reading.kind == CellKind::Integer || reading.kind == CellKind::Real;
    // Such a driver may hold a text in a column declared as a number, so the value is taken as
    // text and ReadCell lets its content decide.
    slot.transferType = isNumber && m_link.traits().isTypeless ? SQL_C_CHAR : nTransferType(reading.kind);
    slot.isBound = reading.room > 0 && m_link.bCanFetchBoundColumnAgain();
    if (!slot.isBound) return;

    const bool hasBytes = slot.transferType == SQL_C_CHAR || slot.transferType == SQL_C_BINARY;
    slot.buffer.resize(hasBytes ? reading.room + 1 : 0);
    Check(SQLBindCol(m_handle.get(), nOrdinal(index), slot.transferType,
                     hasBytes ? static_cast<void*>(slot.buffer.data()) : &slot.integer,
                     hasBytes ? std::ssize(slot.buffer) : SQLLEN{sizeof slot.integer}, &slot.length));
}

void Statement::SetReadings(const std::vector<Reading>& readings) {
    if (readings == m_readings) return;
    // The old addresses must be released first, as resizing can move slots and buffers.
    Check(SQLFreeStmt(m_handle.get(), SQL_UNBIND));
    try {
        m_readings = readings;
        m_hasExactColumns = std::ranges::any_of(
            readings, [](const Reading& reading) { return reading.exactColumn.has_value(); });
        m_columns.resize(readings.size());
        m_row.resize(readings.size());
        for (size_t i = 0; i < readings.size(); ++i) BindColumn(i);
    } catch (...) {
        // m_readings may already be the new ones while only some columns are bound, and a later
        // call would then return at the comparison above. So the statement is not kept.
        m_sql.clear();
        throw;
    }
}

// Answers false for NULL.
bool Statement::bReadInPieces(size_t index) {
    ColumnSlot& slot = m_columns[index];
    const size_t terminator = slot.transferType == SQL_C_CHAR ? 1 : 0;
    size_t filled = 0;
    for (size_t room = std::max(kLargestRoom, m_readings[index].room);;) {
        slot.longValue.resize(filled + room + terminator);
        SQLLEN left = 0;
        const SQLRETURN result = SQLGetData(m_handle.get(), nOrdinal(index), slot.transferType,
                                            slot.longValue.data() + filled, room + terminator, &left);
        Check(result);
        if (result == SQL_NO_DATA) left = 0;
        if (left == SQL_NULL_DATA) return false;
        if (left != SQL_NO_TOTAL && static_cast<size_t>(left) <= room) {
            slot.longValue.resize(filled + left);
            return true;
        }
        filled += room;
        // With a known length one more call suffices: a text of 2000 bytes gives 512, then the
        // other 1488. Without one the buffer doubles: 512, 1024, 2048.
        room = left == SQL_NO_TOTAL ? filled : left - room;
    }
}

// Writes the cell in place: a cell that is returned and then copied costs a stall on every column.
void Statement::ReadCell(size_t index, Cell& cell) {
    ColumnSlot& slot = m_columns[index];
    const CellKind kind = m_readings[index].kind;
    if (slot.transferType == SQL_C_SBIGINT || slot.transferType == SQL_C_DOUBLE) {
        if (!slot.isBound) {
            Check(SQLGetData(m_handle.get(), nOrdinal(index), slot.transferType, &slot.integer,
                             sizeof slot.integer, &slot.length));
        }
        if (slot.length == SQL_NULL_DATA) {
            cell = {};
        } else {
            cell = kind == CellKind::Integer ? Cell::OfInteger(slot.integer) : Cell::OfReal(slot.real);
        }
        return;
    }

    // With room 40 the buffer has 41 bytes: a text of length 40 fits, while at 41 the terminator
    // has taken the place of the last byte, and the value is read again. Negative lengths stand
    // for NULL or an unknown total.
    const bool fits = slot.isBound && slot.length >= 0 && slot.length < std::ssize(slot.buffer);
    if ((slot.isBound && slot.length == SQL_NULL_DATA) || (!fits && !bReadInPieces(index))) {
        cell = {};
        return;
    }
    const std::string_view bytes = fits ? std::string_view(slot.buffer.data(), slot.length) : slot.longValue;
    cell = kind == CellKind::Integer || kind == CellKind::Real ? NumberOrText(bytes) : Cell::Of(kind, bytes);
}

std::span<const Cell> Statement::Fetch() {
    const SQLRETURN result = SQLFetch(m_handle.get());
    if (result == SQL_NO_DATA) return {};
    Check(result);
    // Ascending order matters for unbound columns, as some drivers answer SQLGetData only that
    // way.
    for (size_t i = 0; i < m_row.size(); ++i) ReadCell(i, m_row[i]);
    if (m_hasExactColumns) {
        // A second pass, since the exact column may stand to the right of the one it replaces.
        for (size_t i = 0; i < m_row.size(); ++i) {
            const std::optional<size_t>& exact = m_readings[i].exactColumn;
            if (exact && !m_row[*exact].bIsNull()) m_row[i] = m_row[*exact];
        }
    }
    return m_row;
}

TextRows Statement::ReadTexts() {
    TextRows rows;
    if (m_columnCount == 0) return rows;
    // Default readings have room 0, so nothing is bound and every column is read as text in
    // pieces.
    SetReadings(std::vector<Reading>(m_columnCount));
    for (std::span<const Cell> cells = Fetch(); !cells.empty(); cells = Fetch()) {
        TextRow& row = rows.emplace_back();
        for (const Cell& cell : cells)
            row.push_back(cell.bIsNull() ? std::nullopt : std::optional<std::string>(cell.bytes));
    }
    return rows;
}

}  // namespace zdoldb::odbc
