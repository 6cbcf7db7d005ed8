/*
 * Converts fixed-point numbers to and from text, doubles and sort keys. Arithmetic happens on a
 * 128-bit integer, which `FromScaled` packs into ten bytes and `nScaled` unpacks. Doubles go
 * through decimal text in both directions, so the range check of `nTextToFixed80` and the digits
 * of `WriteText` serve them too.
 */
#include "core/fixed_point.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace zdoldb {
namespace {

constexpr char16_t kFullWidthPlus = u'\uFF0B';
constexpr char16_t kFullWidthMinus = u'\uFF0D';
constexpr int kBitsPerByte = 8;
constexpr uint8_t kSignBit = 0x80;

// A sign, the 18 integer digits of the greatest number, the point and the decimals.
constexpr size_t kMaxTextLength = 1 + 18 + 1 + Fixed80::kDecimals;
using TextBuffer = std::array<char16_t, kMaxTextLength>;

// Answers whether the sign that it passes over, if any, is a minus.
bool bTakeSign(TextView& text) {
    const bool negative = text.starts_with(u'-') || text.starts_with(kFullWidthMinus);
    if (negative || text.starts_with(u'+') || text.starts_with(kFullWidthPlus)) text.remove_prefix(1);
    return negative;
}

TextView TakeDigits(TextView& text) {
    const TextView digits(text.begin(), std::find_if_not(text.begin(), text.end(), bIsDigit));
    text.remove_prefix(digits.size());
    return digits;
}

// Fills the buffer from its end towards its start. The view returned points into `buffer`, which
// must outlive it.
TextView WriteText(const Fixed80& value, TextBuffer& buffer) {
    const Int128 scaled = value.nScaled();
    // 128 bits leave room to negate even the minimum, -2^79. The integer part is then at most
    // 604462909807314587, which fits 64 bits.
    const Int128 magnitude = scaled < 0 ? -scaled : scaled;
    auto whole = static_cast<uint64_t>(magnitude / Fixed80::kScale);
    auto fraction = static_cast<uint64_t>(magnitude % Fixed80::kScale);

    auto first = buffer.end();
    const auto writeLastDigit = [&](uint64_t number) {
        *--first = static_cast<char16_t>(u'0' + number % 10);
    };
    // Trailing zeros are passed over until a first digit is written. For -1500000 the fraction is
    // 500000: five zeros are skipped, then "5", ".", "1" and "-" are put in front of each other,
    // giving "-1.5". A zero fraction writes nothing, and so gets no point.
    for (int decimal = 0; decimal < Fixed80::kDecimals; ++decimal, fraction /= 10) {
        if (first != buffer.end() || fraction % 10 != 0) writeLastDigit(fraction);
    }
    if (first != buffer.end()) *--first = u'.';
    // The body runs at least once, so that 0.5 keeps the zero before its point.
    do {
        writeLastDigit(whole);
        whole /= 10;
    } while (whole != 0);
    if (scaled < 0) *--first = u'-';
    return TextView(first, buffer.end());
}

}  // namespace

Fixed80 Fixed80::FromScaled(Int128 scaled) {
    Fixed80 value;
    for (uint8_t& byte : value.m_bytes) {
        byte = static_cast<uint8_t>(scaled);
        scaled >>= kBitsPerByte;
    }
    return value;
}

Int128 Fixed80::nScaled() const {
    // Starting from all ones for a negative number extends the sign into the 48 bits above the
    // stored 80.
    Int128 scaled = (m_bytes.back() & kSignBit) ? -1 : 0;
    for (auto byte = m_bytes.rbegin(); byte != m_bytes.rend(); ++byte)
        scaled = scaled << kBitsPerByte | *byte;
    return scaled;
}

void NegateFixed80(Fixed80& value) { value = Fixed80::FromScaled(-value.nScaled()); }

std::optional<Fixed80> nTextToFixed80(TextView text) {
    while (text.starts_with(u' ')) text.remove_prefix(1);
    const bool negative = bTakeSign(text);
    const TextView whole = TakeDigits(text);
    TextView rest = text.starts_with(u'.') ? text.substr(1) : TextView();
    const TextView fraction = TakeDigits(rest);

    Int128 magnitude = 0;
    for (const char16_t digit : whole) {
        magnitude = magnitude * 10 + nDigitValue(digit);
        // Checking after each digit keeps the value below 2^79, so neither the next step nor the
        // six decimal steps below can overflow 128 bits, however long the text is.
        if (magnitude > Fixed80::kMaxScaled) return std::nullopt;
    }
    // Missing decimals count as zeros, so the result is always scaled by 10^6: "1.5" goes from 1
    // over 15 to 1500000.
    for (size_t decimal = 0; decimal < Fixed80::kDecimals; ++decimal) {
        magnitude = magnitude * 10 + (decimal < fraction.size() ? nDigitValue(fraction[decimal]) : 0);
    }
    if (magnitude > Fixed80::kMaxScaled) return std::nullopt;
    return Fixed80::FromScaled(negative ? -magnitude : magnitude);
}

std::optional<Fixed80> nDoubleToFixed80(double number) {
    if (!std::isfinite(number)) return std::nullopt;
    std::array<char, kMaxTextLength> digits;
    const auto [end, failure] =
        std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed, Fixed80::kDecimals);
    // A number too long for the buffer fails here. One that fits may still be too great: 1e18
    // takes exactly 26 characters and is refused by `nTextToFixed80`.
    if (failure != std::errc()) return std::nullopt;

    TextBuffer text;
    return nTextToFixed80(TextView(text.begin(), std::copy(digits.begin(), end, text.begin())));
}

CNatString Fixed80ToText(const Fixed80& value) {
    TextBuffer buffer;
    return WriteText(value, buffer);
}

double dFixed80ToDouble(const Fixed80& value) {
    TextBuffer buffer;
    return dTextToDouble(WriteText(value, buffer));
}

std::array<uint8_t, Fixed80::kSize> Fixed80ToSortKey(const Fixed80& value) {
    auto key = std::bit_cast<std::array<uint8_t, Fixed80::kSize>>(value);
    // Highest byte first makes a bytewise comparison numeric, and the flipped sign bit puts
    // negative numbers first: -0.000001 begins with 7F, 0 with 80.
    std::ranges::reverse(key);
    key.front() ^= kSignBit;
    return key;
}

}  // namespace zdoldb
