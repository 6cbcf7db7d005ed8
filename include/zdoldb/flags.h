// A set of named bits.
#pragma once

#include <type_traits>

namespace zdoldb {

// A word of the bits that the enumeration `Bit` names. Bits without a name are carried along.
//
// An operation that the runtime calls takes the plain word: compilers do not agree on how a class
// is returned, however small.
template <class Bit>
class Flags {
public:
    using Bits = std::underlying_type_t<Bit>;

    constexpr Flags() = default;
    constexpr Flags(Bit bit) : m_bits(static_cast<Bits>(bit)) {}
    constexpr explicit Flags(Bits bits) : m_bits(bits) {}

    constexpr Bits bits() const { return m_bits; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool has(Flags all) const { return (m_bits & all.m_bits) == all.m_bits; }
    constexpr bool hasAny(Flags any) const { return (m_bits & any.m_bits) != 0; }

    constexpr Flags with(Flags more) const { return Flags(static_cast<Bits>(m_bits | more.m_bits)); }
    constexpr Flags without(Flags less) const { return Flags(static_cast<Bits>(m_bits & ~less.m_bits)); }
    constexpr Flags only(Flags kept) const { return Flags(static_cast<Bits>(m_bits & kept.m_bits)); }

    constexpr void set(Flags flags, bool on = true) { *this = on ? with(flags) : without(flags); }
    constexpr void clear(Flags flags) { *this = without(flags); }

    friend constexpr Flags operator|(Flags a, Flags b) { return a.with(b); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Bits m_bits = 0;
};

// The number that an enumerator stands for.
template <class Enum>
constexpr std::underlying_type_t<Enum> nValueOf(Enum value) {
    return static_cast<std::underlying_type_t<Enum>>(value);
}

}  // namespace zdoldb

// Names the set of an enumeration's bits, and lets `Bit::A | Bit::B` make one.
#define ZDOLDB_FLAGS(Set, Bit)        \
    using Set = ::zdoldb::Flags<Bit>; \
    constexpr Set operator|(Bit a, Bit b) { return Set(a).with(b); }
