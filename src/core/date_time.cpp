#include "core/date_time.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace zdoldb {
namespace {

constexpr int kFirstGregorianYear = 1583;
constexpr int kFebruary = 2;
constexpr int kDaysPerCommonYear = 365;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;

// The days from 1 January of the year 1 to 1 January of `year`, by the rule of `bIsLeapYear`.
constexpr int nDaysBeforeYear(int year) {
    const auto skippedLeapDays = [](int years) { return years / 100 - years / 400; };
    const int years = year - 1;
    const int skipped = std::max(0, skippedLeapDays(years) - skippedLeapDays(kFirstGregorianYear - 1));
    return years * kDaysPerCommonYear + years / 4 - skipped;
}

constexpr int kLastDayNumber = nDaysBeforeYear(kMaxYear + 1) - 1;

// 1 January of the year 1 is day 0.
int nDayNumber(const CNatDateTime& value) {
    int number = nDaysBeforeYear(value.nYear()) + value.nDay() - 1;
    for (int month = 1; month < value.nMonth(); ++month) number += nDaysInMonth(month, value.nYear());
    return number;
}

CNatDateTime FromDayNumber(int number, uint32_t millisecondsOfDay) {
    int year = number / kDaysPerCommonYear + 1;
    while (nDaysBeforeYear(year) > number) --year;

    int days = number - nDaysBeforeYear(year);
    int month = 1;
    while (days >= nDaysInMonth(month, year)) days -= nDaysInMonth(month++, year);
    return CNatDateTime(year, month, days + 1, millisecondsOfDay);
}

struct DigitField {
    int value;
    int weight;  // of its first digit
};

// A value too large for its field is written as nines.
template <class Unit>
size_t nWriteDigits(std::initializer_list<DigitField> fields, std::span<Unit> out) {
    if (out.empty()) return 0;
    size_t length = 0;
    for (const DigitField& field : fields) {
        const int value = std::min(field.value, field.weight * 10 - 1);
        for (int weight = field.weight; weight > 0 && length + 1 < out.size(); weight /= 10) {
            out[length++] = static_cast<Unit>('0' + value / weight % 10);
        }
    }
    out[length] = 0;
    return length;
}

template <class Unit>
size_t nWriteTime(const CNatDateTime& value, std::span<Unit> out) {
    return nWriteDigits(
        {{value.nHour(), 10}, {value.nMinute(), 10}, {value.nSecond(), 10}, {value.nMillisecond(), 100}},
        out);
}

template <class Unit>
int nParseDigits(std::basic_string_view<Unit> text, size_t position, size_t count, ShortField shortField) {
    if (position >= text.size()) return 0;
    auto field = text.substr(position, count);
    const size_t missing = count - field.size();
    if (missing > 0 && shortField == ShortField::Zero) return 0;

    while (field.starts_with(' ')) field.remove_prefix(1);
    const bool negative = field.starts_with('-');
    if (negative || field.starts_with('+')) field.remove_prefix(1);

    int value = 0;
    for (; !field.empty() && bIsDigit(field.front()); field.remove_prefix(1)) {
        value = value * 10 + nDigitValue(field.front());
    }
    for (size_t digit = 0; digit < missing; ++digit) value *= 10;
    return negative ? -value : value;
}

}  // namespace

bool bIsLeapYear(int year) {
    return year % 4 == 0 && (year < kFirstGregorianYear || year % 100 != 0 || year % 400 == 0);
}

int nDaysInMonth(int month, int year) {
    static constexpr std::array<int, kMonthsPerYear> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!bInRange(month, 1, kMonthsPerYear)) return 0;
    return kDays[month - 1] + (month == kFebruary && bIsLeapYear(year) ? 1 : 0);
}

bool CNatDateTime::bHasValidDate() const {
    return bInRange(m_year, kMinYear, kMaxYear) && bInRange(m_day, 1, nDaysInMonth(m_month, m_year));
}

void CNatDateTime::SetYear(int year) {
    m_year = static_cast<uint16_t>(year);
    if (bInRange(year, kMinYear, kMaxYear)) CutDayToMonth();
}

void CNatDateTime::SetMonth(int month) {
    m_month = static_cast<uint8_t>(month);
    if (bInRange(month, 1, kMonthsPerYear)) CutDayToMonth();
}

void CNatDateTime::SetDay(int day) {
    m_day = static_cast<uint8_t>(day);
    if (bInRange(day, 1, kMaxDaysPerMonth)) CutDayToMonth();
}

void CNatDateTime::CutDayToMonth() {
    const int days = nDaysInMonth(m_month, m_year);
    if (m_year != 0 && days != 0 && m_day > days) m_day = static_cast<uint8_t>(days);
}

bool CNatDateTime::bSetHour(int hour) {
    return bSetTimePart(hour, kHoursPerDay, nHour(), kMillisecondsPerHour);
}

bool CNatDateTime::bSetMinute(int minute) {
    return bSetTimePart(minute, kMinutesPerHour, nMinute(), kMillisecondsPerMinute);
}

bool CNatDateTime::bSetSecond(int second) {
    return bSetTimePart(second, kSecondsPerMinute, nSecond(), kMillisecondsPerSecond);
}

bool CNatDateTime::bSetMillisecond(int millisecond) {
    return bSetTimePart(millisecond, kMillisecondsPerSecond, nMillisecond(), 1);
}

bool CNatDateTime::bSetTimePart(int value, int count, int oldValue, int32_t unit) {
    if (!bInRange(value, 0, count - 1)) return false;
    m_milliseconds = static_cast<uint32_t>(m_milliseconds + int64_t{value - oldValue} * unit);
    return true;
}

bool CNatDateTime::bAddDays(int64_t days) {
    if (!bHasDate()) return true;
    if (!bHasValidDate()) return false;
    const int number = nDayNumber(*this);
    if (!bInRange(days, -number, kLastDayNumber - number)) return false;
    *this = FromDayNumber(number + static_cast<int>(days), m_milliseconds);
    return true;
}

bool CNatDateTime::bAddMilliseconds(int64_t milliseconds) {
    // Counting from the day before keeps the remainder from being negative.
    const int64_t sinceYesterday = milliseconds % kMillisecondsPerDay + m_milliseconds + kMillisecondsPerDay;
    const int64_t days = milliseconds / kMillisecondsPerDay + sinceYesterday / kMillisecondsPerDay - 1;
    CNatDateTime moved = *this;
    moved.m_milliseconds = static_cast<uint32_t>(sinceYesterday % kMillisecondsPerDay);
    if (days != 0 && !moved.bAddDays(days)) return false;
    *this = moved;
    return true;
}

CNatDateTime DateTimeFromSystemTime(const SYSTEMTIME& time) {
    CNatDateTime value;
    value.SetYear(time.wYear);
    value.SetMonth(time.wMonth);
    value.SetDay(time.wDay);
    value.bSetHour(time.wHour);
    value.bSetMinute(time.wMinute);
    value.bSetSecond(time.wSecond);
    value.bSetMillisecond(time.wMilliseconds);
    return value;
}

SYSTEMTIME DateTimeToSystemTime(const CNatDateTime& value) {
    return {.wYear = static_cast<WORD>(value.nYear()),
            .wMonth = static_cast<WORD>(value.nMonth()),
            .wDayOfWeek = 0,
            .wDay = static_cast<WORD>(value.nDay()),
            .wHour = static_cast<WORD>(value.nHour()),
            .wMinute = static_cast<WORD>(value.nMinute()),
            .wSecond = static_cast<WORD>(value.nSecond()),
            .wMilliseconds = static_cast<WORD>(value.nMillisecond())};
}

size_t nFormatDateText(const CNatDateTime& value, std::span<char16_t> out) {
    return nWriteDigits({{value.nYear(), 1000}, {value.nMonth(), 10}, {value.nDay(), 10}}, out);
}

size_t nFormatTimeText(const CNatDateTime& value, std::span<char16_t> out) { return nWriteTime(value, out); }

size_t nFormatTimeAnsi(const CNatDateTime& value, std::span<char> out) { return nWriteTime(value, out); }

int nParseDigitsW(TextView text, size_t position, size_t count, ShortField shortField) {
    return nParseDigits(text, position, count, shortField);
}

int nParseDigitsA(std::string_view text, size_t position, size_t count, ShortField shortField) {
    return nParseDigits(text, position, count, shortField);
}

}  // namespace zdoldb
