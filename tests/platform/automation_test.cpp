/*
 * Checks the Automation calls for variants, arrays, dates and decimals that the rest of the
 * program builds on, together with the wrappers around them. Most tests go through a conversion
 * and back, or compare a result with a literal worked out beforehand. Dates are handled at two
 * levels: the platform's own functions work in whole seconds, while JoinVariantDate and
 * SplitVariantDate keep milliseconds. Decimals are parsed and printed under a fixed English
 * locale, so the expected texts do not depend on the machine.
 */
#include "platform/automation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace zdoldb {
namespace {

using Fields = std::array<WORD, 7>;

// The zero in third place is the day of the week. FieldsOf leaves that member out, so comparisons
// ignore it.
SYSTEMTIME TimeOf(const Fields& f) { return {f[0], f[1], 0, f[2], f[3], f[4], f[5], f[6]}; }

Fields FieldsOf(const SYSTEMTIME& t) {
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// The locale with a decimal point, whatever the user's is.
constexpr LCID kEnglish = 0x0409;

DECIMAL Parsed(const char16_t* text) {
    DECIMAL number{};
    EXPECT_EQ(VarDecFromStr(const_cast<WCHAR*>(pszToPlatform(text)), kEnglish, 0, &number), S_OK);
    return number;
}

std::u16string TextOfDecimal(DECIMAL number) {
    Bstr text;
    EXPECT_EQ(VarBstrFromDec(&number, kEnglish, 0, text.put()), S_OK);
    return std::u16string(text.view());
}

TEST(Automation, ACopyOwnsItsTextAndItsBytes) {
    // The length is given explicitly because the text holds a zero in the middle; a copy that
    // stopped there would lose the b.
    const std::u16string_view withZero(u"a\0b", 3);
    Variant text = Variant::Text(withZero);
    const Variant textCopy = text;
    // Assigning releases the original's string, so a copy that shared the pointer would now read
    // freed memory.
    text = Variant::Int32(1);
    EXPECT_TRUE(textCopy.text() == withZero);
    // Empty text still has an allocated string behind it, not a null pointer.
    EXPECT_NE(Variant::Text(u"").bstrVal, nullptr);

    const std::array bytes{std::byte{1}, std::byte{0}, std::byte{3}};
    Variant array = Variant::Bytes(bytes);
    const Variant arrayCopy = array;
    SafeArrayLock(array.parray).bytes()[0] = std::byte{9};
    EXPECT_TRUE(std::ranges::equal(SafeArrayLock(arrayCopy.parray).bytes(), bytes));
}

TEST(Automation, AnArrayInUseIsNeitherResizedNorFreed) {
    Variant array = Variant::Bytes(std::array{std::byte{1}, std::byte{2}, std::byte{3}});
    SAFEARRAYBOUND shorter{2, 0};

    // The lock is declared after the array and so is destroyed before it; in the reverse order the
    // variant would try to free an array still in use. Both refused calls must leave the array
    // whole, as the later resize shows.
    SafeArrayLock lock(array.parray);
    EXPECT_EQ(SafeArrayRedim(array.parray, &shorter), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayDestroy(array.parray), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(lock.Unlock(), S_OK);

    EXPECT_EQ(SafeArrayRedim(array.parray, &shorter), S_OK);
    EXPECT_TRUE(
        std::ranges::equal(SafeArrayLock(array.parray).bytes(), std::array{std::byte{1}, std::byte{2}}));
    EXPECT_EQ(SafeArrayLock(nullptr).result(), E_INVALIDARG);
}

TEST(Automation, ThePlatformKeepsWholeSeconds) {
    // The 999 milliseconds of the first row are dropped. Before day zero the time counts away from
    // zero: 29 December 1899 is day -1, and six o'clock makes it -1.25. Year 0 is read as 2000,
    // and 30 February 2023 rolls over to 2 March, day 44987.
    const struct {
        Fields fields;
        DATE date;
    } kJoined[] = {
        {{1899, 12, 30, 6, 0, 0, 999}, 0.25},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
        {{0, 1, 1, 12, 0, 0, 0}, 36526.5},
        {{2023, 2, 30, 0, 0, 0, 0}, 44987},
    };
    for (const auto& [fields, expected] : kJoined) {
        SYSTEMTIME time = TimeOf(fields);
        DATE date = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&time, &date));
        EXPECT_DOUBLE_EQ(date, expected);
    }

    SYSTEMTIME time{};
    // A quarter of a second before midnight rounds up to the full second and carries into the next
    // day, month and year.
    ASSERT_TRUE(VariantTimeToSystemTime(36526 - 0.25 / 86400, &time));
    EXPECT_EQ(FieldsOf(time), (Fields{2000, 1, 1, 0, 0, 0, 0}));
    ASSERT_TRUE(VariantTimeToSystemTime(-1.75, &time));
    EXPECT_EQ(FieldsOf(time), (Fields{1899, 12, 29, 18, 0, 0, 0}));
}

TEST(Automation, DatesComeBackToTheMillisecondOnBothSidesOfDayZero) {
    const Fields kCases[] = {
        {2024, 3, 1, 12, 0, 0, 750},  {2023, 12, 31, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 1},
        {1899, 12, 29, 0, 0, 0, 1},   {1850, 6, 15, 0, 0, 0, 250},     {1850, 6, 15, 23, 59, 59, 750},
        {100, 1, 1, 23, 59, 59, 999}, {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const Fields& fields : kCases) {
        EXPECT_EQ(FieldsOf(SplitVariantDate(JoinVariantDate(TimeOf(fields)).value()).value()), fields);
    }
    // 864 milliseconds are 0.00001 of a day, and on day -1 they are subtracted: -1 - 0.00001.
    EXPECT_DOUBLE_EQ(JoinVariantDate(TimeOf({1899, 12, 29, 0, 0, 0, 864})).value(), -1.00001);
    // The whole part is 29 December and the time lies about nine microseconds short of midnight.
    // Rounding to the millisecond reaches 24:00, which must carry forward to 30 December although
    // the number itself is negative.
    EXPECT_EQ(FieldsOf(SplitVariantDate(-1.9999999999).value()), (Fields{1899, 12, 30, 0, 0, 0, 0}));
    // Month and day of zero are accepted together with year 0 and give 1 January 2000, day 36526.
    EXPECT_EQ(JoinVariantDate(TimeOf({0, 0, 0, 6, 0, 0, 0})), 36526.25);
}

TEST(Automation, WhatNoDateHoldsIsRefused) {
    for (const Fields& fields :
         {Fields{99, 1, 1}, Fields{10000, 1, 1}, Fields{2024, 13, 1}, Fields{2024, 1, 32}}) {
        EXPECT_FALSE(JoinVariantDate(TimeOf(fields))) << fields[0];
    }
    // The range runs from -657434, 1 January 100, to 2958465, 31 December 9999, so the first two
    // lie one day outside. NaN compares false with everything, so a range test has to be phrased
    // to reject it.
    for (const DATE date : {-657435.0, 2958466.0, 1e300, std::nan("")})
        EXPECT_FALSE(SplitVariantDate(date)) << date;
}

TEST(Automation, DecimalsKeepEveryDigitThroughText) {
    // The long values are the largest 96-bit integer and the smallest step at the maximum scale of
    // 28.
    for (const char16_t* text :
         {u"0", u"-0.05", u"12.5", u"79228162514264337593543950335", u"-0.0000000000000000000000000001"}) {
        EXPECT_TRUE(TextOfDecimal(Parsed(text)) == text);
    }
    EXPECT_TRUE(TextOfDecimal(Parsed(u" +1.50e2 ")) == u"150");

    const auto parse = [](const char16_t* text) {
        DECIMAL number{};
        return VarDecFromStr(const_cast<WCHAR*>(pszToPlatform(text)), kEnglish, 0, &number);
    };
    // This is one above the largest value, so it overflows instead of being rounded.
    EXPECT_EQ(parse(u"79228162514264337593543950336"), DISP_E_OVERFLOW);
    EXPECT_EQ(parse(u"1e40"), DISP_E_OVERFLOW);
    EXPECT_EQ(parse(u"12x"), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(parse(u""), DISP_E_TYPEMISMATCH);
}

TEST(Automation, DecimalsRoundCompareAndBecomeCurrency) {
    DECIMAL number = Parsed(u"-1.23456"), rounded{}, same = Parsed(u"-1.2350");
    ASSERT_EQ(VarDecRound(&number, 3, &rounded), S_OK);
    // The comparison goes by value: -1.235 equals -1.2350 despite the different scales.
    EXPECT_EQ(VarDecCmp(&rounded, &same), VARCMP_EQ);
    EXPECT_EQ(VarDecCmp(&rounded, &number), VARCMP_LT);

    CY amount{};
    ASSERT_EQ(VarCyFromDec(&number, &amount), S_OK);
    // Currency counts ten-thousandths, so -1.23456 is -12345.6 units and rounds to -12346.
    EXPECT_EQ(amount.int64, -12346);
    ASSERT_EQ(VarDecFromCy(amount, &rounded), S_OK);
    EXPECT_TRUE(TextOfDecimal(rounded) == u"-1.2346");

    // Times 10,000 this is 10^19, beyond the 9.22 * 10^18 that a signed 64-bit integer holds.
    number = Parsed(u"1000000000000000");
    EXPECT_EQ(VarCyFromDec(&number, &amount), DISP_E_OVERFLOW);
}

TEST(Automation, ChangesTypeOrLeavesTheVariant) {
    const struct {
        Variant source;
        HRESULT result;
        SHORT expected = 0;
    } kCases[] = {
        {Variant(), S_OK, 0},
        {Variant::Bool(true), S_OK, -1},
        {Variant::Double(2.5), S_OK, 2},
        {Variant::Text(u"-12"), S_OK, -12},
        {Variant::Decimal(MakeDecimal(17, true, 1)), S_OK, -2},
        {Variant::Int32(40000), DISP_E_OVERFLOW},
        {Variant::Text(u"many"), DISP_E_TYPEMISMATCH},
        {Variant::Null(), DISP_E_TYPEMISMATCH},
    };
    for (const auto& [source, result, expected] : kCases) {
        SCOPED_TRACE(source.vt);
        Variant variant = source;
        // Source and target are the same variant, so a failed conversion must not have cleared it:
        // the type has to be the old one afterwards.
        EXPECT_EQ(VariantChangeType(&variant, &variant, 0, VT_I2), result);
        EXPECT_EQ(variant.vt, SUCCEEDED(result) ? VARTYPE{VT_I2} : source.vt);
        EXPECT_TRUE(FAILED(result) || variant.iVal == expected);
    }

    Variant variant = Variant::Int32(7);
    ASSERT_EQ(VariantChangeType(&variant, &variant, 0, VT_BSTR), S_OK);
    EXPECT_TRUE(variant.text() == u"7");
    ASSERT_EQ(VariantChangeType(&variant, &variant, 0, VT_BOOL), S_OK);
    EXPECT_EQ(variant.boolVal, VARIANT_TRUE);
}

}  // namespace
}  // namespace zdoldb
