/*
 * Checks two date types: the packed CNatDateTime, with its setters, arithmetic and digit texts,
 * and CNatTmDateTime, which reads partial date texts and finds upper bounds for prefixes. The
 * expected values are fixed tables, apart from one sweep that compares day arithmetic with the
 * calendar of std::chrono. Operations that would leave the valid range are expected to fail and
 * keep the old value.
 */
#include "core/date_time.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <chrono>

#include "core/tm_date_time.h"

namespace zdoldb {
namespace {

constexpr uint32_t kLastMillisecond = kMillisecondsPerDay - 1;

TEST(DateTime, HasTheLayoutOfARecordImage) {
    // Read as one integer, the milliseconds of the day fill the upper 32 bits, then come year,
    // month and, lowest, the day. The raw integer therefore does not sort by date.
    EXPECT_EQ(std::bit_cast<uint64_t>(CNatDateTime(0x07E7, 0x05, 0x0C, 0x02B32C95)), 0x02B32C95'07E7'05'0Cu);
}

TEST(DateTime, SettersCutTheDayToItsMonth) {
    // 1500 has a 29 February, as in the Julian calendar, while 1900 follows the Gregorian century
    // rule and has none.
    for (const auto& [year, days] : {std::pair{2023, 28}, {2024, 29}, {1900, 28}, {2000, 29}, {1500, 29}}) {
        CNatDateTime value(year, 1, 31);
        value.SetMonth(2);
        EXPECT_EQ(value.nDay(), days) << year;
    }

    CNatDateTime value(2023, 1, 31, 45'296'789);
    // SetMonth takes a month that does not exist. The time setters below differ: they refuse
    // values out of range and change nothing.
    value.SetMonth(13);
    value.SetDay(30);
    EXPECT_FALSE(value.bSetHour(24) || value.bSetMinute(-1) || value.bSetMillisecond(1000));
    EXPECT_TRUE(value.bSetMinute(4));
    // Going from minute 34 to minute 4 takes off 30 minutes and leaves hour, seconds and
    // milliseconds alone.
    EXPECT_EQ(value, CNatDateTime(2023, 13, 30, 45'296'789 - 30 * kMillisecondsPerMinute));
}

TEST(DateTime, AddingCarriesIntoTheDateWithinTheYears1To9999) {
    // A move of 2^32 days would look like zero days if the count were cut to 32 bits. In the last
    // case there is no date to carry into, so the whole day is dropped and the 5 milliseconds
    // stay.
    const struct {
        CNatDateTime from;
        int64_t milliseconds;
        bool moves;
        CNatDateTime to;
    } kCases[] = {
        {{2000, 1, 1}, -1, true, {1999, 12, 31, kLastMillisecond}},
        {{2024, 2, 28, kLastMillisecond}, 1, true, {2024, 2, 29}},
        {{1500, 3, 1}, -kMillisecondsPerDay, true, {1500, 2, 29}},
        {{9999, 12, 31}, kMillisecondsPerDay, false, {9999, 12, 31}},
        {{9999, 12, 31, kLastMillisecond}, 1, false, {9999, 12, 31, kLastMillisecond}},
        {{1, 1, 1}, -kMillisecondsPerDay, false, {1, 1, 1}},
        {{2023, 1, 1}, kMillisecondsPerDay * (int64_t{1} << 32), false, {2023, 1, 1}},
        {{2023, 13, 1}, kMillisecondsPerDay, false, {2023, 13, 1}},
        {{}, kMillisecondsPerDay + 5, true, {0, 0, 0, 5}},
    };
    for (auto [value, milliseconds, moves, to] : kCases) {
        EXPECT_EQ(value.bAddMilliseconds(milliseconds), moves) << to.nYear();
        EXPECT_EQ(value, to);
    }
}

TEST(DateTime, DaysAgreeWithTheStandardCalendarAndComeBack) {
    using namespace std::chrono;
    const CNatDateTime start(1583, 1, 1);
    // The range runs from about year 3 to 9999, so no step may be refused. Going back by the same
    // count must return to the start.
    for (int count = -577'000; count < 3'074'000; count += 97) {
        CNatDateTime value = start;
        ASSERT_TRUE(value.bAddDays(count) && value.bHasValidDate()) << count;
        // std::chrono extends the Gregorian rules backwards, so its dates can be compared only
        // from 1583 on; earlier ones are checked by validity and the way back.
        if (count >= 0) {
            const year_month_day expected = sys_days(1583y / January / 1) + days(count);
            ASSERT_EQ(year(value.nYear()) / value.nMonth() / value.nDay(), expected) << count;
        }
        ASSERT_TRUE(value.bAddDays(-count) && value == start) << count;
    }
}

TEST(DateTime, DigitTextsFitTheirBuffers) {
    // SYSTEMTIME has the day of the week between month and day, hence the 0 before 12. Year 23
    // stays year 23.
    const CNatDateTime value = DateTimeFromSystemTime({23, 5, 0, 12, 12, 34, 56, 789});
    EXPECT_EQ(DateTimeFromSystemTime(DateTimeToSystemTime(value)), CNatDateTime(23, 5, 12, 45'296'789));

    std::array<char16_t, 16> text;
    const auto first = [&](size_t length) { return TextView(text.data(), length); };
    EXPECT_EQ(first(nFormatDateText(value, text)), u"00230512");
    // Seven units hold six digits and the terminator, so the day is cut off.
    EXPECT_EQ(first(nFormatDateText(value, std::span(text).first(7))), u"002305");
    EXPECT_EQ(text[6], 0);
    // Numbers too large for their digits become nines: 60000 gives 9999 and 200 gives 99.
    EXPECT_EQ(first(nFormatDateText(CNatDateTime(60000, 200, 1), text)), u"99999901");
    EXPECT_EQ(first(nFormatTimeText(value, text)), u"123456789");

    char bytes[kTimeDigits + 1];
    nFormatTimeAnsi(value, bytes);
    EXPECT_STREQ(bytes, "123456789");
}

TEST(DateTime, AFieldThatTheTextEndsInIsZeroOrPadded) {
    // The field wants four digits from position 2 but finds "34". Padded reads that as 3400, Zero
    // gives up the whole field.
    EXPECT_EQ(nParseDigitsW(u"1234", 2, 4, ShortField::Padded), 3400);
    EXPECT_EQ(nParseDigitsW(u"1234", 2, 4, ShortField::Zero), 0);
    EXPECT_EQ(nParseDigitsW(u"1234", 4, 2, ShortField::Padded), 0);
    // A leading blank is skipped, the sign is read, and the number ends at the y.
    EXPECT_EQ(nParseDigitsA("x -1y2", 1, 5, ShortField::Zero), -1);
}

TEST(TmDateTime, APartialTextIsItsEarliestMoment) {
    // A cut field is filled with zeros on the right: the month "1" becomes 10 and the milliseconds
    // "25" become 250. A month or day of zero then becomes 1, whereas month 13 or hour 24 makes
    // the whole value invalid.
    const std::pair<TextView, TextView> kCases[] = {
        {u"", u"00000101000000000"},
        {u"20", u"20000101000000000"},
        {u"20231", u"20231001000000000"},
        {u"20230500", u"20230501000000000"},
        {u"20230512 13450125", u"20230512134501250"},
        {u"20230512134501025", u"20230512134501025"},
        {u"20231301", u""},
        {u"20230512 24", u""},
    };
    for (const auto& [text, expected] : kCases) {
        CNatTmDateTime value;
        value.ParseDate(text);
        EXPECT_EQ(value.FormatDateTimeMs().view(), expected);
        EXPECT_EQ(value.bIsValid(), !expected.empty());
    }
}

TEST(TmDateTime, ConvertsAndFormats) {
    const CNatTmDateTime value(SYSTEMTIME{2023, 5, 5, 12, 13, 45, 1, 25});
    EXPECT_EQ(value.FormatDateTime().view(), u"20230512 134501");
    EXPECT_EQ(value.FormatHourMinute().view(), u"1345");
    EXPECT_EQ(value.ToDateTime(), CNatDateTime(2023, 5, 12, 49'501'025));
}

TEST(TmDateTime, TheUpperBoundOfADatePrefix) {
    // The bound is the first moment after everything that starts with the prefix. "20230" covers
    // January to September and gives 1 October; "2023042" covers the 20th to the 29th and gives 30
    // April. After "9999" no valid year follows, so there is no bound.
    const std::pair<TextView, TextView> kCases[] = {
        {u"19", u"20000101000000000"},
        {u"2023", u"20240101000000000"},
        {u"20230", u"20231001000000000"},
        {u"20231", u"20240101000000000"},
        {u"202309", u"20231001000000000"},
        {u"202312", u"20240101000000000"},
        {u"2023022", u"20230301000000000"},
        {u"2023042", u"20230430000000000"},
        {u"20230228", u"20230301000000000"},
        {u"20240228", u"20240229000000000"},
        {u"20230512 ", u"20230513000000000"},
        {u"2023051219", u"20230512200000000"},
        {u"20230512 23", u"20230513000000000"},
        {u"20230512 1345019", u"20230512134502000"},
        {u"20231231 235959999", u"20240101000000000"},
        {u"9999", u""},
        {u"202305121345010250", u""},
        {u"", u""},
    };
    for (const auto& [prefix, expected] : kCases) {
        CNatTmDateTime bound;
        EXPECT_EQ((bound.bParseDatePrefixUpperBound(prefix) ? bound.FormatDateTimeMs() : u"").view(),
                  expected);
    }
}

TEST(TmDateTime, TheUpperBoundOfATimePrefix) {
    // "1" covers hours 10 to 19 and gives 20:00. "2" would need 24:00, which is no time of day, so
    // it has no bound.
    const std::pair<TextView, TextView> kCases[] = {
        {u"1", u"200000000"}, {u"19", u"200000000"}, {u"0959", u"100000000"}, {u"123456789", u"123456790"},
        {u"2", u""},          {u"23", u""},          {u"235", u""},           {u"1234567890", u""},
    };
    for (const auto& [prefix, expected] : kCases) {
        CNatTmDateTime bound;
        EXPECT_EQ((bound.bParseTimePrefixUpperBound(prefix) ? bound.FormatTimeMs() : u"").view(), expected);
    }
}

}  // namespace
}  // namespace zdoldb
