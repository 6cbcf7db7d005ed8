// The facts of each type code, one row a code, and the maps between the type codes and the column types.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "core/guid.h"
#include "zdoldb/types.h"
#include "zdoldb/value_objects.h"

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

// ---- The row of a type code ----

// What a value of the type is.
enum class TypeFamily : uint8_t {
    None,  // no value
    Boolean,
    Integer,
    Real,
    FixedPoint,
    Decimal,
    Text,      // characters that are not the digits of a date or a time
    DateText,  // the digits YYYYMMDD
    TimeText,  // the digits HHMMSSCCC
    DateTime,
    Stamp,  // eight bytes that sort as a 64-bit integer
    Bytes,
    Uuid,
    Object,  // a counted object, for which no bytes can stand
    Opaque,  // stored, copied and released without the library knowing what it means
};

// The unit of a text, or none.
enum class TextUnit : uint8_t { None, Ansi, Wide };

// The C++ number that a value area holds.
enum class NumberKind : uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float, Double };

// How the values of a type are laid out in a key.
enum class StorageClass {
    AnsiText,  // padded with zeros, and terminated
    WideText,  // the same, each unit with its high byte first
    Int8,
    Int16,
    Int32,  // also every type that has no class of its own
    Int64,
    UInt8,
    UInt16,
    UInt32,
    UInt64,
    Float,
    Double,
    FixedPoint,
    Decimal,
    DateTime,
    Hexadecimal,  // two lower-case digits for each byte, padded with "0"
    Bytes,
    Nothing,
};

// How a value buffer reads and writes a value of the type in its own bytes.
enum class BufferForm : uint8_t {
    Bytes,     // the value's bytes as they are
    Nothing,   // there is no value to read
    Boolean,   // one truth, whatever the bits that say true
    Decimal,   // at the shape that the item describes
    DateTime,  // as the digits of a date or time item, else as it is
};

// What a typed value of the type becomes in a VARIANT.
enum class VariantForm : uint8_t {
    Direct,  // the VARIANT of the same raw form, where there is one
    Bool,
    Int64,
    UInt64,
    FixedPoint,
    Decimal,
    WideText,
    AnsiText,
    Character,  // an 8-bit character, as a text of one unit
    DigitText,  // the digits of a date or a time, as a date
    Date,
    Bytes,
};

// How a column buffer hands a value of the type to the provider.
enum class ProviderForm : uint8_t {
    Typed,     // as the VARIANT of its typed value
    Zero,      // as the one-byte integer 0
    Int32,     // as the 32-bit integer of its area
    WideText,  // as its UTF-16 units
    AnsiText,  // as its 8-bit text, or as the number or the date that the column holds
    Uuid,      // as the text of a GUID in braces
    Bytes,
};

// What the library asks of a type code. A row leaves out the fields in which the type is like most.
struct TypeTraits {
    TypeFamily family = TypeFamily::Opaque;
    TextUnit unit = TextUnit::None;
    bool hostString = false;    // the value holds a host string of text or of bytes
    bool rawIsPointer = false;  // its raw form is the pointer that it holds, as every object's is
    std::optional<NumberKind> number = std::nullopt;  // of every integer, real and stamp
    uint32_t digits = 0;    // that a column needs for every value; 0 where no count suffices
    uint32_t decimals = 0;  // of those digits, after the point
    uint32_t dataSize = 0;  // the one size that plain bytes of the type may have; 0 where its converter says
    ColumnType column = ColumnType::None;  // the column that suits its values
    StorageClass key = StorageClass::Int32;
    BufferForm buffer = BufferForm::Bytes;
    VariantForm variant = VariantForm::Direct;
    ProviderForm provider = ProviderForm::Typed;
};

// One row a code. A code that is added to TypeCode and not here is a warning of the switch, which the
// build makes an error. A number that is no code has the row `{}`.
constexpr TypeTraits TypeRowOf(TypeCode code) {
    using enum TypeFamily;
    using Key = StorageClass;
    constexpr TextUnit kAnsi = TextUnit::Ansi, kWide = TextUnit::Wide;
    switch (code) {
        case TypeCode::None:
            return {.family = None, .buffer = BufferForm::Nothing, .provider = ProviderForm::Zero};
        case TypeCode::Boolean:
            return {.family = Boolean,
                    .digits = 1,
                    .column = ColumnType::Boolean,
                    .key = Key::Int8,
                    .buffer = BufferForm::Boolean,
                    .variant = VariantForm::Bool};
        case TypeCode::UInt8:
            return {.family = Integer,
                    .number = NumberKind::UInt8,
                    .digits = 3,
                    .column = ColumnType::UInt8,
                    .key = Key::UInt8};
        case TypeCode::UInt16:
            return {.family = Integer,
                    .number = NumberKind::UInt16,
                    .digits = 5,
                    .column = ColumnType::UInt16,
                    .key = Key::UInt16};
        case TypeCode::UInt32:
            return {.family = Integer,
                    .number = NumberKind::UInt32,
                    .digits = 10,
                    .column = ColumnType::UInt32,
                    .key = Key::UInt32};
        case TypeCode::UInt64:
            return {.family = Integer,
                    .number = NumberKind::UInt64,
                    .digits = 19,
                    .column = ColumnType::UInt64,
                    .key = Key::UInt64,
                    .variant = VariantForm::UInt64};
        case TypeCode::Int8:
            return {.family = Integer,
                    .number = NumberKind::Int8,
                    .digits = 3,
                    .column = ColumnType::Int8,
                    .key = Key::Int8};
        case TypeCode::Int16:
            return {.family = Integer,
                    .number = NumberKind::Int16,
                    .digits = 5,
                    .column = ColumnType::Int16,
                    .key = Key::Int16};
        case TypeCode::Int32:
            return {
                .family = Integer, .number = NumberKind::Int32, .digits = 10, .column = ColumnType::Int32};
        case TypeCode::Int64:
            return {.family = Integer,
                    .number = NumberKind::Int64,
                    .digits = 19,
                    .column = ColumnType::Int64,
                    .key = Key::Int64,
                    .variant = VariantForm::Int64};
        case TypeCode::FixedPoint:
            return {.family = FixedPoint,
                    .digits = 33,
                    .decimals = 5,
                    .column = ColumnType::Currency,
                    .key = Key::FixedPoint,
                    .variant = VariantForm::FixedPoint};
        case TypeCode::Float:
            return {
                .family = Real, .number = NumberKind::Float, .column = ColumnType::Float, .key = Key::Float};
        case TypeCode::Double:
            return {.family = Real,
                    .number = NumberKind::Double,
                    .column = ColumnType::Double,
                    .key = Key::Double};
        case TypeCode::Decimal:
            return {.family = Decimal,
                    .rawIsPointer = true,
                    .dataSize = IHostDecimal::kPackedSize,
                    .column = ColumnType::Decimal,
                    .key = Key::Decimal,
                    .buffer = BufferForm::Decimal,
                    .variant = VariantForm::Decimal};
        // Keyed as the default class, unlike the other integers.
        case TypeCode::Type14:
            return {
                .family = Integer, .number = NumberKind::UInt64, .digits = 19, .column = ColumnType::UInt64};
        case TypeCode::Int64Alias: return {};
        case TypeCode::VmString:
            return {.family = Text,
                    .unit = kWide,
                    .hostString = true,
                    .column = ColumnType::UnicodeMemo,
                    .key = Key::WideText,
                    .variant = VariantForm::WideText,
                    .provider = ProviderForm::WideText};
        case TypeCode::AnsiChar:
            return {.family = Text,
                    .unit = kAnsi,
                    .column = ColumnType::Character,
                    .key = Key::UInt8,
                    .variant = VariantForm::Character,
                    .provider = ProviderForm::AnsiText};
        case TypeCode::AnsiText:
            return {.family = Text,
                    .unit = kAnsi,
                    .rawIsPointer = true,
                    .column = ColumnType::Text,
                    .key = Key::AnsiText,
                    .variant = VariantForm::AnsiText,
                    .provider = ProviderForm::AnsiText};
        case TypeCode::VmAnsiString:
            return {.family = Text,
                    .unit = kAnsi,
                    .hostString = true,
                    .column = ColumnType::TextMemo,
                    .key = Key::AnsiText,
                    .variant = VariantForm::AnsiText,
                    .provider = ProviderForm::AnsiText};
        // No typed value holds these texts, so only their family counts.
        case TypeCode::WideText20: return {.family = Text, .unit = kWide};
        case TypeCode::AnsiText21:
        case TypeCode::AnsiText22:
        case TypeCode::AnsiText23: return {.family = Text, .unit = kAnsi, .key = Key::AnsiText};
        case TypeCode::AnsiText134: return {.family = Text, .unit = kAnsi};
        case TypeCode::WideDateText:
            return {.family = DateText,
                    .unit = kWide,
                    .column = ColumnType::Date,
                    .key = Key::AnsiText,
                    .variant = VariantForm::DigitText};
        case TypeCode::WideTimeText:
            return {.family = TimeText,
                    .unit = kWide,
                    .column = ColumnType::Time,
                    .key = Key::AnsiText,
                    .variant = VariantForm::DigitText};
        case TypeCode::AnsiDateText:
            return {.family = DateText,
                    .unit = kAnsi,
                    .column = ColumnType::Date,
                    .key = Key::AnsiText,
                    .variant = VariantForm::DigitText};
        case TypeCode::AnsiTimeText:
            return {.family = TimeText,
                    .unit = kAnsi,
                    .column = ColumnType::Time,
                    .key = Key::AnsiText,
                    .variant = VariantForm::DigitText};
        case TypeCode::DateTime:
            return {.family = DateTime,
                    .column = ColumnType::DateTime,
                    .key = Key::DateTime,
                    .buffer = BufferForm::DateTime,
                    .variant = VariantForm::Date};
        case TypeCode::Type27:
            return {.family = Stamp,
                    .number = NumberKind::Int64,
                    .digits = 19,
                    .column = ColumnType::Type25,
                    .key = Key::Int64};
        case TypeCode::VmBuffer:
            return {.family = Bytes,
                    .hostString = true,
                    .column = ColumnType::BinaryMemo,
                    .key = Key::Hexadecimal,
                    .variant = VariantForm::Bytes,
                    .provider = ProviderForm::Bytes};
        case TypeCode::ByteRange: return {.family = Bytes, .rawIsPointer = true, .key = Key::Nothing};
        case TypeCode::WideChar:
            return {.family = Text,
                    .unit = kWide,
                    .column = ColumnType::UnicodeText,
                    .provider = ProviderForm::WideText};
        case TypeCode::WideText:
            return {.family = Text,
                    .unit = kWide,
                    .rawIsPointer = true,
                    .column = ColumnType::UnicodeText,
                    .key = Key::WideText,
                    .variant = VariantForm::WideText,
                    .provider = ProviderForm::WideText};
        case TypeCode::Object30:
        case TypeCode::Object50:
        case TypeCode::Object65:
        case TypeCode::ComInterface:
        case TypeCode::HostObject108:
        case TypeCode::HostObject111:
        case TypeCode::HostObject124:
        case TypeCode::HostObject141:
        case TypeCode::HostObject142:
        case TypeCode::HostObject143: return {.family = Object};
        // The objects of the two columns whose bytes the item's converters make.
        case TypeCode::HostObject135:
            return {.family = Object,
                    .column = ColumnType::Converted32,
                    .key = Key::UInt32,
                    .provider = ProviderForm::Int32};
        case TypeCode::HostObject136:
            return {.family = Object,
                    .column = ColumnType::Converted33,
                    .key = Key::Bytes,
                    .provider = ProviderForm::Bytes};
        case TypeCode::Type160: return {.family = Object, .key = Key::Nothing};
        case TypeCode::VmString148:
        case TypeCode::VmString149: return {.hostString = true};
        case TypeCode::Type150:
        case TypeCode::Type151: return {};
        case TypeCode::Uuid:
            return {.family = Uuid,
                    .dataSize = kUuidSize,
                    .column = ColumnType::Uuid,
                    .key = Key::Bytes,
                    .provider = ProviderForm::Uuid};
        case TypeCode::Uuid256:
            return {.family = Uuid,
                    .hostString = true,
                    .dataSize = kUuid256Size,
                    .column = ColumnType::Uuid256,
                    .key = Key::Bytes,
                    .provider = ProviderForm::Bytes};
    }
    return {};
}

// Indexed by the code, which a type word keeps in its low byte.
inline constexpr auto kTypeTraits = [] {
    std::array<TypeTraits, kTypeCodeMask + 1> rows{};
    for (size_t code = 0; code < rows.size(); ++code) rows[code] = TypeRowOf(static_cast<TypeCode>(code));
    return rows;
}();

inline constexpr TypeTraits kNoCode{};

// Each integer, real and stamp says which number it holds.
static_assert(std::ranges::all_of(kTypeTraits, [](const TypeTraits& row) {
    return row.number.has_value() ==
           bIsOneOf(row.family, TypeFamily::Integer, TypeFamily::Real, TypeFamily::Stamp);
}));

constexpr const TypeTraits& TraitsOf(TypeCode type) {
    const auto code = static_cast<size_t>(type);
    return code < kTypeTraits.size() ? kTypeTraits[code] : kNoCode;
}

// Calls `use` with a `std::type_identity` of the C++ number.
template <class Use>
constexpr decltype(auto) WithNumberType(NumberKind number, Use&& use) {
    switch (number) {
        case NumberKind::Int8: return use(std::type_identity<int8_t>{});
        case NumberKind::UInt8: return use(std::type_identity<uint8_t>{});
        case NumberKind::Int16: return use(std::type_identity<int16_t>{});
        case NumberKind::UInt16: return use(std::type_identity<uint16_t>{});
        case NumberKind::Int32: return use(std::type_identity<int32_t>{});
        case NumberKind::UInt32: return use(std::type_identity<uint32_t>{});
        case NumberKind::Int64: return use(std::type_identity<int64_t>{});
        case NumberKind::UInt64: return use(std::type_identity<uint64_t>{});
        case NumberKind::Float: return use(std::type_identity<float>{});
        case NumberKind::Double: break;
    }
    return use(std::type_identity<double>{});
}

// ---- Families ----

// The booleans, integers, reals, fixed-point numbers and decimals.
constexpr bool bIsNumericType(TypeCode type) {
    using enum TypeFamily;
    return bIsOneOf(TraitsOf(type).family, Boolean, Integer, Real, FixedPoint, Decimal);
}

// The 8-bit texts and the UTF-16 texts that are neither dates nor times.
constexpr bool bIsPlainAnsiType(TypeCode type) {
    return TraitsOf(type).family == TypeFamily::Text && TraitsOf(type).unit == TextUnit::Ansi;
}
constexpr bool bIsPlainWideType(TypeCode type) {
    return TraitsOf(type).family == TypeFamily::Text && TraitsOf(type).unit == TextUnit::Wide;
}
constexpr bool bIsPlainTextType(TypeCode type) { return bIsPlainAnsiType(type) || bIsPlainWideType(type); }

// The same with the digit texts of dates and times.
constexpr bool bIsAnsiTextType(TypeCode type) { return TraitsOf(type).unit == TextUnit::Ansi; }
constexpr bool bIsWideTextType(TypeCode type) { return TraitsOf(type).unit == TextUnit::Wide; }
constexpr bool bIsTextType(TypeCode type) { return TraitsOf(type).unit != TextUnit::None; }

constexpr bool bIsDateTextType(TypeCode type) { return TraitsOf(type).family == TypeFamily::DateText; }
constexpr bool bIsTimeTextType(TypeCode type) { return TraitsOf(type).family == TypeFamily::TimeText; }
constexpr bool bIsDateOrTimeType(TypeCode type) {
    using enum TypeFamily;
    return bIsOneOf(TraitsOf(type).family, DateText, TimeText, DateTime);
}

constexpr bool bIsUuidType(TypeCode type) { return TraitsOf(type).family == TypeFamily::Uuid; }

// The types that hold a host string of text or of bytes.
constexpr bool bIsHostStringType(TypeCode type) { return TraitsOf(type).hostString; }

// The types that hold a counted object, for which no bytes can stand.
constexpr bool bIsObjectType(TypeCode type) { return TraitsOf(type).family == TypeFamily::Object; }

// The types whose raw form is the pointer that they hold, not the address of their value area.
constexpr bool bRawFormIsPointer(TypeCode type) { return bIsObjectType(type) || TraitsOf(type).rawIsPointer; }

}  // namespace zdoldb
