/*
 * Wraps the Automation types: strings, variants and byte arrays that own their memory, and DATE
 * values split into fields and joined again. The makers of Variant hand over a value that owns
 * what it holds, and failed allocations surface as std::bad_alloc. SplitVariantDate and
 * JoinVariantDate work out the time of day themselves, to the millisecond, and leave the calendar
 * to the platform. Both return nothing for what they cannot represent.
 */
#include "platform/automation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>

namespace zdoldb {
namespace {

using namespace std::chrono;

// The first year that a DATE holds. The platform would move an earlier one into another century.
constexpr WORD kFirstYear = 100;

// The time since midnight, to the nearest `Unit`.
template <class Unit>
Unit TimeOfDay(DATE date) {
    // The fraction counts forward from midnight also for negative dates: -1.25 is 6:00 on day -1.
    // Rounding can give a full day, which the caller has to carry.
    return Unit(std::llround(std::fabs(date - std::trunc(date)) * static_cast<double>(days(1) / Unit(1))));
}

// The platform would carry a field that is too large into the next one, and so make another moment.
bool bIsTimeOfDay(const SYSTEMTIME& time) {
    return hours(time.wHour) < days(1) && minutes(time.wMinute) < hours(1) &&
           seconds(time.wSecond) < minutes(1) && milliseconds(time.wMilliseconds) < seconds(1);
}

}  // namespace

Bstr::Bstr(std::u16string_view text) {
    // A BSTR counts its bytes, not its characters, so the limit is on twice the size.
    if (text.size() > std::numeric_limits<int32_t>::max() / sizeof(char16_t)) throw std::bad_alloc();
    m_text = SysAllocStringLen(pszToPlatform(text.data()), static_cast<UINT>(text.size()));
    if (!m_text) throw std::bad_alloc();
}

Variant::Variant(const VARIANT& other) : Variant() {
    if (FAILED(VariantCopy(this, const_cast<VARIANT*>(&other)))) throw std::bad_alloc();
}

Variant Variant::Missing() {
    Variant variant(VT_ERROR);
    variant.scode = DISP_E_PARAMNOTFOUND;
    return variant;
}

Variant Variant::Bool(bool value) {
    Variant variant(VT_BOOL);
    // VARIANT_TRUE is -1, so a bool cannot be stored as it is.
    variant.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return variant;
}

Variant Variant::Int16(int16_t value) {
    Variant variant(VT_I2);
    variant.iVal = value;
    return variant;
}

Variant Variant::Int32(int32_t value) {
    Variant variant(VT_I4);
    variant.lVal = value;
    return variant;
}

Variant Variant::Double(double value) {
    Variant variant(VT_R8);
    variant.dblVal = value;
    return variant;
}

Variant Variant::Currency(CY value) {
    Variant variant(VT_CY);
    variant.cyVal = value;
    return variant;
}

Variant Variant::Decimal(const DECIMAL& value) {
    Variant variant;
    variant.decVal = value;
    // Set after the value, because a DECIMAL covers the whole variant, including the type.
    variant.vt = VT_DECIMAL;
    return variant;
}

Variant Variant::Date(DATE value) {
    Variant variant(VT_DATE);
    variant.date = value;
    return variant;
}

Variant Variant::Text(Bstr text) {
    Variant variant(VT_BSTR);
    variant.bstrVal = text.Detach();
    return variant;
}

Variant Variant::Bytes(std::span<const std::byte> bytes) {
    Variant variant = ZeroBytes(bytes.size());
    std::ranges::copy(bytes, static_cast<std::byte*>(variant.parray->pvData));
    return variant;
}

Variant Variant::ZeroBytes(size_t count) {
    if (count > std::numeric_limits<ULONG>::max()) throw std::bad_alloc();
    SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
    SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
    if (!array) throw std::bad_alloc();
    Variant variant(kVtByteArray);
    variant.parray = array;
    return variant;
}

Variant Variant::Object(IDispatch* object) {
    Variant variant(VT_DISPATCH);
    variant.pdispVal = object;
    // The variant releases the object at its end, so it needs a reference of its own.
    if (object) object->AddRef();
    return variant;
}

SafeArrayLock::SafeArrayLock(SAFEARRAY* array) {
    void* data = nullptr;
    m_result = SafeArrayAccessData(array, &data);
    if (FAILED(m_result)) return;
    // Kept only on success, so Unlock does not release a lock that was never taken.
    m_array = array;
    m_bytes = {static_cast<std::byte*>(data), array->rgsabound[0].cElements};
}

HRESULT SafeArrayLock::Unlock() {
    m_bytes = {};
    return m_array ? SafeArrayUnaccessData(std::exchange(m_array, nullptr)) : S_OK;
}

std::optional<SYSTEMTIME> SplitVariantDate(DATE date) {
    if (!std::isfinite(date)) return std::nullopt;
    const milliseconds rounded = TimeOfDay<milliseconds>(date);
    // Carries a time that rounds up to 24:00: 2.9999999999 becomes day 3 at 0:00.
    const DATE day = std::trunc(date) + static_cast<double>(rounded / days(1));
    const hh_mm_ss clock(rounded % days(1));

    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(day, &time)) return std::nullopt;
    time.wHour = static_cast<WORD>(clock.hours().count());
    time.wMinute = static_cast<WORD>(clock.minutes().count());
    time.wSecond = static_cast<WORD>(clock.seconds().count());
    time.wMilliseconds = static_cast<WORD>(clock.subseconds().count());
    return time;
}

std::optional<DATE> JoinVariantDate(const SYSTEMTIME& time) {
    if ((time.wYear != 0 && time.wYear < kFirstYear) || !bIsTimeOfDay(time)) return std::nullopt;
    SYSTEMTIME fields = time;
    if (time.wYear == 0 && time.wMonth == 0 && time.wDay == 0) fields.wMonth = fields.wDay = 1;

    DATE whole = 0;
    if (!SystemTimeToVariantTime(&fields, &whole)) return std::nullopt;
    const DATE day = std::trunc(whole);
    // The platform leaves milliseconds out, so they are added to the whole seconds.
    const duration<double, std::milli> sinceMidnight =
        TimeOfDay<seconds>(whole) + milliseconds(time.wMilliseconds);
    const double fraction = sinceMidnight / days(1);
    // Before day 0 the time is subtracted: day -1 at 6:00 is -1.25, whereas adding would give
    // -0.75, which is 18:00 on day 0.
    return day < 0 ? day - fraction : day + fraction;
}

// The value is the magnitude divided by ten to the power of `scale`: 12345 with scale 2 is 123.45.
DECIMAL MakeDecimal(uint64_t magnitude, bool negative, uint8_t scale) {
    DECIMAL number{};
    number.scale = scale;
    number.sign = negative ? DECIMAL_NEG : 0;
    number.Lo64 = magnitude;
    return number;
}

}  // namespace zdoldb
