// The date and time of the host language, as it lies in values and record images.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/text.h"
#include "platform/win32.h"

namespace zdoldb {

inline constexpr int32_t kMillisecondsPerSecond = 1000;
inline constexpr int32_t kMillisecondsPerMinute = 60 * kMillisecondsPerSecond;
inline constexpr int32_t kMillisecondsPerHour = 60 * kMillisecondsPerMinute;
inline constexpr int32_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kMaxDaysPerMonth = 31;

// The lengths of the digit texts YYYYMMDD and HHMMSSCCC.
inline constexpr size_t kDateDigits = 8;
inline constexpr size_t kTimeDigits = 9;

// Whether a field lies between two limits, both included.
constexpr bool bInRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// Every fourth year before 1583, and by the Gregorian rule from then on.
bool bIsLeapYear(int year);

// 0 for a month outside 1 to 12.
int nDaysInMonth(int month, int year);

// Eight bytes that may be copied as they are. The fields of a stored value can hold anything.
class CNatDateTime {
public:
    // The cleared value: no date, and midnight.
    constexpr CNatDateTime() = default;

    // Stores the fields unchecked.
    constexpr CNatDateTime(int year, int month, int day, uint32_t millisecondsOfDay = 0)
        : m_day(static_cast<uint8_t>(day)),
          m_month(static_cast<uint8_t>(month)),
          m_year(static_cast<uint16_t>(year)),
          m_milliseconds(millisecondsOfDay) {}

    void Clear() { *this = {}; }

    int nYear() const { return m_year; }
    int nMonth() const { return m_month; }
    int nDay() const { return m_day; }
    uint32_t nMillisecondsOfDay() const { return m_milliseconds; }
    int nHour() const { return m_milliseconds / kMillisecondsPerHour; }
    int nMinute() const { return m_milliseconds % kMillisecondsPerHour / kMillisecondsPerMinute; }
    int nSecond() const { return m_milliseconds % kMillisecondsPerMinute / kMillisecondsPerSecond; }
    int nMillisecond() const { return m_milliseconds % kMillisecondsPerSecond; }

    bool bHasDate() const { return m_day != 0 || m_month != 0 || m_year != 0; }
    bool bHasValidDate() const;

    // Each stores what it is given. When that is in range and the date is complete, the day is then
    // cut to the length of the month.
    void SetYear(int year);
    void SetMonth(int month);
    void SetDay(int day);

    // Each answers false and changes nothing for a value out of range.
    bool bSetHour(int hour);
    bool bSetMinute(int minute);
    bool bSetSecond(int second);
    bool bSetMillisecond(int millisecond);

    // A value without a date stays as it is. Answers false and changes nothing when the date is not
    // valid or would leave the years 1 to 9999.
    bool bAddDays(int64_t days);

    // Carries into the date as `bAddDays` does, and changes nothing when that fails.
    bool bAddMilliseconds(int64_t milliseconds);

    friend bool operator==(const CNatDateTime&, const CNatDateTime&) = default;

private:
    void CutDayToMonth();
    bool bSetTimePart(int value, int count, int oldValue, int32_t unit);

    uint8_t m_day = 0;
    uint8_t m_month = 0;
    uint16_t m_year = 0;
    uint32_t m_milliseconds = 0;
};
static_assert(sizeof(CNatDateTime) == 8 && std::is_trivially_copyable_v<CNatDateTime>);

// Through the setters of a cleared value, so a part of the time that is out of range stays 0.
CNatDateTime DateTimeFromSystemTime(const SYSTEMTIME& time);

// The day of the week is 0.
SYSTEMTIME DateTimeToSystemTime(const CNatDateTime& value);

// Write as many digits of YYYYMMDD or HHMMSSCCC as fit before a terminator, and answer how many.
size_t nFormatDateText(const CNatDateTime& value, std::span<char16_t> out);
size_t nFormatTimeText(const CNatDateTime& value, std::span<char16_t> out);
size_t nFormatTimeAnsi(const CNatDateTime& value, std::span<char> out);

// What a field that the text ends in reads as: 0, or its digits with zeros for the missing ones.
enum class ShortField { Zero, Padded };

// The decimal integer in the `count` (at most 9) characters at `position`. Blanks and a sign may lead,
// and any other character ends the number.
int nParseDigitsW(TextView text, size_t position, size_t count, ShortField shortField);
int nParseDigitsA(std::string_view text, size_t position, size_t count, ShortField shortField);

}  // namespace zdoldb
