// Between a DATE and its fields, by the Gregorian calendar in every year.
#include <chrono>
#include <cmath>

#include "platform/automation.h"

namespace {

using namespace std::chrono;

constexpr int kFirstYear = 100, kLastYear = 9999;
constexpr int kLastMonth = 12, kLastDayOfMonth = 31;
constexpr sys_days kDayZero = year{1899} / December / 30;
constexpr sys_days kFirstDay = year{kFirstYear} / January / 1;
constexpr sys_days kLastDay = year{kLastYear} / December / last;
constexpr double kSecondsPerDay = days(1) / seconds(1);

// A year of two digits stands for one of the hundred years from this one on.
constexpr int kPivotYear = 1950;
constexpr int kYearsPerCentury = 100;

constexpr double dDayNumber(sys_days day) { return static_cast<double>((day - kDayZero).count()); }

int nFullYear(int year) {
    if (year >= kFirstYear) return year;
    return kPivotYear + (year + kYearsPerCentury - kPivotYear % kYearsPerCentury) % kYearsPerCentury;
}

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
    if (time->wYear > kLastYear || time->wMonth > kLastMonth || time->wDay > kLastDayOfMonth) return FALSE;

    const year_month month = year{nFullYear(time->wYear)} / January + months{time->wMonth - 1};
    const sys_seconds moment = sys_days{month / 1} + days{time->wDay - 1} + hours{time->wHour} +
                               minutes{time->wMinute} + seconds{time->wSecond};
    const sys_days day = floor<days>(moment);
    if (day < kFirstDay || day > kLastDay) return FALSE;

    const double fraction = static_cast<double>((moment - day).count()) / kSecondsPerDay;
    *date = day < kDayZero ? dDayNumber(day) - fraction : dDayNumber(day) + fraction;
    return TRUE;
}
