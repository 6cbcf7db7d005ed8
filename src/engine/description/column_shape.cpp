#include "engine/description/column_shape.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/fixed_point.h"

#include "zdoldb/value_objects.h"

namespace zdoldb {
namespace {

struct IntegerType {
    int32_t digits;  // that a column of a database may have and still be read as this type
    ColumnShape shape;
};

constexpr IntegerType kIntegerTypes[] = {
    {2, {ColumnType::Int8, sizeof(int8_t)}},
    {4, {ColumnType::Int16, sizeof(int16_t)}},
    {9, {ColumnType::Int32, sizeof(int32_t)}},
    {19, {ColumnType::Int64, sizeof(int64_t)}},
};

constexpr int32_t kCurrencyDigits = 10;
constexpr int32_t kCurrencyDecimals = 6;

bool bNumberFits(ColumnType type, std::optional<DecimalShape> room) {
    const auto needed = bMapTypeCodeToColumnType(nValueTypeOfColumnType(type));
    return needed && room && needed->precision <= room->precision && needed->scale <= room->scale;
}

bool bAcceptsSameType(const ColumnShape& column, const ColumnShape& other) {
    using enum ColumnType;
    if (bIsOneOf(column.type, Text, Time, CountedBinary, UnicodeText)) return other.size <= column.size;
    return column.type != Decimal || (other.digits <= column.digits && other.decimals <= column.decimals);
}

}  // namespace

ColumnShape ColumnShape::Of(const IItemDesc& item) {
    using enum ColumnType;
    ColumnShape shape{item.nGetTypeCode(), item.nGetElementSize()};
    if (shape.type == Decimal) shape.digits = item.nGetDigits();
    if (bIsOneOf(shape.type, Decimal, Time, DateTime)) shape.decimals = item.nGetDecimals();
    return shape;
}

ColumnShape ColumnShape::As8Bit() const {
    if (type == ColumnType::UnicodeText) return {ColumnType::Text, size / uint32_t{sizeof(char16_t)}};
    if (type == ColumnType::UnicodeMemo) return {ColumnType::TextMemo, size};
    return *this;
}

ColumnShape ColumnShape::WithoutAutoId() const {
    if (type == ColumnType::AutoId32) return {ColumnType::Int32, size};
    if (type == ColumnType::AutoId64) return {ColumnType::Int64, size};
    return *this;
}

bool ColumnShape::bAccepts(const ColumnShape& other) const {
    using enum ColumnType;
    if (type == other.type) return bAcceptsSameType(*this, other);
    switch (type) {
        case AutoId64:
        case AutoId32:
        case Int8:
        case Int16:
        case Int32:
        case Int64:
        case UInt8:
        case UInt16:
        case UInt32:
        case UInt64:
        case Currency:
        case Type25: return bNumberFits(other.type, bMapTypeCodeToColumnType(nValueTypeOfColumnType(type)));
        case Decimal: return bNumberFits(other.type, AsDecimal());
        case Double: return other.type == Float;
        case DateText:
        case Time: return other.type == DateTime;
        case Date: return bIsOneOf(other.type, DateText, DateTime);
        case DateTime: return bIsOneOf(other.type, DateText, Time, Date);
        case Binary:
        case BinaryMemo: return other.type == CountedBinary;
        case UnicodeText: return other.type == Text && other.size <= size * sizeof(char16_t);
        case TextMemo: return bIsOneOf(other.type, Text, FixedText);
        case UnicodeMemo: return bIsOneOf(other.type, Text, TextMemo, FixedText, UnicodeText);
        case None:
        case Text:
        case Float:
        case Type8:
        case Double13:
        case FixedText:
        case CountedBinary:
        case Character:
        case Boolean:
        case Converted32:
        case Converted33:
        case Uuid:
        case AutoUuid:
        case Uuid256:
        case AutoUuid256:
        case TextMemo38:
        case Type39: break;
    }
    return false;
}

ColumnShape GetNumericColumnType(int32_t digits, int32_t decimals) {
    const int64_t precision = int64_t{digits} + decimals;
    if (digits < 0 || decimals < 0 || precision == 0 || precision > IHostDecimal::kMaxPrecision) {
        return {ColumnType::Double, sizeof(double)};
    }
    for (const IntegerType& integer : kIntegerTypes) {
        if (decimals == 0 && digits <= integer.digits) return integer.shape;
    }
    if (digits <= kCurrencyDigits && decimals <= kCurrencyDecimals) {
        return {ColumnType::Currency, sizeof(Fixed80)};
    }
    return {ColumnType::Decimal, nDecimalSlotSize(static_cast<uint32_t>(precision)),
            static_cast<uint32_t>(digits), static_cast<uint32_t>(decimals)};
}

uint32_t nDecimalSlotSize(uint32_t precision) {
    constexpr double kSignBits = 1;
    return static_cast<uint32_t>(std::ceil((precision * std::log2(10.0) + kSignBits) / CHAR_BIT));
}

}  // namespace zdoldb
