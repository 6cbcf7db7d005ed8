/*
 * Converts between typed values and Automation VARIANTs, in both directions. Reading chooses by
 * the variant's `vt`, writing by the form that the traits of the value's type name, and both fall
 * back on one table for the numbers that look alike on either side. A number or day that its usual
 * variant cannot hold goes as a DECIMAL or as text. A writer that fails returns before it assigns
 * the variant, so the caller's variant stays as it was, though the size may already have changed.
 */
#include "values/variant.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "core/host_locale.h"
#include "core/tm_date_time.h"
#include "values/operators.h"
#include "values/value_text.h"

namespace zdoldb {
namespace {

// The types whose raw form is what the VARIANT holds.
struct DirectType {
    VARTYPE variant;
    TypeCode value;
    // The exact byte count that bNumberToVariant demands of a raw number.
    size_t size;
};

// Searched by `variant` when reading and by `value` when writing, so neither column may hold a
// duplicate. 64-bit integers are absent, as they are written through Int64ToVariant and
// UInt64ToVariant.
constexpr DirectType kDirectTypes[] = {
    {VT_I4, TypeCode::Int32, sizeof(int32_t)},    {VT_R8, TypeCode::Double, sizeof(double)},
    {VT_I2, TypeCode::Int16, sizeof(int16_t)},    {VT_R4, TypeCode::Float, sizeof(float)},
    {VT_I1, TypeCode::Int8, sizeof(int8_t)},      {VT_UI1, TypeCode::UInt8, sizeof(uint8_t)},
    {VT_UI2, TypeCode::UInt16, sizeof(uint16_t)}, {VT_UI4, TypeCode::UInt32, sizeof(uint32_t)},
};

// The digits that a parameter declares.
constexpr uint32_t kInt64Precision = 19;
constexpr uint32_t kUInt64Precision = 20;
// The highest currency, 922337203685477.5807, has 15 digits before the point and 4 after it.
constexpr uint32_t kCurrencyPrecision = 19;
// A fixed-point number is 80 bits counting millionths, so it reaches about 6.04 * 10^17, which has
// 18 whole digits.
constexpr uint32_t kFixedPointWholeDigits = 18;

// ---- From a VARIANT ----

Status nReadCurrency(CY amount, CNatTypedValue& value) {
    constexpr int32_t kScaleRatio = 100;  // a currency has four decimals, a fixed-point number six
    // The currency's integer is first taken as if it counted millionths, then corrected: 1.5
    // arrives as 15000, reads as 0.015 and becomes 1.5 when multiplied by 100.
    value.Set(Fixed80::FromScaled(amount.int64));
    return nMultiplyValues(value, CNatTypedValue::From(kScaleRatio), value);
}

void ReadDecimal(const DECIMAL& number, CNatTypedValue& value) {
    // The low word comes first. A DECIMAL keeps its sign apart from its 96-bit magnitude, so the
    // sign is applied afterwards.
    const uint64_t magnitude[] = {number.Lo64, number.Hi32};
    value.SetType(TypeCode::Decimal);
    // A DECIMAL does not tell its precision, only its scale, so the value gets the widest one.
    value.decimal()->SetFromMagnitude(IHostDecimal::kMaxPrecision, number.scale, magnitude);
    if (number.sign == DECIMAL_NEG) value.decimal()->Negate();
}

Status nReadDate(DATE date, CNatTypedValue& value) {
    const std::optional<SYSTEMTIME> time = SplitVariantDate(date);
    if (!time) return Status::NotSupported;
    value.Set(DateTimeFromSystemTime(*time));
    return Status::Ok;
}

void ReadText(BSTR string, CNatTypedValue& value) {
    if (!string) return value.Clear();
    constexpr char16_t kEndMark = 0xFF00;
    const TextView text = TextOf(pszFromPlatform(string));
    // The text ends before the first mark, unless it begins with one, and then it is kept whole:
    // "ab", mark, "cd" gives "ab". Without a mark `find` answers npos and `substr` takes
    // everything.
    value.SetText(text.starts_with(kEndMark) ? text : text.substr(0, text.find(kEndMark)));
}

Status nReadBytes(SAFEARRAY* array, CNatTypedValue& value) {
    // The lock has to last until the bytes have been set, since they are the array's own memory.
    const SafeArrayLock lock(array);
    if (FAILED(lock.result())) return Status::NotSupported;
    value.bSetBytes(lock.bytes());
    return Status::Ok;
}

Status nReadDirect(const VARIANT& variant, CNatTypedValue& value) {
    // The number members of a VARIANT share one union, so the eight bytes of `llVal` cover
    // whichever of them is in use.
    const ByteView number = std::as_bytes(std::span(&variant.llVal, 1));
    if (value.bSetBytes(number, nValueTypeFromVarType(variant.vt))) return Status::Ok;
    // A refused type leaves the value cleared, so its former content cannot pass for the
    // variant's.
    value.Clear();
    return Status::VariantNotSupported;
}

// ---- Into a VARIANT ----

// `number` has at most the eight bytes of a VARIANT's number.
void WriteDirect(VARTYPE type, ByteView number, Variant& variant, VariantSize& size) {
    // The old content is released while `vt` still tells what it is. `number` must not lie inside
    // `variant`, which is emptied before the copy.
    variant.Clear();
    variant.vt = type;
    // A number shorter than eight bytes leaves the rest of the union zero instead of stale.
    variant.llVal = 0;
    std::memcpy(&variant.llVal, number.data(), number.size());
    size = {number.size()};
}

// Both inputs are taken by value, so a caller may pass `size` itself as the description.
Status nWrite(Variant written, VariantSize described, Variant& variant, VariantSize& size) {
    variant = std::move(written);
    size = described;
    return Status::Ok;
}

Status nWriteDirect(const CNatTypedValue& value, Variant& variant, VariantSize& size) {
    const auto direct = std::ranges::find(kDirectTypes, value.type(), &DirectType::value);
    if (direct == std::end(kDirectTypes)) return Status::VariantNotSupported;
    WriteDirect(direct->variant, value.bytes(), variant, size);
    return Status::Ok;
}

// With the fewest decimals that keep the number exact.
DECIMAL Shortened(DECIMAL number) {
    DECIMAL shorter{};
    // Drops one decimal at a time and stops at the first that counts: 12.500000 shrinks to 12.5,
    // and scale 0 is refused because the result would differ. A number of scale 0 skips the loop.
    for (int scale = number.scale - 1; scale >= 0; --scale) {
        if (FAILED(VarDecRound(&number, scale, &shorter)) || VarDecCmp(&number, &shorter) != VARCMP_EQ) break;
        number = shorter;
    }
    return number;
}

// The value is a copy, so negating it here does not reach the caller's.
Status nFixedPointToDecimal(CNatTypedValue value, DECIMAL& number) {
    bool notNegative = true;
    Status status = nValueNotLess(value, CNatTypedValue::From(int32_t{0}), notNegative);
    // The lowest number has no opposite, but its bits already are its magnitude.
    if (!notNegative && value.raw<Fixed80>() != Fixed80::Minimum()) status = nNegateValue(value, value);

    const Int128 magnitude = value.raw<Fixed80>().nScaled();
    // The low 64 bits go in first and the upper 16 follow in Hi32: -1.5 gives magnitude 1500000,
    // scale 6 and the sign. For the lowest number the low part is 0 and the cast keeps 0x8000 of
    // the upper part, which together is 2^79.
    number = MakeDecimal(static_cast<uint64_t>(magnitude), !notNegative, Fixed80::kDecimals);
    number.Hi32 = static_cast<uint16_t>(magnitude >> 64);
    return status;
}

// Converts the currency back and compares, which exposes lost decimals: 1.23456 becomes 1.2346 and
// no longer matches.
bool bIsExactly(CY amount, DECIMAL number) {
    DECIMAL kept{};
    return SUCCEEDED(VarDecFromCy(amount, &kept)) && VarDecCmp(&kept, &number) == VARCMP_EQ;
}

Status nWriteFixedPoint(const CNatTypedValue& value, InexactCurrency inexact, Variant& variant,
                        VariantSize& size) {
    DECIMAL number{};
    if (const Status status = nFixedPointToDecimal(value, number); bFailed(status)) return status;
    number = Shortened(number);

    CY amount{};
    // A number beyond the currency range goes on to the DECIMAL below even when rounding is
    // allowed. Within it, 1.2345 goes as a currency either way, but 1.234567 only if it may be
    // rounded to 1.2346.
    if (SUCCEEDED(VarCyFromDec(&number, &amount)) &&
        (inexact == InexactCurrency::Rounded || bIsExactly(amount, number))) {
        return nWrite(Variant::Currency(amount), {sizeof amount, kCurrencyPrecision}, variant, size);
    }
    // The precision follows the decimals that were kept: 1.234567 declares 18 + 6 = 24 digits.
    return nWrite(Variant::Decimal(number), {sizeof number, kFixedPointWholeDigits + number.scale}, variant,
                  size);
}

// Every digit, and a point before the last `scale` of them: a text that each database reads as the
// number, whatever its locale.
CNatString ExactDecimalText(IHostDecimal& decimal) {
    const auto* bytes = static_cast<const std::byte*>(decimal.pGetBytes());
    const size_t count = std::min<size_t>(decimal.nGetByteCount(), sizeof(Int128));
    // The bytes are a little-endian two's complement number, perhaps shorter than Int128, so the
    // rest is filled with its sign first. The single byte FE copied over -1 reads as -2; over 0 it
    // would read as 254.
    Int128 units = count != 0 && std::to_integer<int8_t>(bytes[count - 1]) < 0 ? -1 : 0;
    std::memcpy(&units, bytes, count);

    using UInt128 = unsigned __int128;
    constexpr unsigned kRadix = 10;
    // Negated as unsigned, because the lowest Int128 has no positive counterpart.
    UInt128 magnitude = units < 0 ? -static_cast<UInt128>(units) : static_cast<UInt128>(units);
    const size_t scale = decimal.nGetScale();
    std::u16string text;  // from the last digit on
    // Runs past `scale`, so at least one digit stands before the point: 5 with scale 3 collects
    // "500.0" and is turned into "0.005". Zero with scale 0 still gives "0".
    for (size_t digits = 0; magnitude != 0 || digits <= scale; ++digits) {
        if (digits == scale && scale != 0) text += u'.';
        text += static_cast<char16_t>(u'0' + static_cast<unsigned>(magnitude % kRadix));
        magnitude /= kRadix;
    }
    if (units < 0) text += u'-';
    std::ranges::reverse(text);
    return CNatString(text);
}

// Automation's DECIMAL holds at most 29 digits, so a wider number goes as its exact text, which a provider
// converts as it converts the text of an SQL statement.
Status nWriteDecimal(const CNatTypedValue& value, Variant& variant, VariantSize& size) {
    IHostDecimal& decimal = *value.decimal();
    uint32_t low = 0, middle = 0, high = 0, scale = 0;
    Bool32 negative = false;
    if (decimal.nSplit(&low, &middle, &high, &negative, &scale) != 0) {
        const CNatString text = ExactDecimalText(decimal);
        return nWrite(Variant::Text(text), {text.nLength(), decimal.nGetPrecision()}, variant, size);
    }
    // `middle` is widened before the shift, as a 32-bit value cannot be shifted by 32. MakeDecimal
    // takes the lower 64 bits, and the upper 32 are added after it.
    DECIMAL number = MakeDecimal(uint64_t{middle} << 32 | low, negative, static_cast<uint8_t>(scale));
    number.Hi32 = high;
    return nWrite(Variant::Decimal(number), {sizeof number, decimal.nGetPrecision()}, variant, size);
}

// The text ends at its first NUL, while the size counts all units that were passed: "ab", NUL,
// "cd" sends "ab" with size 5.
Status nWriteWideText(TextView text, Variant& variant, VariantSize& size) {
    return nWrite(Variant::Text(UpToNul(text)), {text.size()}, variant, size);
}

Status nWriteAnsiText(std::string_view bytes, Variant& variant, VariantSize& size) {
    const std::optional<CNatString> text = AnsiToWideHostCodePage(UpToNul(bytes));
    // The size counts the bytes before conversion, not the units of the converted text.
    return text ? nWrite(Variant::Text(*text), {bytes.size()}, variant, size) : Status::TextNotConvertible;
}

Status nWriteCharacter(uint8_t byte, Variant& variant, VariantSize& size) {
    // The byte becomes the unit of the same number without a code page, so 0xE9 gives U+00E9.
    const char16_t unit = byte;
    return nWriteWideText({&unit, 1}, variant, size);
}

Status nWriteDate(const SYSTEMTIME& time, Variant& variant, VariantSize& size) {
    const std::optional<DATE> date = JoinVariantDate(time);
    // nWriteDigitText relies on this very status to tell a day out of range from other failures.
    return date ? nWrite(Variant::Date(*date), {sizeof(DATE)}, variant, size) : Status::DateNotRepresentable;
}

// Automation's dates begin with the year 100. An earlier day goes as its text, which each database reads
// as the date, so that the day is sent whole.
bool bIsDayBeforeAutomation(const CNatTmDateTime& fields) {
    constexpr int kFirstAutomationYear = 100;
    // The day is checked against its month, so that only a real day goes out as text: 31 December
    // 99 passes, 29 February 99 does not.
    return fields.nYear() >= 1 && fields.nYear() < kFirstAutomationYear && fields.bIsValid() &&
           fields.nDay() >= 1 && fields.nDay() <= nDaysInMonthTm(fields.nYear(), fields.nMonth());
}

CNatString DayText(const CNatTmDateTime& fields) {
    return FormatText(u"%04d-%02d-%02d", fields.nYear(), fields.nMonth(), fields.nDay());
}

Status nWriteDigitText(const CNatTypedValue& value, Variant& variant, VariantSize& size) {
    // `digits` may point into this buffer, so the buffer has to live as long as the view.
    std::array<char16_t, kTimeDigits> widened;
    const TextView digits = WithoutTrailingBlanks(
        bIsWideTextType(value.type()) ? value.text()
                                      : TextView(widened.data(), nCp1252ToWide(value.ansiText(), widened)));
    // A text of nothing but blanks is a missing date or time and goes as NULL, before the digit
    // check could refuse it.
    if (digits.empty()) return nWrite(Variant::Null(), {}, variant, size);
    if (!std::ranges::all_of(digits, bIsDigit)) return Status::DateNotRepresentable;

    CNatTmDateTime fields;
    if (!bIsDateTextType(value.type())) {
        fields.ParseTime(digits);
        return nWriteDate(fields.ToSystemTime(), variant, size);
    }
    fields.ParseDate(digits);
    const Status status = nWriteDate(fields.ToSystemTime(), variant, size);
    // The text replaces only a date that failed for its range. 31 December 99 goes as "0099-12-31"
    // with size 10.
    return status == Status::DateNotRepresentable && bIsDayBeforeAutomation(fields)
               ? nWriteWideText(DayText(fields), variant, size)
               : status;
}

}  // namespace

TypeCode nValueTypeFromVarType(VARTYPE type) {
    switch (type) {
        case VT_BOOL: return TypeCode::Boolean;
        case VT_CY: return TypeCode::FixedPoint;
        case VT_DECIMAL: return TypeCode::Decimal;
        case VT_DATE: return TypeCode::DateTime;
        case VT_BSTR: return TypeCode::VmString;
        case kVtByteArray: return TypeCode::VmBuffer;
    }
    // A type found in neither place, such as VT_I8, answers None, which nReadDirect passes on as
    // the type to set.
    const auto direct = std::ranges::find(kDirectTypes, type, &DirectType::variant);
    return direct != std::end(kDirectTypes) ? direct->value : TypeCode::None;
}

Status nVariantToValue(const VARIANT& variant, CNatTypedValue& value) {
    switch (variant.vt) {
        case VT_EMPTY:
        case VT_NULL: value.SetNullFlag(); return Status::Ok;
        // Anything but VARIANT_FALSE counts as true, so 1 does as well as VARIANT_TRUE, which is
        // -1.
        case VT_BOOL: value.SetBool(variant.boolVal != VARIANT_FALSE); return Status::Ok;
        case VT_DECIMAL: ReadDecimal(variant.decVal, value); return Status::Ok;
        case VT_BSTR: ReadText(variant.bstrVal, value); return Status::Ok;
        case VT_CY: return nReadCurrency(variant.cyVal, value);
        case VT_DATE: return nReadDate(variant.date, value);
        case kVtByteArray: return nReadBytes(variant.parray, value);
        default: return nReadDirect(variant, value);
    }
}

Status nValueToVariant(const CNatTypedValue& value, Variant& variant, VariantSize& size,
                       InexactCurrency inexact) {
    // A NULL leaves the caller's size as it came, and is handled before the type is looked at, so
    // even a type refused below can send one.
    if (!value.hasValue()) return nWrite(Variant::Null(), size, variant, size);
    size.precision = 0;
    if (value.word() & kTypeHostFlag) return Status::VariantNotSupported;

    switch (TraitsOf(value.type()).variant) {
        using enum VariantForm;
        // A boolean reports the size that the caller brought, with the precision now zero.
        case Bool: return nWrite(Variant::Bool(value.raw<Bool32>() != 0), size, variant, size);
        case Int64: Int64ToVariant(value.raw<int64_t>(), variant, size); return Status::Ok;
        case UInt64: UInt64ToVariant(value.raw<uint64_t>(), variant, size); return Status::Ok;
        case FixedPoint: return nWriteFixedPoint(value, inexact, variant, size);
        case Decimal: return nWriteDecimal(value, variant, size);
        case WideText: return nWriteWideText(value.text(), variant, size);
        case AnsiText: return nWriteAnsiText(value.ansiText(), variant, size);
        case Character: return nWriteCharacter(value.raw<uint8_t>(), variant, size);
        case DigitText: return nWriteDigitText(value, variant, size);
        case Date: return nWriteDate(DateTimeToSystemTime(value.raw<CNatDateTime>()), variant, size);
        // The size is set here because nBytesToVariant does not report one. An empty buffer goes
        // as NULL with size 0.
        case Bytes: size.size = value.bytes().size(); return nBytesToVariant(value.bytes(), variant);
        case Direct: break;
    }
    return nWriteDirect(value, variant, size);
}

bool bNumberToVariant(TypeCode type, ByteView number, Variant& variant, VariantSize& size) {
    // The length has to match the type exactly: an Int16 in four bytes is refused, and `variant`
    // and `size` stay untouched.
    if (type == TypeCode::Int64 && number.size() == sizeof(int64_t)) {
        int64_t whole = 0;
        // Copied rather than cast, as the bytes need not be aligned for an int64_t.
        std::memcpy(&whole, number.data(), sizeof whole);
        Int64ToVariant(whole, variant, size);
        return true;
    }
    const auto direct = std::ranges::find(kDirectTypes, type, &DirectType::value);
    if (direct == std::end(kDirectTypes) || number.size() != direct->size) return false;
    WriteDirect(direct->variant, number, variant, size);
    return true;
}

void Int64ToVariant(int64_t number, Variant& variant, VariantSize& size) {
    const auto bits = static_cast<uint64_t>(number);
    // Both limits themselves already go as DECIMAL, so the 32-bit forms carry -2147483647 to
    // 4294967294. Negating the unsigned bits gives the right magnitude even for the lowest
    // int64_t.
    if (number <= std::numeric_limits<int32_t>::min() || number >= std::numeric_limits<uint32_t>::max()) {
        variant = Variant::Decimal(MakeDecimal(number < 0 ? -bits : bits, number < 0));
        size = {sizeof(DECIMAL), kInt64Precision};
        return;
    }
    variant = Variant::Int32(static_cast<int32_t>(bits));
    // A number from zero up is retagged as unsigned over the same bits: 3000000000 is stored as
    // -1294967296 and reads back as 3000000000 under VT_UI4.
    if (number >= 0) variant.vt = VT_UI4;
    size = {sizeof(int32_t)};
}

void UInt64ToVariant(uint64_t number, Variant& variant, VariantSize& size) {
    // Even a small number goes as DECIMAL, so the variant's type does not depend on the amount.
    variant = Variant::Decimal(MakeDecimal(number, false));
    size = {sizeof(DECIMAL), kUInt64Precision};
}

Status nBytesToVariant(ByteView bytes, Variant& variant) {
    // A SAFEARRAY counts its elements in a ULONG, so a larger buffer is refused before the array
    // is made.
    if (bytes.size() > std::numeric_limits<ULONG>::max()) return Status::TooLarge;
    variant = bytes.empty() ? Variant::Null() : Variant::Bytes(bytes);
    return Status::Ok;
}

Variant UnitsToVariant(ByteView units) {
    // A last odd byte is dropped: 5 bytes give 2 units.
    const size_t length = units.size() / sizeof(char16_t);
    Bstr text;
    *text.put() = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!text.get()) throw std::bad_alloc();
    // Copied as bytes, so `units` needs no alignment. The count comes from the length, so NULs
    // inside the text are kept, unlike in nWriteWideText.
    std::copy_n(units.data(), length * sizeof(char16_t), reinterpret_cast<std::byte*>(text.get()));
    return Variant::Text(std::move(text));
}

CNatString VariantToTraceText(const VARIANT& variant, size_t limit) {
    CNatTypedValue value;
    if (nVariantToValue(variant, value) != Status::Ok) return u"Variant conversion failed";
    // The limit cuts the value's text only; the failure message above is given whole.
    return DumpTypedValue(value).Left(limit);
}

}  // namespace zdoldb
