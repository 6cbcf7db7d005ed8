#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

#include "ado_on_odbc/text.h"

namespace zdoldb::odbc {
namespace {

// What the general reader makes of the whole of `text`, bit for bit.
std::optional<uint64_t> GeneralBits(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return std::bit_cast<uint64_t>(number);
}

std::optional<uint64_t> ParsedBits(std::string_view text) {
    const std::optional<double> number = ParseNumber<double>(text);
    return number ? std::optional(std::bit_cast<uint64_t>(*number)) : std::nullopt;
}

TEST(NumberText, AShortDecimalReadsAsTheGeneralReaderReadsIt) {
    for (const char* text : {"0",
                             "-0",
                             "0.0",
                             "-0.000",
                             "12.34",
                             "-12.34",
                             "0.1",
                             "0.3",
                             "999999999999999",
                             "99999999999.9999",
                             "0.000000000000001",
                             "123456789012345",
                             "1234567890123456",
                             "9007199254740993",
                             "5.",
                             ".5",
                             "-.5",
                             "+1",
                             "1e5",
                             "1.5E-3",
                             "-",
                             "",
                             ".",
                             "1.2.3",
                             "1,5",
                             " 1",
                             "1 ",
                             "--1",
                             "0x10",
                             "inf",
                             "nan",
                             "00000000000000000001.5",
                             "2.2250738585072014e-308",
                             "1e400"}) {
        EXPECT_EQ(ParsedBits(text), GeneralBits(text)) << text;
    }

    // Up to 15 digits, the most that the short way reads; the table above has the longer ones.
    constexpr uint64_t kDigitsBelow = 1'000'000'000'000'000;
    constexpr int kTexts = 200'000;
    std::mt19937_64 random(17);
    for (int i = 0; i < kTexts; ++i) {
        std::string text = std::to_string(random() % kDigitsBelow);
        text.insert(random() % text.size() + 1, ".");
        if (text.back() == '.') text.pop_back();
        if (random() % 2) text.insert(0, "-");
        ASSERT_EQ(ParsedBits(text), GeneralBits(text)) << text;
    }
}

}  // namespace
}  // namespace zdoldb::odbc
