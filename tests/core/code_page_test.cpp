/*
 * Checks the conversions between UTF-16 text and code pages, both those that return a string and
 * those that fill a caller's buffer. The tables run over character sets, Unicode forms and short
 * buffers, with the expected bytes written out.
 */
#include "core/code_page.h"

#include <gtest/gtest.h>

#include "tests/support/printers.h"

namespace zdoldb {
namespace {

using namespace std::literals;

constexpr CodePage kJapanese{932};

TEST(CodePage, FollowsFromTheCharacterSet) {
    const std::pair<uint32_t, int32_t> kCases[] = {{0, 1252},  {255, 1252}, {1, 0},         {3, 0},
                                                   {128, 932}, {10, 1200},  {12001, 12001}, {65001, 65001}};
    for (const auto& [charset, page] : kCases)
        EXPECT_EQ(nCharsetToCodePage(charset), CodePage{page}) << charset;
}

TEST(CodePage, ConvertsUnicodeFormsByHand) {
    // U+1F600 is the surrogate pair D83D DE00 in UTF-16 and the single unit 0001F600 in UTF-32.
    // The noncharacter FFFF and the lone surrogate D800 must survive both directions unchanged.
    const std::pair<CodePage, std::string_view> kCases[] = {
        {CodePage::Utf16, "A\0\x3D\xD8\x00\xDE\xFF\xFF\x00\xD8"sv},
        {CodePage::Utf16BigEndian, "\0A\xD8\x3D\xDE\x00\xFF\xFF\xD8\x00"sv},
        {CodePage::Utf32, "A\0\0\0\x00\xF6\x01\0\xFF\xFF\0\0\x00\xD8\0\0"sv},
        {CodePage::Utf32BigEndian, "\0\0\0A\0\x01\xF6\x00\0\0\xFF\xFF\0\0\xD8\x00"sv},
    };
    const CNatString text = u"A😀\xFFFF\xD800";
    for (const auto& [page, bytes] : kCases) {
        EXPECT_EQ(WideToCodePage(page, text), bytes);
        EXPECT_EQ(CodePageToWide(page, bytes), text);

        // Five bytes hold two whole UTF-16 units or one UTF-32 unit, so every form stops at 4 and
        // leaves the odd byte.
        char room[5];
        EXPECT_EQ(nWideToCodePage(page, text, room), 4u);
    }
}

TEST(CodePage, OnlyAnEmptyTextConvertsToNothing) {
    EXPECT_EQ(WideToCodePage(CodePage::Wide, u""), "");
    EXPECT_EQ(WideToCodePage(CodePage::Wide, u"a"), std::nullopt);
    EXPECT_EQ(CodePageToWide(CodePage::Unknown, "a"), std::nullopt);
    EXPECT_EQ(nWideToCodePage(CodePage::Western, u"a", {}), 0u);
    EXPECT_EQ(nAnsiCharToWide('\x80', u'?', CodePage::Western), u'€');
    // This character takes two bytes in page 932 and cannot be returned as one char, so the
    // substitute comes back.
    EXPECT_EQ(nWideCharToAnsi(u'ソ', '!', kJapanese), '!');
}

TEST(CodePage, Utf8ConvertsWholeCharactersAndZeroesTheRest) {
    // In the third case the second é would fill the five bytes exactly, yet it is dropped: one
    // byte stays free for the terminator. The fifth needs three bytes for the euro sign and has
    // two left.
    const struct {
        decltype(&nUtf8ToCodePage) convert;
        CodePage page;
        std::string_view source;
        std::string_view buffer;
        size_t written;
    } kCases[] = {
        {nUtf8ToCodePage, CodePage::Western, "aéb", "a\xE9\x62\0\0"sv, 3},
        {nUtf8ToCodePage, kJapanese, "aソソ", "a\x83\x5C\0"sv, 3},
        {nUtf8ToCodePage, CodePage::Utf8, "aéé", "aé\0\0"sv, 3},
        {nCodePageToUtf8, kJapanese, "\x83\x5C'", "ソ'\0"sv, 4},  // its second byte is a backslash
        {nCodePageToUtf8, CodePage::Western, "a\x80", "a\0\0"sv, 1},
    };
    for (const auto& c : kCases) {
        // The dots show whether the unused tail was really overwritten with zeros.
        std::string buffer(c.buffer.size(), '.');
        EXPECT_EQ(c.convert(c.page, c.source, buffer), c.written) << c.source;
        EXPECT_EQ(buffer, c.buffer);
    }
}

}  // namespace
}  // namespace zdoldb
