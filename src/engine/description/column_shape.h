// The type and size of a column, and which values fit it.
#pragma once

#include <cstdint>

#include "values/type_maps.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/types.h"

namespace zdoldb {

// The bytes that a memo takes in a record: a marker, not its value.
inline constexpr uint32_t kMemoMarkerSize = 8;

// The bytes before the data of a counted binary, which hold its length.
inline constexpr uint32_t kCountedLengthSize = sizeof(uint16_t);

// The texts that are compared and sought as texts.
constexpr bool bIsTextColumn(ColumnType type) {
    using enum ColumnType;
    return bIsOneOf(type, Text, TextMemo, UnicodeText, UnicodeMemo, Character);
}

constexpr bool bIsTextMemoColumn(ColumnType type) {
    using enum ColumnType;
    return bIsOneOf(type, TextMemo, UnicodeMemo, TextMemo38);
}

constexpr bool bIsMemoColumn(ColumnType type) {
    return bIsTextMemoColumn(type) || type == ColumnType::BinaryMemo;
}

struct ColumnShape {
    ColumnType type = ColumnType::Text;
    uint32_t size = 1;      // of one element in the record, with a text's terminator or a binary's length
    uint32_t digits = 0;    // of a decimal, before its point
    uint32_t decimals = 0;  // of a decimal after its point, or of a time's fraction

    // Digits and decimals are taken only for the types that have them.
    static ColumnShape Of(const IItemDesc& item);

    // A Unicode text or memo as its 8-bit counterpart.
    ColumnShape As8Bit() const;

    DecimalShape AsDecimal() const { return {digits + decimals, decimals}; }

    // An automatic identifier as the integer of its size.
    ColumnShape WithoutAutoId() const;

    // Whether every value of `other` fits this shape.
    bool bAccepts(const ColumnShape& other) const;

    friend bool operator==(const ColumnShape&, const ColumnShape&) = default;
};

// The smallest type and its size for a number with these digits before and after the point. A
// double, when the digits are unknown or too many.
ColumnShape GetNumericColumnType(int32_t digits, int32_t decimals);

// The bytes of a decimal's slot.
uint32_t nDecimalSlotSize(uint32_t precision);

}  // namespace zdoldb
