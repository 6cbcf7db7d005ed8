// The system's conversions between UTF-16 and the code pages, by their Windows numbers.
//
// Both answer the count written, and 0 for an empty text or an unknown code page. With an empty
// `out` they answer the count needed. When `out` is short they write what fits and answer 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zdoldb {

// A character that the code page lacks becomes "?", or on Windows one that looks like it.
size_t nSystemWideToBytes(uint32_t codePage, std::u16string_view text, std::span<char> out);
size_t nSystemBytesToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out);

// Whether the code page has every character of the text.
bool bSystemCodePageHolds(uint32_t codePage, std::u16string_view text);

// Code page 1252, which needs no system. A byte that it leaves undefined stands for itself.
constexpr char16_t nWesternUnitOf(char byte) {
    constexpr uint8_t kFirstSpecial = 0x80;
    constexpr std::u16string_view kSpecials =
        u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F"
        u"\x90‘’“”•–—˜™š›œ\x9DžŸ";
    const auto value = static_cast<uint8_t>(byte);
    const size_t index = static_cast<uint8_t>(value - kFirstSpecial);
    return index < kSpecials.size() ? kSpecials[index] : value;
}

}  // namespace zdoldb
