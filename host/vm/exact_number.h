// The virtual machine's arithmetic on integers, fixed-point numbers and decimals.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "core/fixed_point.h"

namespace zdoldb::host {

// `units` divided by 10 to the power `scale`. Neither has more than kMaxDigits digits, and an
// operation whose result would need more answers nothing. Rounding is away from zero from halfway.
struct ExactNumber {
    static constexpr int kMaxDigits = 38;

    Int128 units = 0;
    int scale = 0;

    // A sign, digits with a point among them, an exponent, and nothing else. The decimals that do not
    // fit are rounded off.
    static std::optional<ExactNumber> Parse(std::string_view text);

    // The shortest text: "0", "-12", "0.5".
    std::string ToText() const;

    // The digits needed in all, of which `scale` come after the point. At least one.
    int nPrecision() const;

    Int128 nWholePart() const;
    std::optional<ExactNumber> Rescaled(int newScale) const;
    ExactNumber WithoutTrailingZeros() const;
    std::optional<ExactNumber> Times(const ExactNumber& other) const;

    // The largest integer that is not above the number, and what remains in units of 10^-kMaxDigits.
    std::pair<Int128, Int128> FloorAndFraction() const;

    friend std::strong_ordering operator<=>(const ExactNumber& a, const ExactNumber& b) {
        return a.FloorAndFraction() <=> b.FloorAndFraction();
    }
};

// For an exponent from 0 to kMaxDigits.
Int128 nPowerOfTen(int exponent);

}  // namespace zdoldb::host
