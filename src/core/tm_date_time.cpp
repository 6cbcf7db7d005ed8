#include "core/tm_date_time.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>

namespace zdoldb {
namespace {

constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLeapSecond = 60;

// A field of the digit texts, with the greatest value it takes.
struct Field {
    size_t position;
    size_t digits;
    int greatest;

    bool bReachedBy(TextView text) const { return text.size() > position; }
    int nReadFrom(TextView text) const { return nParseDigitsW(text, position, digits, ShortField::Padded); }
};

constexpr Field kYear = {0, 4, kMaxYear};
constexpr Field kMonth = {4, 2, kMonthsPerYear};
constexpr Field kDay = {6, 2, kMaxDaysPerMonth};

constexpr Field kHour = {0, 2, kLastHour};
constexpr Field kMinute = {2, 2, kLastMinute};
constexpr Field kSecond = {4, 2, 59};
constexpr Field kMillisecond = {6, 3, 999};

// The digits that `text` has of `field`, plus one; nothing when no value of the field starts so.
std::optional<CNatString> RaisedField(TextView text, const Field& field) {
    const TextView given = text.substr(field.position, field.digits);
    const int raised = nParseDigitsW(given, 0, given.size(), ShortField::Zero) + 1;
    const CNatString digits = FormatText(u"%0*d", given.size(), raised);
    const bool fits = digits.nLength() == given.size() &&
                      nParseDigitsW(digits, 0, field.digits, ShortField::Padded) <= field.greatest;
    return fits ? std::optional(digits) : std::nullopt;
}

// The shortest text above all that start with `prefix`. A field at its limit carries into the one
// before it, so `fields` come last first.
std::optional<CNatString> RaisedPrefix(TextView prefix, std::initializer_list<Field> fields) {
    for (const Field& field : fields) {
        if (!field.bReachedBy(prefix)) continue;
        if (const auto digits = RaisedField(prefix, field)) return prefix.substr(0, field.position) + *digits;
    }
    return std::nullopt;
}

std::optional<CNatString> RaisedTime(TextView prefix) {
    return RaisedPrefix(prefix, {kMillisecond, kSecond, kMinute, kHour});
}

std::optional<CNatString> RaisedDate(TextView prefix) {
    Field day = kDay;
    day.greatest = nDaysInMonthTm(kYear.nReadFrom(prefix), std::max(kMonth.nReadFrom(prefix), 1));
    return RaisedPrefix(prefix, {day, kMonth, kYear});
}

// What follows the date and the blank that may stand after it.
TextView TimePartOf(TextView text) {
    TextView time = text.substr(std::min(text.size(), kDateDigits));
    if (time.starts_with(u' ')) time.remove_prefix(1);
    return time;
}

CNatString Joined(TextView first, TextView separator, TextView second) {
    return first.empty() || second.empty() ? CNatString() : Concat(first, separator, second);
}

}  // namespace

int nDaysInMonthTm(int year, int month) {
    if (!bInRange(month, 1, kMonthsPerYear)) return -1;
    const auto lastDay = std::chrono::year(year) / month / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(lastDay.day()));
}

CNatTmDateTime::CNatTmDateTime(const SYSTEMTIME& time)
    : m_year(time.wYear),
      m_month(time.wMonth),
      m_day(time.wDay),
      m_hour(time.wHour),
      m_minute(time.wMinute),
      m_second(time.wSecond),
      m_millisecond(time.wMilliseconds),
      m_dayOfWeek(time.wDayOfWeek) {}

bool CNatTmDateTime::bIsValid() const {
    return bInRange(m_month, 1, kMonthsPerYear) && bInRange(m_day, 0, kMaxDaysPerMonth) &&
           bInRange(m_hour, 0, kLastHour) && bInRange(m_minute, 0, kLastMinute) &&
           bInRange(m_second, 0, kLeapSecond);
}

SYSTEMTIME CNatTmDateTime::ToSystemTime() const {
    return {.wYear = static_cast<WORD>(m_year),
            .wMonth = static_cast<WORD>(m_month),
            .wDayOfWeek = static_cast<WORD>(m_dayOfWeek),
            .wDay = static_cast<WORD>(m_day),
            .wHour = static_cast<WORD>(m_hour),
            .wMinute = static_cast<WORD>(m_minute),
            .wSecond = static_cast<WORD>(m_second),
            .wMilliseconds = static_cast<WORD>(m_millisecond)};
}

void CNatTmDateTime::ParseDate(TextView text) {
    *this = {};
    m_year = kYear.nReadFrom(text);
    m_month = std::max(kMonth.nReadFrom(text), 1);
    m_day = std::max(kDay.nReadFrom(text), 1);
    ParseTime(TimePartOf(text));
}

void CNatTmDateTime::ParseTime(TextView text) {
    m_hour = kHour.nReadFrom(text);
    if (kMinute.bReachedBy(text)) m_minute = kMinute.nReadFrom(text);
    if (kSecond.bReachedBy(text)) m_second = kSecond.nReadFrom(text);
    if (kMillisecond.bReachedBy(text)) m_millisecond = kMillisecond.nReadFrom(text);
}

bool CNatTmDateTime::bParseDatePrefixUpperBound(TextView prefix) {
    *this = {};
    prefix = prefix.substr(0, kDateDigits + 1 + kTimeDigits);
    const TextView date = prefix.substr(0, kDateDigits);
    const TextView time = TimePartOf(prefix);
    if (time.size() > kTimeDigits) return false;

    const auto laterThatDay = RaisedTime(time);
    const auto bound = laterThatDay ? date + *laterThatDay : RaisedDate(date);
    if (bound) ParseDate(*bound);
    return bound.has_value();
}

bool CNatTmDateTime::bParseTimePrefixUpperBound(TextView prefix) {
    *this = {};
    if (prefix.size() > kTimeDigits) return false;
    const auto bound = RaisedTime(prefix);
    if (bound) ParseTime(*bound);
    return bound.has_value();
}

CNatString CNatTmDateTime::FormatDate() const {
    const bool inRange = bInRange(m_year, 0, kMaxYear) && bInRange(m_month, 1, kMonthsPerYear) &&
                         bInRange(m_day, 1, kMaxDaysPerMonth);
    return inRange ? FormatText(u"%04d%02d%02d", m_year, m_month, m_day) : CNatString();
}

CNatString CNatTmDateTime::FormatHourMinute() const {
    const bool inRange = bInRange(m_hour, 0, kLastHour) && bInRange(m_minute, 0, kLastMinute);
    return inRange ? FormatText(u"%02d%02d", m_hour, m_minute) : CNatString();
}

CNatString CNatTmDateTime::FormatTime() const {
    if (!bInRange(m_second, 0, kLeapSecond)) return {};
    return Joined(FormatHourMinute(), u"", FormatText(u"%02d", m_second));
}

CNatString CNatTmDateTime::FormatTimeMs() const {
    return Joined(FormatTime(), u"", FormatText(u"%03d", m_millisecond));
}

CNatString CNatTmDateTime::FormatDateTime() const { return Joined(FormatDate(), u" ", FormatTime()); }

CNatString CNatTmDateTime::FormatDateTimeMs() const { return Joined(FormatDate(), u"", FormatTimeMs()); }

}  // namespace zdoldb
