// Text between UTF-16 and the code pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text.h"

namespace zdoldb {

// A Windows code page. Every number that the system knows is one, not only those named here.
enum class CodePage : int32_t {
    Wide = -2,     // marks a text that stays in UTF-16; nothing converts to it
    Unknown = -1,  // not found out yet
    System = 0,
    Symbol = 42,
    Western = 1252,  // the default for 8-bit text
    Utf16 = 1200,
    Utf16BigEndian = 1201,
    Utf32 = 12000,
    Utf32BigEndian = 12001,
    Utf8 = 65001,
};

// The code page of a Windows character set; `System` when it has none.
CodePage nCharsetToCodePage(uint32_t charset);

// ---- Whole texts. Each answers nothing when a text that is not empty does not convert. ----

std::optional<std::string> WideToCodePage(CodePage page, TextView text);
std::optional<CNatString> CodePageToWide(CodePage page, std::string_view bytes);
std::optional<std::string> Utf8ToCodePage(CodePage page, std::string_view utf8);
std::optional<std::string> CodePageToUtf8(CodePage page, std::string_view bytes);

// Whether the code page has every character of the text.
bool bTextFitsCodePage(TextView text, CodePage page);

// ---- Into a caller's buffer, without terminator. Each answers the count written; 0 is failure. ----

// When `out` is short, both write what fits. They then answer 0, except for UTF-16 and UTF-32.
size_t nWideToCodePage(CodePage page, TextView text, std::span<char> out);
size_t nCodePageToWide(CodePage page, std::string_view bytes, std::span<char16_t> out);

// The room that those two need.
size_t nWideToCodePageSize(CodePage page, TextView text);
size_t nCodePageToWideSize(CodePage page, std::string_view bytes);

// Both write the whole characters that fit, and zero the rest of `out`. When `page` is UTF-8 itself
// they keep the last byte for a terminator.
size_t nUtf8ToCodePage(CodePage page, std::string_view utf8, std::span<char> out);
size_t nCodePageToUtf8(CodePage page, std::string_view bytes, std::span<char> out);

// Code page 1252 without the system: one unit for each byte that fits.
size_t nCp1252ToWide(std::string_view bytes, std::span<char16_t> out);

// One character, or `otherwise` when it does not convert to exactly one.
char16_t nAnsiCharToWide(char byte, char16_t otherwise, CodePage page);
char nWideCharToAnsi(char16_t unit, char otherwise, CodePage page);

}  // namespace zdoldb
