// The host language's fixed-point number: six exact decimals in ten bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "core/text.h"

namespace zdoldb {

using Int128 = __int128;

// The number times 10^6 as an 80-bit two's-complement integer, lowest byte first. It may be copied as
// it is.
class Fixed80 {
public:
    static constexpr size_t kSize = 10;
    static constexpr int kDecimals = 6;
    static constexpr int64_t kScale = 1'000'000;
    static constexpr Int128 kMaxScaled = (Int128{1} << 79) - 1;

    constexpr Fixed80() = default;

    // Keeps the low 80 bits of `scaled`, which is the number times `kScale`.
    static Fixed80 FromScaled(Int128 scaled);
    static Fixed80 Minimum() { return FromScaled(-kMaxScaled - 1); }
    static Fixed80 Maximum() { return FromScaled(kMaxScaled); }

    Int128 nScaled() const;

    friend bool operator==(const Fixed80&, const Fixed80&) = default;

private:
    std::array<uint8_t, kSize> m_bytes{};
};
static_assert(sizeof(Fixed80) == Fixed80::kSize && std::is_trivially_copyable_v<Fixed80>);

void NegateFixed80(Fixed80& value);

// Reads blanks, a sign (a full-width one too), digits and a fraction, of which decimals beyond the
// sixth are dropped. Any other character ends the number, so a text without digits is 0. Nothing when
// the magnitude does not fit.
std::optional<Fixed80> nTextToFixed80(TextView text);

// Rounds to six decimals. Nothing when the number does not fit or is not finite.
std::optional<Fixed80> nDoubleToFixed80(double number);

// The shortest exact text: "0", "12", "0.5", "-0.000001".
CNatString Fixed80ToText(const Fixed80& value);

double dFixed80ToDouble(const Fixed80& value);

// Bytes that sort as the numbers do.
std::array<uint8_t, Fixed80::kSize> Fixed80ToSortKey(const Fixed80& value);

}  // namespace zdoldb
