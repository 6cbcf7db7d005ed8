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

ColumnType nColumnTypeOfValueType(TypeCode type) {
    using enum TypeCode;
    switch (type) {
        case Boolean: return ColumnType::Boolean;
        case UInt8: return ColumnType::UInt8;
        case UInt16: return ColumnType::UInt16;
        case UInt32: return ColumnType::UInt32;
        case Type14:
        case UInt64: return ColumnType::UInt64;
        case Int8: return ColumnType::Int8;
        case Int16: return ColumnType::Int16;
        case Int32: return ColumnType::Int32;
        case Int64: return ColumnType::Int64;
        case FixedPoint: return ColumnType::Currency;
        case Float: return ColumnType::Float;
        case Double: return ColumnType::Double;
        case Decimal: return ColumnType::Decimal;
        case AnsiChar: return ColumnType::Character;
        case AnsiText: return ColumnType::Text;
        case VmAnsiString: return ColumnType::TextMemo;
        case WideChar:
        case WideText: return ColumnType::UnicodeText;
        case VmString: return ColumnType::UnicodeMemo;
        case AnsiDateText:
        case WideDateText: return ColumnType::Date;
        case AnsiTimeText:
        case WideTimeText: return ColumnType::Time;
        case DateTime: return ColumnType::DateTime;
        case Type27: return ColumnType::Type25;
        case VmBuffer: return ColumnType::BinaryMemo;
        case HostObject135: return ColumnType::Converted32;
        case HostObject136: return ColumnType::Converted33;
        case Uuid: return ColumnType::Uuid;
        case Uuid256: return ColumnType::Uuid256;
        case None:
        case Int64Alias:
        case WideText20:
        case AnsiText21:
        case AnsiText22:
        case AnsiText23:
        case ByteRange:
        case Object30:
        case Object50:
        case Object65:
        case ComInterface:
        case HostObject108:
        case HostObject111:
        case HostObject124:
        case AnsiText134:
        case HostObject141:
        case HostObject142:
        case HostObject143:
        case VmString148:
        case VmString149:
        case Type150:
        case Type151:
        case Type160: break;
    }
    return ColumnType::None;
}

std::optional<DecimalShape> bMapTypeCodeToColumnType(TypeCode type) {
    using enum TypeCode;
    switch (type) {
        case Boolean: return DecimalShape{.precision = 1};
        case UInt8:
        case Int8: return DecimalShape{.precision = 3};
        case UInt16:
        case Int16: return DecimalShape{.precision = 5};
        case UInt32:
        case Int32: return DecimalShape{.precision = 10};
        case UInt64:
        case Int64:
        case Type14:
        case Type27: return DecimalShape{.precision = 19};
        case FixedPoint: return DecimalShape{.precision = 33, .scale = 5};
        case None:
        case Float:
        case Double:
        case Decimal:
        case Int64Alias:
        case VmString:
        case AnsiChar:
        case AnsiText:
        case VmAnsiString:
        case WideText20:
        case AnsiText21:
        case AnsiText22:
        case AnsiText23:
        case WideDateText:
        case WideTimeText:
        case DateTime:
        case VmBuffer:
        case ByteRange:
        case Object30:
        case Object50:
        case Object65:
        case WideChar:
        case ComInterface:
        case HostObject108:
        case WideText:
        case HostObject111:
        case HostObject124:
        case AnsiDateText:
        case AnsiTimeText:
        case AnsiText134:
        case HostObject135:
        case HostObject136:
        case HostObject141:
        case HostObject142:
        case HostObject143:
        case VmString148:
        case VmString149:
        case Type150:
        case Type151:
        case Uuid:
        case Uuid256:
        case Type160: break;
    }
    return std::nullopt;
}

}  // namespace zdoldb
