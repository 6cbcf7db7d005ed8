#include "values/type_maps.h"

namespace zdoldb {

TypeCode nValueTypeOfColumnType(ColumnType type) {
    using enum ColumnType;
    switch (type) {
        case Boolean: return TypeCode::Boolean;
        case UInt8: return TypeCode::UInt8;
        case UInt16: return TypeCode::UInt16;
        case UInt32: return TypeCode::UInt32;
        case UInt64: return TypeCode::UInt64;
        case Int8: return TypeCode::Int8;
        case Int16: return TypeCode::Int16;
        case AutoId32:
        case Int32: return TypeCode::Int32;
        case AutoId64:
        case Int64: return TypeCode::Int64;
        case Currency: return TypeCode::FixedPoint;
        case Float: return TypeCode::Float;
        case Double:
        case Double13: return TypeCode::Double;
        case Decimal: return TypeCode::Decimal;
        case Character: return TypeCode::AnsiChar;
        case Text:
        case FixedText:
        case TextMemo:
        case TextMemo38: return TypeCode::VmAnsiString;
        case UnicodeText:
        case UnicodeMemo: return TypeCode::VmString;
        case Date:
        case DateText: return TypeCode::AnsiDateText;
        case Time: return TypeCode::AnsiTimeText;
        case DateTime: return TypeCode::DateTime;
        case Type25: return TypeCode::Type27;
        case Binary:
        case BinaryMemo:
        case CountedBinary: return TypeCode::VmBuffer;
        case Converted32: return TypeCode::HostObject135;
        case Converted33: return TypeCode::HostObject136;
        case Uuid:
        case AutoUuid: return TypeCode::Uuid;
        case Uuid256:
        case AutoUuid256: return TypeCode::Uuid256;
        case Type39: return TypeCode::Type160;
        case None:
        case Type8: break;
    }
    return TypeCode::None;
}

ColumnType nColumnTypeOfValueType(TypeCode type) { return TraitsOf(type).column; }

std::optional<DecimalShape> bMapTypeCodeToColumnType(TypeCode type) {
    const TypeTraits& traits = TraitsOf(type);
    if (traits.digits == 0) return std::nullopt;
    return DecimalShape{.precision = traits.digits, .scale = traits.decimals};
}

}  // namespace zdoldb
