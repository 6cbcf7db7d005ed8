// The families of type codes, and the maps between them and the column types.
#pragma once

#include <optional>

#include "zdoldb/types.h"

namespace zdoldb {

// The type of the values of a column, and the column that suits values of a type. `None` when there
// is none.
TypeCode nValueTypeOfColumnType(ColumnType type);
ColumnType nColumnTypeOfValueType(TypeCode type);

constexpr bool bIsUnicodeColumnType(ColumnType type) {
    return type == ColumnType::UnicodeText || type == ColumnType::UnicodeMemo;
}

// How many digits a number has in all, and how many of them come after the point.
struct DecimalShape {
    uint32_t precision = 0;
    uint32_t scale = 0;

    friend bool operator==(const DecimalShape&, const DecimalShape&) = default;
};

// The digits that a column needs for every value of a boolean, integer or fixed-point type.
std::optional<DecimalShape> bMapTypeCodeToColumnType(TypeCode type);

constexpr bool bIsOneOf(auto type, auto... listed) { return ((type == listed) || ...); }

// The booleans, integers, reals, fixed-point numbers and decimals.
constexpr bool bIsNumericType(TypeCode type) { return type >= TypeCode::Boolean && type <= TypeCode::Type14; }

// The 8-bit texts and the UTF-16 texts that are neither dates nor times.
constexpr bool bIsPlainAnsiType(TypeCode type) {
    using enum TypeCode;
    return bIsOneOf(type, AnsiChar, AnsiText, VmAnsiString, AnsiText21, AnsiText22, AnsiText23, AnsiText134);
}
constexpr bool bIsPlainWideType(TypeCode type) {
    using enum TypeCode;
    return bIsOneOf(type, VmString, WideText20, WideChar, WideText);
}
constexpr bool bIsPlainTextType(TypeCode type) { return bIsPlainAnsiType(type) || bIsPlainWideType(type); }

// The same with the digit texts of dates and times.
constexpr bool bIsAnsiTextType(TypeCode type) {
    return bIsPlainAnsiType(type) || bIsOneOf(type, TypeCode::AnsiDateText, TypeCode::AnsiTimeText);
}
constexpr bool bIsWideTextType(TypeCode type) {
    return bIsPlainWideType(type) || bIsOneOf(type, TypeCode::WideDateText, TypeCode::WideTimeText);
}
constexpr bool bIsTextType(TypeCode type) { return bIsAnsiTextType(type) || bIsWideTextType(type); }

constexpr bool bIsDateTextType(TypeCode type) {
    return bIsOneOf(type, TypeCode::WideDateText, TypeCode::AnsiDateText);
}
constexpr bool bIsTimeTextType(TypeCode type) {
    return bIsOneOf(type, TypeCode::WideTimeText, TypeCode::AnsiTimeText);
}
constexpr bool bIsDateOrTimeType(TypeCode type) {
    return bIsDateTextType(type) || bIsTimeTextType(type) || type == TypeCode::DateTime;
}

constexpr bool bIsUuidType(TypeCode type) { return bIsOneOf(type, TypeCode::Uuid, TypeCode::Uuid256); }

// The types that hold a host string of text or of bytes.
constexpr bool bIsHostStringType(TypeCode type) {
    using enum TypeCode;
    return bIsOneOf(type, VmString, VmString148, VmString149, VmAnsiString, VmBuffer, Uuid256);
}

// The types that hold a counted object, for which no bytes can stand.
constexpr bool bIsObjectType(TypeCode type) {
    using enum TypeCode;
    return bIsOneOf(type, Object30, Object50, Object65, ComInterface, HostObject108, HostObject111,
                    HostObject124, HostObject135, HostObject136, HostObject141, HostObject142, HostObject143,
                    Type160);
}

// The types whose raw form is the pointer that they hold, not the address of their value area.
constexpr bool bRawFormIsPointer(TypeCode type) {
    using enum TypeCode;
    return bIsObjectType(type) || bIsOneOf(type, Decimal, AnsiText, WideText, ByteRange);
}

}  // namespace zdoldb
