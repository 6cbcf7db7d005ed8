/*
 * Turns a type code, a size and a scale into a DataType by way of one table that is built at
 * compile time and indexed by the code itself. DataType::Of decides whether the size comes from
 * the table, from the caller, or is replaced by the long form. kind() reads the same table, so
 * both agree about a code.
 */
#include "ado_on_odbc/data/column.h"

#include <algorithm>
#include <array>
#include <limits>

namespace zdoldb::odbc {
namespace {

struct TypeRow {
    DataTypeEnum code;
    CellKind kind;
    LONG size = 0;  // 0 when the column gives it
    BYTE precision = 0;
};

constexpr LONG kDecimalBytes = 19;

constexpr TypeRow kTypes[] = {
    {adBoolean, CellKind::Integer, 2, 1},
    {adTinyInt, CellKind::Integer, 1, 3},
    {adUnsignedTinyInt, CellKind::Integer, 1, 3},
    {adSmallInt, CellKind::Integer, 2, 5},
    {adUnsignedSmallInt, CellKind::Integer, 2, 5},
    {adInteger, CellKind::Integer, 4, 10},
    {adUnsignedInt, CellKind::Integer, 4, 10},
    {adBigInt, CellKind::Integer, 8, 19},
    {adUnsignedBigInt, CellKind::Decimal, 8, 20},
    {adSingle, CellKind::Real, 4, 7},
    {adDouble, CellKind::Real, 8, 15},
    {adNumeric, CellKind::Decimal, kDecimalBytes},
    {adDecimal, CellKind::Decimal, kDecimalBytes},
    {adDBDate, CellKind::Date, 6, 10},
    {adDBTime, CellKind::Time, 6, 12},
    {adDBTimeStamp, CellKind::Timestamp, 16, 23},
    {adGUID, CellKind::Text, 38},
    {adWChar, CellKind::Text},
    {adVarWChar, CellKind::Text},
    {adLongVarWChar, CellKind::Text, DataType::kUnbounded},
    {adBinary, CellKind::Bytes},
    {adVarBinary, CellKind::Bytes},
    {adLongVarBinary, CellKind::Bytes, DataType::kUnbounded},
};

// A code that is not listed stands for a text.
constexpr auto kRowOfCode = [] {
    // Indexed straight by code, so the length must reach the greatest listed code.
    std::array<TypeRow, adLongVarBinary + 1> rows;
    rows.fill({adVarWChar, CellKind::Text});
    for (const TypeRow& row : kTypes) rows[row.code] = row;
    return rows;
}();

BYTE nAsByte(int64_t number) {
    return static_cast<BYTE>(std::clamp<int64_t>(number, 0, std::numeric_limits<BYTE>::max()));
}

}  // namespace

DataType DataType::Of(DataTypeEnum code, int64_t size, int scale) {
    // Beyond this a value no longer belongs in a record's slot, whose length has 16 bits.
    constexpr int64_t kLargestBoundedSize = 0xFFFD;

    // at() throws for a code beyond the table, where kind() indexes without a check.
    const TypeRow& row = kRowOfCode.at(code);
    // Of(adNumeric, 10, 2) gives size 19, precision 10 and scale 2. A missing size is -1, which
    // clamps to precision 0.
    if (code == adNumeric || code == adDecimal) return {code, row.size, nAsByte(size), nAsByte(scale)};
    const bool hasSeconds = code == adDBTime || code == adDBTimeStamp;
    // The long types also leave here, since their size is -1 and not 0.
    if (row.size != 0) return {code, row.size, row.precision, nAsByte(hasSeconds ? scale : 0)};
    // Takes the row's code, so an unlisted code with size 50 becomes adVarWChar of 50.
    if (size > 0 && size <= kLargestBoundedSize) return {row.code, static_cast<LONG>(size)};
    return {row.kind == CellKind::Bytes ? adLongVarBinary : adLongVarWChar, kUnbounded};
}

CellKind DataType::kind() const { return kRowOfCode[code].kind; }

}  // namespace zdoldb::odbc
