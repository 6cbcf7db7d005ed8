/*
 * Checks conversion between UTF-16 and byte encodings, including what happens to text that does
 * not fit the buffer, the code page or the encoding's rules. Encode and Decode wrap the system
 * calls in the usual two passes, first measuring and then filling. The UTF-8 functions and the
 * texts of system errors are tested directly.
 */
#include "platform/code_pages.h"

#include <gtest/gtest.h>

#include "platform/system_text.h"
#include "platform/utf8.h"
#include "platform/win32.h"

namespace zdoldb {
namespace {

using namespace std::literals;

std::string Encode(uint32_t page, std::u16string_view text) {
    // An empty buffer asks only for the size needed. The second call must then report exactly that
    // size, which also holds for 0 when the page is unknown.
    std::string bytes(nSystemWideToBytes(page, text, {}), '\0');
    EXPECT_EQ(nSystemWideToBytes(page, text, bytes), bytes.size());
    return bytes;
}

std::u16string Decode(uint32_t page, std::string_view bytes) {
    std::u16string text(nSystemBytesToWide(page, bytes, {}), u'\0');
    EXPECT_EQ(nSystemBytesToWide(page, bytes, text), text.size());
    return text;
}

TEST(SystemCodePages, ConvertBothWays) {
    const struct {
        uint32_t page;
        std::u16string_view text;
        std::string_view bytes;
    } kCases[] = {
        {1252, u"a\0é€\x81"sv, "a\0\xE9\x80\x81"sv},
        {1250, u"Łódź", "\xA3\xF3\x64\x9F"},
        {1251, u"Да", "\xC4\xE0"},
        {1253, u"Ω", "\xD9"},
        {1254, u"ğ", "\xF0"},
        {1255, u"\u05D1\u05BC", "\xE1\xCC"},
        {1256, u"\u0627", "\xC7"},
        {1257, u"ā", "\xE2"},
        {1258, u"â\u0301", "\xE2\xEC"},
        {874, u"ก", "\xA1"},
        {932, u"ソ\\ｱ", "\x83\x5C\\\xB1"},
        {936, u"中", "\xD6\xD0"},
        {949, u"가", "\xB0\xA1"},
        {950, u"中", "\xA4\xA4"},
        {1361, u"가", "\x88\x61"},
        {42, u"\t\uF041\uF0FF", "\tA\xFF"},
        {65001, u"aé€😀", "aé€😀"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Encode(c.page, c.text), c.bytes) << c.page;
        EXPECT_TRUE(Decode(c.page, c.bytes) == c.text) << c.page;
    }
    // The 1252 table and nWesternUnitOf must agree on each of the 256 bytes, including those such
    // as 0x81 that have no printable character.
    for (int byte = 0; byte <= UINT8_MAX; ++byte) {
        EXPECT_EQ(Decode(1252, std::string(1, static_cast<char>(byte)))[0],
                  nWesternUnitOf(static_cast<char>(byte)));
    }
}

TEST(SystemCodePages, AShortBufferGetsWhatFitsAndTheAnswerIsZero) {
    std::string bytes = "...";
    // Three of the four bytes fit and are written, yet the answer is 0, so a caller cannot learn
    // from it how much was stored.
    EXPECT_EQ(nSystemWideToBytes(1252, u"éabc", bytes), 0u);
    EXPECT_EQ(bytes, "\xE9\x61\x62");

    bytes = "...";
    // Each character takes two bytes. The second does not fit in the one byte left, and half of it
    // must not be written, so the last dot survives.
    EXPECT_EQ(nSystemWideToBytes(932, u"ソソ", bytes), 0u);
    EXPECT_EQ(bytes, "\x83\x5C.");

    std::u16string text = u"..";
    EXPECT_EQ(nSystemBytesToWide(65001, "é€a", text), 0u);
    EXPECT_TRUE(text == u"é€");
}

TEST(SystemCodePages, SayWhatTheyLack) {
    EXPECT_EQ(Encode(1252, u"a中"), "a?");
    EXPECT_EQ(Encode(99999, u"a"), "");
    // A question mark in the text itself is no loss, so looking for the replacement character in
    // the output would not be enough.
    EXPECT_TRUE(bSystemCodePageHolds(1252, u"é€?"));
    EXPECT_FALSE(bSystemCodePageHolds(1252, u"ā"));
    EXPECT_FALSE(bSystemCodePageHolds(932, u"¥"));
    EXPECT_TRUE(bSystemCodePageHolds(65001, u"😀"));
    EXPECT_FALSE(bSystemCodePageHolds(65001, u"\xD83D"));
}

TEST(Utf8, ReplacesWhatIsNotWellFormed) {
    // A bad byte costs one U+FFFD, but a sequence cut short costs one in total and does not
    // swallow what follows, so the quote after E2 82 survives. In the fifth row é begins at the
    // sixteenth byte and so straddles two blocks of eight.
    const std::pair<std::string_view, std::u16string_view> kCases[] = {
        {"\x7F\xC2\x80\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\x7F\x80\xFFFF\U0010FFFF"},
        {"\xC0\xA7", u"\uFFFD\uFFFD"},  // an overlong quote
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"\xE2\x82'", u"\uFFFD'"},
        {"8 ASCII.and 7 a\xC3\xA9\xFF", u"8 ASCII.and 7 a\u00E9\uFFFD"},
        {"a\xF0\x9F", u"a\uFFFD"},
    };
    for (const auto& [utf8, text] : kCases)
        EXPECT_TRUE(FromUtf8(utf8) == text) << testing::PrintToString(utf8);
    EXPECT_EQ(ToUtf8(kCases[0].second), kCases[0].first);
    // A low surrogate in front and a high one at the end have no partner, and each is replaced by
    // itself.
    EXPECT_EQ(ToUtf8(u"\xDE00x\xD83D"), "\uFFFDx\uFFFD");
}

TEST(SystemText, KnowsSystemCodesOnly) {
    EXPECT_FALSE(SystemErrorText(ERROR_FILE_NOT_FOUND).empty());
    EXPECT_FALSE(SystemErrorText(E_OUTOFMEMORY).empty());
    EXPECT_TRUE(SystemErrorText(0x2FFF1234).empty());
}

}  // namespace
}  // namespace zdoldb
