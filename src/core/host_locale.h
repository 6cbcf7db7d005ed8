// Comparing and mapping text as the runtime does. All of it needs the services bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/code_page.h"
#include "core/text.h"
#include "zdoldb/services.h"

namespace zdoldb {

// The program's language as a Windows character set; 0 when it has chosen none.
uint32_t nGetHostLanguage();

// The code page in which the program writes 8-bit text.
inline CodePage nGetHostCodePage() { return nCharsetToCodePage(nGetHostLanguage()); }

// The code page that the runtime takes this 8-bit text to be in, and the text converted from it.
CodePage nGetCodePageOfText(std::string_view bytes);
inline std::optional<CNatString> AnsiToWideHostCodePage(std::string_view bytes) {
    return CodePageToWide(nGetCodePageOfText(bytes), bytes);
}

// Below, at or above 0, without regard to case and accents.
int nCompareTextHost(TextView a, TextView b);
inline bool bEqualsHost(TextView a, TextView b) { return a == b || nCompareTextHost(a, b) == 0; }

IHostComparer& piGetHostComparer();
int nCompareCharHost(IHostComparer& comparer, char16_t a, char16_t b);

// Writes what fits of the mapped text, and answers its whole length.
size_t nMapStringHost(TextFoldings foldings, TextView text, std::span<char16_t> out);
CNatString MapStringHost(TextFoldings foldings, TextView text);

// Upper case, unit by unit, so that every position stays.
void MapCharsHost(std::span<char16_t> text);
CNatString UpperCaseHost(TextView text);

// The same for all texts that `nCompareTextHost` finds equal.
uint32_t HashNoCase(TextView text);

}  // namespace zdoldb
