// Between code points and the UTF-16 units that spell them.
#pragma once

#include <string_view>

namespace zdoldb {

inline constexpr char32_t kFirstBeyondAscii = 0x80;
inline constexpr char32_t kFirstSupplementary = 0x10000;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;
inline constexpr char16_t kReplacementCharacter = 0xFFFD;

inline constexpr char16_t kFirstHighSurrogate = 0xD800;
inline constexpr char16_t kFirstLowSurrogate = 0xDC00;
inline constexpr char32_t kSurrogatesPerKind = 0x400;

constexpr bool bIsHighSurrogate(char32_t unit) { return unit - kFirstHighSurrogate < kSurrogatesPerKind; }
constexpr bool bIsLowSurrogate(char32_t unit) { return unit - kFirstLowSurrogate < kSurrogatesPerKind; }
constexpr bool bIsSurrogate(char32_t unit) { return bIsHighSurrogate(unit) || bIsLowSurrogate(unit); }

// Takes the first character off a text that is not empty: a surrogate pair, or any one unit.
constexpr std::u16string_view TakeCharacter(std::u16string_view& text) {
    const bool isPair = text.size() > 1 && bIsHighSurrogate(text[0]) && bIsLowSurrogate(text[1]);
    const std::u16string_view character = text.substr(0, isPair ? 2 : 1);
    text.remove_prefix(character.size());
    return character;
}

constexpr char32_t nCodePointOf(std::u16string_view character) {
    if (character.size() == 1) return character[0];
    return kFirstSupplementary + (character[0] - kFirstHighSurrogate) * kSurrogatesPerKind +
           (character[1] - kFirstLowSurrogate);
}

// Writes one unit or two, and answers the place after them.
constexpr char16_t* pWriteCodePoint(char32_t point, char16_t* out) {
    if (point > kLastCodePoint) point = kReplacementCharacter;
    if (point >= kFirstSupplementary) {
        *out++ = kFirstHighSurrogate + (point - kFirstSupplementary) / kSurrogatesPerKind;
        point = kFirstLowSurrogate + point % kSurrogatesPerKind;
    }
    *out++ = static_cast<char16_t>(point);
    return out;
}

}  // namespace zdoldb
