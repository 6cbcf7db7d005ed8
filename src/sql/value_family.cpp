#include "sql/value_family.h"

#include "values/type_maps.h"

namespace zdoldb {

ValueFamilies nValueTypeFamily(TypeCode type) {
    using enum TypeCode;
    if ((type >= UInt8 && type <= Int64) || type == Type14) return ValueFamily::Integer;
    if (bIsOneOf(type, Float, Double)) return ValueFamily::Real;
    if (bIsOneOf(type, VmString, AnsiChar, AnsiText, VmAnsiString, WideChar, WideText))
        return ValueFamily::Text;
    if (bIsDateOrTimeType(type) || type == Type27) return ValueFamily::DateTime;
    if (bIsOneOf(type, VmBuffer, ByteRange, Uuid, Uuid256)) return ValueFamily::Binary;
    if (type == Boolean) return ValueFamily::Boolean;
    if (bIsOneOf(type, FixedPoint, Decimal)) return ValueFamily::Decimal;
    return {};
}

bool bIsWideNumericValueType(TypeCode type) {
    constexpr TypeCode kUnheldNumber{32};  // no typed value holds one
    return bIsOneOf(type, TypeCode::Int64, TypeCode::FixedPoint, TypeCode::Decimal, kUnheldNumber);
}

}  // namespace zdoldb
