#include "core/code_page.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "platform/code_pages.h"
#include "platform/unicode.h"
#include "platform/utf8.h"
#include "zdoldb/flags.h"

namespace zdoldb {
namespace {

struct Charset {
    uint32_t id;
    int32_t codePage;
};

constexpr Charset kCharsets[] = {
    {0, 1252},    // ANSI
    {2, 42},      // symbols
    {10, 1200},   // UTF-16
    {128, 932},   // Japanese
    {129, 949},   // Korean
    {130, 1361},  // Korean, Johab
    {134, 936},   // simplified Chinese
    {136, 950},   // traditional Chinese
    {161, 1253},  // Greek
    {162, 1254},  // Turkish
    {163, 1258},  // Vietnamese
    {177, 1255},  // Hebrew
    {178, 1256},  // Arabic
    {186, 1257},  // Baltic
    {204, 1251},  // Cyrillic
    {222, 874},   // Thai
    {238, 1250},  // central European
    {255, 1252},  // OEM
};

// UTF-16 or UTF-32 as bytes, which the system does not convert.
class UnicodeForm {
public:
    static std::optional<UnicodeForm> Of(CodePage page) {
        switch (page) {
            case CodePage::Utf16: return UnicodeForm(sizeof(char16_t), std::endian::little);
            case CodePage::Utf16BigEndian: return UnicodeForm(sizeof(char16_t), std::endian::big);
            case CodePage::Utf32: return UnicodeForm(sizeof(char32_t), std::endian::little);
            case CodePage::Utf32BigEndian: return UnicodeForm(sizeof(char32_t), std::endian::big);
            default: return std::nullopt;
        }
    }

    // Both stop where `out` ends. With an empty one they answer the count needed.
    size_t nEncode(TextView text, std::span<char> out) const {
        size_t size = 0;
        for (; !text.empty() && (out.empty() || size + m_width <= out.size()); size += m_width) {
            const char32_t value = nTakeValue(text);
            for (size_t i = 0; i < m_width && !out.empty(); ++i)
                out[size + i] = static_cast<char>(value >> nShift(i));
        }
        return size;
    }

    size_t nDecode(std::string_view bytes, std::span<char16_t> out) const {
        size_t length = 0;
        for (; bytes.size() >= m_width; bytes.remove_prefix(m_width)) {
            char32_t value = 0;
            for (size_t i = 0; i < m_width; ++i)
                value |= char32_t{static_cast<uint8_t>(bytes[i])} << nShift(i);

            char16_t units[2];
            const TextView character(units, pWriteCodePoint(value, units));
            if (!out.empty() && length + character.size() > out.size()) break;
            if (!out.empty()) std::ranges::copy(character, &out[length]);
            length += character.size();
        }
        return length;
    }

private:
    UnicodeForm(size_t width, std::endian order) : m_width(width), m_order(order) {}

    char32_t nTakeValue(TextView& text) const {
        if (m_width == sizeof(char32_t)) return nCodePointOf(TakeCharacter(text));
        const char16_t unit = text.front();
        text.remove_prefix(1);
        return unit;
    }

    size_t nShift(size_t byte) const {
        return CHAR_BIT * (m_order == std::endian::big ? m_width - 1 - byte : byte);
    }

    size_t m_width;
    std::endian m_order;
};

size_t nEncode(CodePage page, TextView text, std::span<char> out) {
    const auto form = UnicodeForm::Of(page);
    return form ? form->nEncode(text, out) : nSystemWideToBytes(nValueOf(page), text, out);
}

size_t nDecode(CodePage page, std::string_view bytes, std::span<char16_t> out) {
    if (page == CodePage::Western && (out.empty() || out.size() >= bytes.size())) {
        return out.empty() ? bytes.size() : nCp1252ToWide(bytes, out);
    }
    const auto form = UnicodeForm::Of(page);
    return form ? form->nDecode(bytes, out) : nSystemBytesToWide(nValueOf(page), bytes, out);
}

// The longest start of `text` whose whole characters take at most `room` bytes.
TextView StartThatFits(CodePage page, TextView text, size_t room) {
    if (nWideToCodePageSize(page, text) <= room) return text;
    size_t length = 0;
    for (TextView rest = text; !rest.empty();) {
        const TextView character = TakeCharacter(rest);
        const size_t size = nWideToCodePageSize(page, character);
        if (size > room) break;
        room -= size;
        length += character.size();
    }
    return text.substr(0, length);
}

size_t nWriteWhatFits(CodePage page, TextView text, std::span<char> out) {
    std::ranges::fill(out, '\0');
    return nWideToCodePage(page, StartThatFits(page, text, out.size()), out);
}

size_t nCopyUtf8(std::string_view utf8, std::span<char> out) {
    if (out.empty()) return 0;
    size_t size = std::min(utf8.size(), out.size() - 1);
    while (size > 0 && size < utf8.size() && bIsUtf8TrailByte(utf8[size])) --size;
    std::fill(std::copy_n(utf8.begin(), size, out.begin()), out.end(), '\0');
    return size;
}

}  // namespace

CodePage nCharsetToCodePage(uint32_t charset) {
    const auto asPage = static_cast<CodePage>(charset);
    if (asPage == CodePage::Utf8 || UnicodeForm::Of(asPage)) return asPage;
    const auto known = std::ranges::find(kCharsets, charset, &Charset::id);
    return known == std::end(kCharsets) ? CodePage::System : static_cast<CodePage>(known->codePage);
}

std::optional<std::string> WideToCodePage(CodePage page, TextView text) {
    std::string bytes(nWideToCodePageSize(page, text), '\0');
    if (!text.empty() && nWideToCodePage(page, text, bytes) == 0) return std::nullopt;
    return bytes;
}

std::optional<CNatString> CodePageToWide(CodePage page, std::string_view bytes) {
    std::u16string text(nCodePageToWideSize(page, bytes), u'\0');
    if (!bytes.empty() && nCodePageToWide(page, bytes, text) == 0) return std::nullopt;
    return CNatString(std::move(text));
}

std::optional<std::string> Utf8ToCodePage(CodePage page, std::string_view utf8) {
    return page == CodePage::Utf8 ? std::string(utf8) : WideToCodePage(page, FromUtf8(utf8));
}

std::optional<std::string> CodePageToUtf8(CodePage page, std::string_view bytes) {
    if (page == CodePage::Utf8) return std::string(bytes);
    const auto text = CodePageToWide(page, bytes);
    return text ? std::optional(ToUtf8(*text)) : std::nullopt;
}

bool bTextFitsCodePage(TextView text, CodePage page) {
    return text.empty() || UnicodeForm::Of(page) || bSystemCodePageHolds(nValueOf(page), text);
}

size_t nWideToCodePage(CodePage page, TextView text, std::span<char> out) {
    return out.empty() ? 0 : nEncode(page, text, out);
}

size_t nCodePageToWide(CodePage page, std::string_view bytes, std::span<char16_t> out) {
    return out.empty() ? 0 : nDecode(page, bytes, out);
}

size_t nWideToCodePageSize(CodePage page, TextView text) { return nEncode(page, text, {}); }

size_t nCodePageToWideSize(CodePage page, std::string_view bytes) { return nDecode(page, bytes, {}); }

size_t nUtf8ToCodePage(CodePage page, std::string_view utf8, std::span<char> out) {
    return page == CodePage::Utf8 ? nCopyUtf8(utf8, out) : nWriteWhatFits(page, FromUtf8(utf8), out);
}

size_t nCodePageToUtf8(CodePage page, std::string_view bytes, std::span<char> out) {
    if (page == CodePage::Utf8) return nCopyUtf8(bytes, out);
    return nWriteWhatFits(CodePage::Utf8, CodePageToWide(page, bytes).value_or(CNatString()), out);
}

size_t nCp1252ToWide(std::string_view bytes, std::span<char16_t> out) {
    bytes = bytes.substr(0, out.size());
    std::ranges::transform(bytes, out.begin(), nWesternUnitOf);
    return bytes.size();
}

char16_t nAnsiCharToWide(char byte, char16_t otherwise, CodePage page) {
    char16_t unit = 0;
    return nCodePageToWide(page, {&byte, 1}, {&unit, 1}) ? unit : otherwise;
}

char nWideCharToAnsi(char16_t unit, char otherwise, CodePage page) {
    char byte = 0;
    return nWideToCodePage(page, {&unit, 1}, {&byte, 1}) ? byte : otherwise;
}

}  // namespace zdoldb
