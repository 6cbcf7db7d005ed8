/*
 * Checks the 80-bit decimal number, an integer that counts millionths, against texts, doubles, its
 * raw bytes and its sort key. Conversions into it return an optional that is empty when the number
 * does not fit.
 */
#include "core/fixed_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>

namespace zdoldb {
namespace {

constexpr TextView kRefused = u"refused";

// Turns a refusal into a word, so that one table can hold numbers and refusals.
CNatString Shown(const std::optional<Fixed80>& value) {
    return value ? Fixed80ToText(*value) : CNatString(kRefused);
}

TEST(FixedPoint, TextsComeBackInTheirShortestForm) {
    // Decimals beyond the sixth are cut, not rounded, and reading stops at the first foreign
    // character, such as the comma in "7,5". The last text is 2^128, which would wrap to 0 in 128
    // bits and must still be refused.
    const std::pair<TextView, TextView> kCases[] = {
        {u" +12.5", u"12.5"},
        {u"\uFF0D12.50", u"-12.5"},
        {u"1.1234567", u"1.123456"},
        {u".5", u"0.5"},
        {u"100.", u"100"},
        {u"-0.000001", u"-0.000001"},
        {u"-0", u"0"},
        {u"7,5", u"7"},
        {u"abc", u"0"},
        {u"604462909807314587.353087", u"604462909807314587.353087"},
        {u"-604462909807314587.353087", u"-604462909807314587.353087"},
        {u"604462909807314587.353088", kRefused},
        {u"340282366920938463463374607431768211456", kRefused},
    };
    for (const auto& [text, expected] : kCases) EXPECT_EQ(Shown(nTextToFixed80(text)).view(), expected);
    EXPECT_EQ(Shown(Fixed80::Minimum()).view(), u"-604462909807314587.353088");
}

TEST(FixedPoint, DoublesRoundToSixDecimals) {
    // Doubles are rounded, unlike texts: -2.0000006 becomes -2.000001.
    const std::pair<double, TextView> kCases[] = {
        {0.1, u"0.1"},
        {-2.0000006, u"-2.000001"},
        {4e-7, u"0"},
        {-6e17, u"-600000000000000000"},
        {7e17, kRefused},
        {1e300, kRefused},
        {std::numeric_limits<double>::quiet_NaN(), kRefused},
    };
    for (const auto& [number, expected] : kCases) EXPECT_EQ(Shown(nDoubleToFixed80(number)).view(), expected);
    EXPECT_EQ(dFixed80ToDouble(*nTextToFixed80(u"-1234.000056")), -1234.000056);
}

TEST(FixedPoint, IsTwosComplementWithTheLowestByteFirst) {
    using Bytes = std::array<uint8_t, Fixed80::kSize>;
    Fixed80 value = *nTextToFixed80(u"1");
    // 1 is stored as 1,000,000, or 0F4240 in hexadecimal; the bytes not listed are zero.
    EXPECT_EQ(std::bit_cast<Bytes>(value), (Bytes{0x40, 0x42, 0x0F}));
    NegateFixed80(value);
    EXPECT_EQ(std::bit_cast<Bytes>(value),
              (Bytes{0xC0, 0xBD, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(FixedPoint, KeysSortAsTheNumbersDo) {
    // The neighbours cross the sign and a byte boundary, where comparing the raw bytes would give
    // the wrong order.
    const Int128 kAscending[] = {-Fixed80::kMaxScaled - 1, -256, -1, 0, 1, 255, 256, Fixed80::kMaxScaled};
    const auto key = [](Int128 scaled) { return Fixed80ToSortKey(Fixed80::FromScaled(scaled)); };
    // Finds the first key not below its successor; reaching the end means strictly ascending.
    EXPECT_EQ(std::ranges::adjacent_find(kAscending, std::greater_equal(), key), std::end(kAscending));
}

}  // namespace
}  // namespace zdoldb
