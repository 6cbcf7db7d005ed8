// A date and time broken down into fields, between the host language's digit texts and SYSTEMTIME.
#pragma once

#include "core/date_time.h"
#include "core/text.h"
#include "platform/win32.h"

namespace zdoldb {

// By the Gregorian rule in every year; -1 for a month outside 1 to 12.
int nDaysInMonthTm(int year, int month);

// Starts as 1 January of the year 0, at midnight. Parsing checks no field: `bIsValid` does.
class CNatTmDateTime {
public:
    CNatTmDateTime() = default;
    explicit CNatTmDateTime(const SYSTEMTIME& time);

    int nYear() const { return m_year; }
    int nMonth() const { return m_month; }  // January is 1
    int nDay() const { return m_day; }
    int nHour() const { return m_hour; }
    int nMinute() const { return m_minute; }
    int nSecond() const { return m_second; }
    int nMillisecond() const { return m_millisecond; }

    // No field is beyond what some date allows. Day 0, a leap second and any year pass.
    bool bIsValid() const;

    SYSTEMTIME ToSystemTime() const;
    CNatDateTime ToDateTime() const { return DateTimeFromSystemTime(ToSystemTime()); }

    // Starts anew and reads any start of YYYYMMDD[ ]HHMMSSCCC. Missing digits are zeros, and month or
    // day 0 is the first. No text is refused.
    void ParseDate(TextView text);

    // Reads any start of HHMMSSCCC, and leaves the fields that the text does not reach.
    void ParseTime(TextView text);

    // Become the first value above all whose text starts with `prefix`: "202312" gives 1 January 2024.
    // Answer false when there is none, and for a prefix that is empty or too long.
    bool bParseDatePrefixUpperBound(TextView prefix);
    bool bParseTimePrefixUpperBound(TextView prefix);

    // Each is empty when a field that it shows is out of range.
    CNatString FormatDate() const;        // YYYYMMDD
    CNatString FormatHourMinute() const;  // HHMM
    CNatString FormatTime() const;        // HHMMSS
    CNatString FormatTimeMs() const;      // HHMMSSCCC
    CNatString FormatDateTime() const;    // YYYYMMDD HHMMSS
    CNatString FormatDateTimeMs() const;  // YYYYMMDDHHMMSSCCC

private:
    int m_year = 0;
    int m_month = 1;
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_millisecond = 0;
    int m_dayOfWeek = -1;
};

}  // namespace zdoldb
