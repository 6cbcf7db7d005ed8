/*
 * Builds the VARIANT for a cell, with the column's type choosing the exact variant type. VariantOf
 * goes by the cell's kind, and each helper falls back to a wider number or to the text when the
 * preferred form cannot hold the value. An odd value thus reaches the caller instead of raising a
 * conversion error.
 */
#include <array>
#include <limits>
#include <utility>

#include "ado_on_odbc/data/conversion.h"
#include "ado_on_odbc/text.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {
namespace {

Variant TextVariant(std::string_view utf8) {
    constexpr size_t kShortText = 256;
    // UTF-8 never has fewer bytes than UTF-16 has units, so 256 bytes fit the buffer on the stack.
    if (utf8.size() > kShortText) return Variant::Text(FromUtf8(utf8));
    std::array<char16_t, kShortText> units;
    return Variant::Text({units.data(), nUtf8ToUtf16(utf8, units.data())});
}

// Every integer member of a VARIANT starts at the same address, low byte first.
template <class Integer>
bool bMakeInteger(int64_t number, VARTYPE type, Variant& out) {
    // A number outside the type's range is left to the caller, which then makes a wider variant.
    if (!std::in_range<Integer>(number)) return false;
    out.vt = type;
    out.llVal = number;
    return true;
}

bool bMakeIntegerOf(DataTypeEnum type, int64_t number, Variant& out) {
    switch (type) {
        case adBoolean:
            return bMakeInteger<VARIANT_BOOL>(number ? VARIANT_TRUE : VARIANT_FALSE, VT_BOOL, out);
        case adTinyInt: return bMakeInteger<int8_t>(number, VT_I1, out);
        case adUnsignedTinyInt: return bMakeInteger<uint8_t>(number, VT_UI1, out);
        case adSmallInt: return bMakeInteger<int16_t>(number, VT_I2, out);
        case adUnsignedSmallInt: return bMakeInteger<uint16_t>(number, VT_UI2, out);
        case adInteger: return bMakeInteger<int32_t>(number, VT_I4, out);
        case adUnsignedInt: return bMakeInteger<uint32_t>(number, VT_UI4, out);
        // Includes the 64-bit types, which IntegerVariant answers as a DECIMAL.
        default: return false;
    }
}

// Every path fills the one value that is answered, so that it is made where the caller reads it.
Variant IntegerVariant(int64_t number, DataTypeEnum type) {
    Variant value;
    if (bMakeIntegerOf(type, number, value)) return value;

    // 2^53, up to which a double holds every whole number.
    constexpr int64_t kLargestExactReal = int64_t{1} << std::numeric_limits<double>::digits;
    if (type == adDouble && number >= -kLargestExactReal && number <= kLargestExactReal) {
        value.dblVal = static_cast<double>(number);
        value.vt = VT_R8;
    } else {
        const auto bits = static_cast<uint64_t>(number);
        // Negating the unsigned bits gives the right magnitude even for the least int64_t, whose
        // own negation would overflow.
        value.decVal = MakeDecimal(number < 0 ? -bits : bits, number < 0);
        value.vt = VT_DECIMAL;
    }
    return value;
}

Variant RealVariant(double number, DataTypeEnum type) {
    Variant value = Variant::Double(number);
    if (type == adSingle) {
        value.vt = VT_R4;
        value.fltVal = static_cast<float>(number);
    }
    return value;
}

Variant DecimalVariant(std::string_view digits) {
    // Made first because VarDecFromStr reads a BSTR, and it also serves as the answer when nothing
    // else fits.
    Variant text = TextVariant(digits);
    if (bIsWiderThanDecimal(digits)) return text;
    if (DECIMAL number{}; SUCCEEDED(VarDecFromStr(text.bstrVal, 0, 0, &number)))
        return Variant::Decimal(number);
    // Takes numbers that a DECIMAL refuses, such as 1e40.
    if (const auto real = ParseNumber<double>(digits)) return Variant::Double(*real);
    return text;
}

Variant DateVariant(std::string_view text) {
    // The zero date names no day, so it is answered as NULL.
    if (text.starts_with("0000-00-00")) return Variant::Null();
    const std::optional<SYSTEMTIME> time = ParseDateText(text);
    // Year 0 passes the parser's calendar check but is not made a DATE, so "0000-05-01" comes back
    // as its text.
    const std::optional<DATE> date = time && time->wYear != 0 ? JoinVariantDate(*time) : std::nullopt;
    return date ? Variant::Date(*date) : TextVariant(text);
}

}  // namespace

Variant VariantOf(const Cell& cell, const DataType& type) {
    switch (cell.kind) {
        case CellKind::Null: break;
        case CellKind::Integer: return IntegerVariant(cell.integer, type.code);
        case CellKind::Real: return RealVariant(cell.real, type.code);
        case CellKind::Decimal: return DecimalVariant(cell.bytes);
        case CellKind::Date:
        case CellKind::Time:
        case CellKind::Timestamp: return DateVariant(cell.bytes);
        case CellKind::Text: return TextVariant(cell.bytes);
        case CellKind::Bytes: return Variant::Bytes(std::as_bytes(std::span(cell.bytes)));
    }
    return Variant::Null();
}

}  // namespace zdoldb::odbc
