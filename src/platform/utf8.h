// UTF-8, as paths and drivers speak it. What is not well formed becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace zdoldb {

// Whether the byte continues a character.
bool bIsUtf8TrailByte(char byte);

void AppendUtf8(std::string& out, std::u16string_view text);
void AppendUtf16(std::u16string& out, std::string_view utf8);

// Writes to `out`, which has room for one unit for each byte, and answers the units written.
size_t nUtf8ToUtf16(std::string_view utf8, char16_t* out);

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view utf8);

}  // namespace zdoldb
