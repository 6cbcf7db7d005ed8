// Between a DATE and its fields, by the Gregorian calendar in every year.
#include <chrono>
#include <cmath>

#include "platform/automation.h"

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = year{1899} / December / 30;
constexpr sys_days kFirstDay = year{100} / January / 1;
constexpr sys_days kLastDay = year{9999} / December / 31;
constexpr double kSecondsPerDay = 86'400;

// A year of two digits below this one is in the 21st century.
constexpr int kCenturyPivot = 50;

constexpr double dDayNumber(sys_days day) { return static_cast<double>((day - kDayZero).count()); }

int nFullYear(int year) { return year >= 100 ? year : year + (year < kCenturyPivot ? 2000 : 1900); }

}  // namespace

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
    const double dayNumber = std::trunc(date);
    if (!(dayNumber >= dDayNumber(kFirstDay) && dayNumber <= dDayNumber(kLastDay))) return FALSE;

    const sys_seconds moment = kDayZero + days{static_cast<int>(dayNumber)} +
                               seconds{std::lround(std::fabs(date - dayNumber) * kSecondsPerDay)};
    const sys_days day = floor<days>(moment);
    if (day > kLastDay) return FALSE;

    const year_month_day calendar{day};
    const hh_mm_ss clock{moment - day};
    *time = {
        .wYear = static_cast<WORD>(int{calendar.year()}),
        .wMonth = static_cast<WORD>(unsigned{calendar.month()}),
        .wDayOfWeek = static_cast<WORD>(weekday{day}.c_encoding()),
        .wDay = static_cast<WORD>(unsigned{calendar.day()}),
        .wHour = static_cast<WORD>(clock.hours().count()),
        .wMinute = static_cast<WORD>(clock.minutes().count()),
        .wSecond = static_cast<WORD>(clock.seconds().count()),
        .wMilliseconds = 0,
    };
    return TRUE;
}

INT SystemTimeToVariantTime(SYSTEMTIME* time, DATE* date) {
    if (time->wYear > 9999 || time->wMonth > 12 || time->wDay > 31) return FALSE;

    const year_month month = year{nFullYear(time->wYear)} / January + months{time->wMonth - 1};
    const sys_seconds moment = sys_days{month / 1} + days{time->wDay - 1} + hours{time->wHour} +
                               minutes{time->wMinute} + seconds{time->wSecond};
    const sys_days day = floor<days>(moment);
    if (day < kFirstDay || day > kLastDay) return FALSE;

    const double fraction = static_cast<double>((moment - day).count()) / kSecondsPerDay;
    *date = day < kDayZero ? dDayNumber(day) - fraction : dDayNumber(day) + fraction;
    return TRUE;
}
