#include "host/vm/exact_number.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace zdoldb::host {
namespace {

constexpr int kMaxDigits = ExactNumber::kMaxDigits;

constexpr auto kPowersOfTen = [] {
    std::array<Int128, kMaxDigits + 1> powers{1};
    for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

Int128 nMagnitude(Int128 units) { return units < 0 ? -units : units; }

std::optional<Int128> nProduct(Int128 a, Int128 b) {
    Int128 product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    if (product >= kPowersOfTen.back() || product <= -kPowersOfTen.back()) return std::nullopt;
    return product;
}

// `units` times 10 to the power `exponent`, rounded.
std::optional<Int128> nShifted(Int128 units, int64_t exponent) {
    if (units == 0 || exponent < -kMaxDigits) return 0;
    if (exponent > kMaxDigits) return std::nullopt;
    if (exponent >= 0) return nProduct(units, kPowersOfTen[exponent]);
    const Int128 divisor = kPowersOfTen[-exponent];
    const Int128 magnitude = (nMagnitude(units) + divisor / 2) / divisor;
    return units < 0 ? -magnitude : magnitude;
}

// The number that is `units` times 10 to the power `exponent`.
std::optional<ExactNumber> Scaled(Int128 units, int64_t exponent) {
    const int scale = static_cast<int>(std::clamp<int64_t>(-exponent, 0, kMaxDigits));
    const std::optional<Int128> shifted = nShifted(units, exponent + scale);
    return shifted ? std::optional(ExactNumber{*shifted, scale}) : std::nullopt;
}

bool bTakeMinus(std::string_view& text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    return negative;
}

bool bAllDigits(std::string_view text) { return std::ranges::all_of(text, bIsDigit); }

std::optional<int64_t> nParseExponent(std::string_view text) {
    const bool negative = bTakeMinus(text);
    int exponent = 0;
    if (!bAllDigits(text) || std::from_chars(text.begin(), text.end(), exponent).ec != std::errc())
        return std::nullopt;
    return negative ? -exponent : exponent;
}

}  // namespace

Int128 nPowerOfTen(int exponent) { return kPowersOfTen[exponent]; }

std::optional<ExactNumber> ExactNumber::Parse(std::string_view text) {
    const bool negative = bTakeMinus(text);
    const size_t mark = text.find_first_of("eE");
    const std::optional<int64_t> exponent = mark == text.npos ? 0 : nParseExponent(text.substr(mark + 1));
    text = text.substr(0, mark);
    const std::string_view whole = text.substr(0, text.find('.'));
    const std::string_view fraction = text.substr(std::min(whole.size() + 1, text.size()));
    if (!exponent || !bAllDigits(whole) || !bAllDigits(fraction) || whole.size() + fraction.size() == 0) {
        return std::nullopt;
    }

    Int128 units = 0;
    int64_t dropped = 0;
    for (const std::string_view digits : {whole, fraction}) {
        for (const char digit : digits) {
            if (units < kPowersOfTen[kMaxDigits - 1]) {
                units = units * 10 + nDigitValue(digit);
            } else if (dropped++ == 0 && digit >= '5' && units + 1 < kPowersOfTen.back()) {
                ++units;
            }
        }
    }
    return Scaled(negative ? -units : units, *exponent + dropped - static_cast<int64_t>(fraction.size()));
}

std::string ExactNumber::ToText() const {
    const ExactNumber shortest = WithoutTrailingZeros();
    std::string text;
    Int128 rest = nMagnitude(shortest.units);
    for (int written = 0; rest != 0 || written <= shortest.scale; ++written, rest /= 10) {
        if (written == shortest.scale && written != 0) text += '.';
        text += static_cast<char>('0' + rest % 10);
    }
    if (units < 0) text += '-';
    std::ranges::reverse(text);
    return text;
}

int ExactNumber::nPrecision() const {
    const auto digits = std::ranges::upper_bound(kPowersOfTen, nMagnitude(units)) - kPowersOfTen.begin();
    return std::max({static_cast<int>(digits), scale, 1});
}

Int128 ExactNumber::nWholePart() const { return scale == 0 ? units : units / kPowersOfTen[scale]; }

std::optional<ExactNumber> ExactNumber::Rescaled(int newScale) const {
    if (newScale < 0 || newScale > kMaxDigits) return std::nullopt;
    const std::optional<Int128> shifted = nShifted(units, newScale - scale);
    return shifted ? std::optional(ExactNumber{*shifted, newScale}) : std::nullopt;
}

ExactNumber ExactNumber::WithoutTrailingZeros() const {
    ExactNumber number = *this;
    for (; number.scale > 0 && number.units % 10 == 0; --number.scale) number.units /= 10;
    return number;
}

std::optional<ExactNumber> ExactNumber::Times(const ExactNumber& other) const {
    const std::optional<Int128> product = nProduct(units, other.units);
    return product ? Scaled(*product, -(scale + other.scale)) : std::nullopt;
}

std::pair<Int128, Int128> ExactNumber::FloorAndFraction() const {
    if (scale == 0) return {units, 0};
    const Int128 one = kPowersOfTen[scale];
    const bool borrows = units % one < 0;
    return {units / one - borrows, (units % one + (borrows ? one : 0)) * kPowersOfTen[kMaxDigits - scale]};
}

}  // namespace zdoldb::host
