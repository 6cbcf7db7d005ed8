// Between typed values and the VARIANTs in which ADO hands values over.
#pragma once

#include <cstdint>
#include <optional>

#include "core/text.h"
#include "platform/automation.h"
#include "values/typed_value.h"

namespace zdoldb {

// The type of the value that a VARIANT of this type gives; `None` when it gives none.
TypeCode nValueTypeFromVarType(VARTYPE type);

// VT_EMPTY and VT_NULL only set the NULL flag. A text ends at its first zero, and before a U+FF00
// that is not its first character. An unsupported type leaves `value` without a type.
Status nVariantToValue(const VARIANT& variant, CNatTypedValue& value);

// What an ADO parameter needs to know of a value. A writer leaves alone what its type does not tell.
struct VariantSize {
    uint64_t size = 0;  // characters of a text, bytes of anything else
    uint32_t precision = 0;
};

// What a fixed-point number becomes when it has more than the four decimals of a currency.
enum class InexactCurrency { Rounded, AsDecimal };

// Chooses the VARIANT's type by the value's, and for 64-bit integers and fixed-point numbers by the
// number too. A decimal that no DECIMAL holds is its exact text, with a point. A blank date or time and
// an empty buffer are VT_NULL. A failure leaves `variant` alone.
Status nValueToVariant(const CNatTypedValue& value, Variant& variant, VariantSize& size,
                       InexactCurrency inexact);

// The writers of single types.

// Straight from the raw bytes of an integer or a floating-point number, as `nValueToVariant` writes it.
// False, leaving `variant` alone, for another type or for bytes that are not of the type's size.
bool bNumberToVariant(TypeCode type, ByteView number, Variant& variant, VariantSize& size);
void Int64ToVariant(int64_t number, Variant& variant, VariantSize& size);
void UInt64ToVariant(uint64_t number, Variant& variant, VariantSize& size);
Status nBytesToVariant(ByteView bytes, Variant& variant);

// A VT_BSTR of the UTF-16 units in `units`, which need not be aligned.
Variant UnitsToVariant(ByteView units);

// What an error shows of a value.
inline constexpr size_t kMaxTraceLength = 255;

// The VARIANT as text for an error message, cut to `limit` characters.
CNatString VariantToTraceText(const VARIANT& variant, size_t limit = kNotFound);

}  // namespace zdoldb
