/*
 * Converts a VARIANT into an OwnedCell, either to fit a column's type (ConvertForColumn) or to
 * travel as a parameter by its own type (ConvertParameter). Both pick a helper for the kind, and
 * the helpers lean on Automation's conversions through Changed, except where those would lose
 * digits or change a value's meaning. What cannot be converted or does not fit leaves as an
 * exception, and a few paths have by then already written to the cell.
 */
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "ado_on_odbc/data/conversion.h"
#include "ado_on_odbc/failure.h"
#include "ado_on_odbc/text.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {
namespace {

constexpr LONG kGuidBytes = 16;

[[noreturn]] void FailToConvert() { Fail(DB_E_CANTCONVERTVALUE, "The value is not of the column's type."); }
[[noreturn]] void FailToFit() { Fail(DB_E_DATAOVERFLOW, "The value is too large for the column."); }

// Keeps three failures apart: lack of memory becomes bad_alloc, an overflow is reported as a value
// too large, and the rest as a value of the wrong type.
void CheckConversion(HRESULT result) {
    if (result == E_OUTOFMEMORY) throw std::bad_alloc();
    if (result == DISP_E_OVERFLOW) FailToFit();
    if (FAILED(result)) FailToConvert();
}

// True is 1 in a database, where Automation makes it -1.
Variant Changed(const VARIANT& value, VARTYPE type) {
    // The second call gets a VT_I4, so the recursion ends there. Without this step True would
    // reach a numeric or text column as -1.
    if (value.vt == VT_BOOL && type != VT_BOOL) return Changed(Variant::Int32(value.boolVal != 0), type);
    Variant changed;
    // Windows declares the source as not const, and only reads it.
    CheckConversion(VariantChangeType(&changed, const_cast<VARIANT*>(&value), 0, type));
    return changed;
}

// The forms in which the library sends its integers take a short way.
int64_t nIntegerOf(const VARIANT& value) {
    if (value.vt == VT_I4) return value.lVal;
    if (value.vt == VT_UI4) return value.ulVal;
    const DECIMAL& number = value.decVal;
    // With no scale and no high part, Lo64 is the whole magnitude and the sign stands apart.
    if (value.vt == VT_DECIMAL && number.scale == 0 && number.Hi32 == 0) {
        const bool isNegative = number.sign == DECIMAL_NEG;
        if (std::in_range<int64_t>(number.Lo64)) {
            const auto magnitude = static_cast<int64_t>(number.Lo64);
            return isNegative ? -magnitude : magnitude;
        }
        // Wine's Automation refuses the least number, though it fits.
        constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
        // Its magnitude, 2^63, is one more than int64_t can hold, so the negation above cannot
        // produce it.
        if (isNegative && number.Lo64 == static_cast<uint64_t>(kLeast)) return kLeast;
    }
    // Decimals with a fraction, magnitudes too large for the short way and all other types end
    // here, where an overflow is reported as such.
    return Changed(value, VT_I8).llVal;
}

double nRealOf(const VARIANT& value) {
    return value.vt == VT_R8 ? value.dblVal : Changed(value, VT_R8).dblVal;
}

Cell RealCell(double number) {
    // Infinities and NaN are refused here, before they can reach a driver.
    if (!std::isfinite(number)) FailToConvert();
    return Cell::OfReal(number);
}

void SetDecimal(const DECIMAL& number, OwnedCell& out) {
    // The digits are made before the cell is touched, so a failed conversion leaves its old value.
    Bstr digits;
    CheckConversion(VarBstrFromDec(const_cast<DECIMAL*>(&number), 0, 0, digits.put()));
    AssignExactUtf8(out.Become(CellKind::Decimal), digits.view());
}

// The digits of a number's text: the whole part without its leading zeros, and the fraction without its
// trailing ones. Nothing for a text that is not a sign, digits and a point.
struct PlainNumber {
    std::string_view whole;
    std::string_view fraction;
};

// "-007.50" gives whole "7" and fraction "5"; ".5" has an empty whole part. A lone "." and "1e5"
// give nothing. The parts borrow from the text.
std::optional<PlainNumber> PlainNumberOf(std::string_view text) {
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
    const size_t point = text.find('.');
    PlainNumber number{.whole = text.substr(0, point),
                       .fraction = point == text.npos ? std::string_view() : text.substr(point + 1)};
    const auto bIsDigits = [](std::string_view digits) { return std::ranges::all_of(digits, bIsDigit); };
    if (number.whole.empty() && number.fraction.empty()) return std::nullopt;
    if (!bIsDigits(number.whole) || !bIsDigits(number.fraction)) return std::nullopt;

    // For a whole part of zeros only, the search finds nothing and the minimum removes all of it,
    // so "000" becomes empty.
    number.whole.remove_prefix(std::min(number.whole.find_first_not_of('0'), number.whole.size()));
    // When no digit but zero is found, npos + 1 wraps to 0 and the fraction becomes empty.
    number.fraction = number.fraction.substr(0, number.fraction.find_last_not_of('0') + 1);
    return number;
}

// No DECIMAL holds it, so its text is kept as it is, and refused where the column cannot keep every digit.
void SetWideDecimal(std::string_view text, const DataType& column, OwnedCell& out) {
    // The value is there because the caller comes here only after bIsWiderThanDecimal, which has
    // parsed the same text.
    const PlainNumber number = PlainNumberOf(text).value();
    // A column of precision 38 and scale 10 takes up to 28 whole digits and 10 decimals. Precision
    // 0 means that it is not known, and then the whole part is not limited.
    const bool fits =
        number.fraction.size() <= column.scale &&
        (column.precision == 0 || number.whole.size() <= size_t{column.precision} - column.scale);
    if (!fits) FailToFit();
    out.Become(CellKind::Decimal) = text;
}

void ConvertToDecimal(const VARIANT& value, const DataType& column, OwnedCell& out) {
    if (value.vt == VT_BSTR) {
        const std::string text = ToUtf8(BstrText(value.bstrVal));
        if (bIsWiderThanDecimal(text)) return SetWideDecimal(text, column, out);
    }
    DECIMAL number = Changed(value, VT_DECIMAL).decVal;
    // Surplus decimals are rounded here, so 1.239 for scale 2 is stored as 1.24, whereas a wide
    // number with too many decimals is refused.
    CheckConversion(VarDecRound(&number, column.scale, &number));
    SetDecimal(number, out);
}

SYSTEMTIME MomentOf(const VARIANT& value) {
    std::optional<SYSTEMTIME> time;
    if (value.vt == VT_DATE) time = SplitVariantDate(value.date);
    if (value.vt == VT_BSTR) time = ParseDateText(ToUtf8(BstrText(value.bstrVal)));
    // Reached by other types, by texts that do not parse and by dates that cannot be split.
    if (!time) FailToConvert();
    return *time;
}

void SetDate(const VARIANT& value, const DataType& column, DateUse use, OwnedCell& out) {
    // A moment compared with a date column keeps its time of day, so its cell must say Timestamp
    // and not Date. Stored in the same column, it is cut to the date.
    const bool keepsTime = column.kind() == CellKind::Date && use != DateUse::Stored;
    out.Become(keepsTime ? CellKind::Timestamp : column.kind()) = DateText(MomentOf(value), column, use);
}

// Unlike Automation's own, this text reads back as the same number.
std::string RealText(const VARIANT& real) {
    std::array<char, 32> text;
    // A float is written as a float: widened first, 0.1 would come out as 0.10000000149011612.
    char* const end = real.vt == VT_R4 ? std::to_chars(text.begin(), text.end(), real.fltVal).ptr
                                       : std::to_chars(text.begin(), text.end(), real.dblVal).ptr;
    return {text.data(), end};
}

void AssignText(std::string& text, const VARIANT& value) {
    if (value.vt == VT_BSTR) {
        AssignExactUtf8(text, BstrText(value.bstrVal));
    } else if (value.vt == kVtByteArray) {
        const std::string_view bytes = RawBytesOf(value);
        // An odd number of bytes cannot be UTF-16 units.
        if (bytes.size() % sizeof(char16_t) != 0) FailToConvert();
        std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
        std::ranges::copy(bytes, reinterpret_cast<char*>(units.data()));
        AssignExactUtf8(text, units);
    } else if (value.vt == VT_DATE) {
        text = DateText(MomentOf(value), PlainTimestamp(), DateUse::Stored);
    } else if (value.vt == VT_R4 || value.vt == VT_R8) {
        text = RealText(value);
    } else {
        // Integers, currency, decimals and booleans come here; True becomes "1" by way of Changed.
        AssignExactUtf8(text, Changed(value, VT_BSTR).text());
    }
}

// A fixed text comes back without its padding, so it is sent without.
void ConvertToText(const VARIANT& value, const DataType& column, OwnedCell& out) {
    std::string& text = out.Become(CellKind::Text);
    AssignText(text, value);
    while (column.code == adWChar && text.ends_with(' ')) text.pop_back();
    // The size counts characters and the text is UTF-8, where a character takes at least one byte.
    // So a text with no more bytes than the size fits without being counted.
    if (column.bIsLong() || std::ssize(text) <= column.size) return;
    // Leaving out the trail bytes counts characters: "été" has 5 bytes, 2 of them trail bytes, and
    // fits a size of 3.
    if (std::ssize(text) - std::ranges::count_if(text, bIsUtf8TrailByte) > column.size) FailToFit();
}

// A GUID travels as its text in braces, also to a column that holds its bytes.
bool bSetGuidBytes(const VARIANT& value, const DataType& column, OwnedCell& out) {
    // Answering false leaves the cell untouched, so that the caller can go on with its ordinary
    // conversion.
    if (value.vt != VT_BSTR || column.kind() != CellKind::Bytes || column.size != kGuidBytes) return false;
    std::string digits = ToUtf8(BstrText(value.bstrVal));
    if (!digits.starts_with('{') || !digits.ends_with('}')) return false;
    std::erase_if(digits, [](char c) { return c == '{' || c == '-' || c == '}'; });
    if (digits.size() != 2 * kGuidBytes) return false;

    // Become keeps the old bytes, so they are cleared before the loop appends.
    std::string& bytes = out.Become(CellKind::Bytes) = {};
    // Stops at the string's terminating null. The 32 digits checked above keep the steps of two
    // from jumping over it. The bytes follow the order of the text, not that of a GUID structure
    // in memory.
    for (const char* pair = digits.data(); *pair; pair += 2) {
        uint8_t byte = 0;
        // A pair such as "0G" is read only in part, and fails here instead of being taken for
        // other content.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) FailToConvert();
        bytes += static_cast<char>(byte);
    }
    return true;
}

void ConvertToBytes(const VARIANT& value, const DataType& column, OwnedCell& out) {
    if (bSetGuidBytes(value, column, out)) return;
    std::string& bytes = out.Become(CellKind::Bytes) = RawBytesOf(value);
    if (!column.bIsLong() && std::ssize(bytes) > column.size) FailToFit();
    // Pads a shorter value with zero bytes. The size check has to come first, because resize would
    // silently cut a longer one.
    if (column.code == adBinary) bytes.resize(column.size);
}

// A whole number goes as an integer, which every database compares exactly.
void SetExactNumber(const VARIANT& value, OwnedCell& out) {
    SetDecimal(Changed(value, VT_DECIMAL).decVal, out);
    // Texts that do not read as an int64_t, such as that of a VT_UI8 above its range, stay
    // decimals.
    if (const auto whole = ParseNumber<int64_t>(out.get().bytes)) out.Set(Cell::OfInteger(*whole));
}

}  // namespace

std::string_view RawBytesOf(const VARIANT& value) {
    if (value.vt == VT_BSTR) {
        // Borrows from the VARIANT, so the view must not outlive it. A null BSTR has length 0 and
        // gives an empty view.
        return {reinterpret_cast<const char*>(value.bstrVal), SysStringLen(value.bstrVal) * sizeof(char16_t)};
    }
    if (value.vt != kVtByteArray || !value.parray) FailToConvert();
    return {static_cast<const char*>(value.parray->pvData), value.parray->rgsabound[0].cElements};
}

// Counts from the first to the last digit that is not zero, skipping the point: "0.00120" gives 2,
// "1.05" gives 3, "1200" gives 2 and a zero gives 0.
size_t nSignificantDigits(std::string_view decimal) {
    constexpr std::string_view kNotZero = "123456789";
    const size_t first = decimal.find_first_of(kNotZero);
    if (first == decimal.npos) return 0;
    return std::ranges::count_if(decimal.substr(first, decimal.find_last_of(kNotZero) + 1 - first), bIsDigit);
}

bool bIsWiderThanDecimal(std::string_view text) {
    // A DECIMAL holds every number of this many digits, and only some of one more.
    constexpr size_t kDecimalDigits = 28;
    const std::optional<PlainNumber> number = PlainNumberOf(text);
    // Zeros right after the point count too, because they use up scale: a 1 in the 29th decimal
    // place makes the number too wide.
    return number && number->whole.size() + number->fraction.size() > kDecimalDigits;
}

void ConvertForColumn(const VARIANT& value, const DataType& column, OwnedCell& out) {
    if (value.vt == VT_NULL || value.vt == VT_EMPTY) return out.Set({});
    // Tested before the kind, which is Integer for a boolean and would let a 5 through as 5
    // instead of 1.
    if (column.code == adBoolean) return out.Set(Cell::OfInteger(Changed(value, VT_BOOL).boolVal != 0));
    // Goes through a float, so the cell holds the value as the column will round it, and a number
    // beyond a float's range fails.
    if (column.code == adSingle) return out.Set(RealCell(Changed(value, VT_R4).fltVal));
    switch (column.kind()) {
        case CellKind::Integer: return out.Set(Cell::OfInteger(nIntegerOf(value)));
        case CellKind::Real: return out.Set(RealCell(nRealOf(value)));
        case CellKind::Decimal: return ConvertToDecimal(value, column, out);
        case CellKind::Text: return ConvertToText(value, column, out);
        case CellKind::Bytes: return ConvertToBytes(value, column, out);
        default: return SetDate(value, column, DateUse::Stored, out);
    }
}

void ConvertParameter(const VARIANT& value, const DataType* column, DateUse use, OwnedCell& out) {
    // Has to come before the switch, which would send the GUID as text.
    if (column && bSetGuidBytes(value, *column, out)) return;
    switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL: return out.Set({});
        case VT_R4: return out.Set(RealCell(value.fltVal));
        case VT_R8: return out.Set(RealCell(value.dblVal));
        case VT_CY:
        // An unsigned 64-bit number may exceed int64_t, so it does not take the default way.
        case VT_UI8:
        case VT_DECIMAL: return SetExactNumber(value, out);
        case VT_BSTR: return AssignExactUtf8(out.Become(CellKind::Text), BstrText(value.bstrVal));
        case kVtByteArray: return out.Set(Cell::Of(CellKind::Bytes, RawBytesOf(value)));
        case VT_DATE:
            // A column that is not temporal has no say in the form of a date, which then goes as a
            // timestamp with three decimals.
            return SetDate(value, column && bIsTemporal(column->kind()) ? *column : PlainTimestamp(), use,
                           out);
        default: return out.Set(Cell::OfInteger(nIntegerOf(value)));
    }
}

}  // namespace zdoldb::odbc
