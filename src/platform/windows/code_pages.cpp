#include "platform/code_pages.h"

#include <algorithm>
#include <climits>

#include "platform/utf8.h"
#include "platform/win32.h"

namespace zdoldb {
namespace {

// The system refuses an empty source, and so one that is too long for it to count.
int nSourceSize(size_t size) { return size <= INT_MAX ? static_cast<int>(size) : 0; }
int nTargetSize(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

}  // namespace

size_t nSystemWideToBytes(uint32_t codePage, std::u16string_view text, std::span<char> out) {
    return WideCharToMultiByte(codePage, 0, pszToPlatform(text.data()), nSourceSize(text.size()), out.data(),
                               nTargetSize(out.size()), nullptr, nullptr);
}

size_t nSystemBytesToWide(uint32_t codePage, std::string_view bytes, std::span<char16_t> out) {
    return MultiByteToWideChar(codePage, 0, bytes.data(), nSourceSize(bytes.size()),
                               pszToPlatform(out.data()), nTargetSize(out.size()));
}

bool bSystemCodePageHolds(uint32_t codePage, std::u16string_view text) {
    // The system does not answer the question for UTF-8.
    if (codePage == CP_UTF8) return FromUtf8(ToUtf8(text)) == text;

    BOOL replaced = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, pszToPlatform(text.data()),
                                         nSourceSize(text.size()), nullptr, 0, nullptr, &replaced);
    return size > 0 && !replaced;
}

}  // namespace zdoldb
