/*
 * Checks that the text buffer keeps its UTF-16 form and its byte form in step while it is edited,
 * and that edits go by character where a code page uses two bytes for one.
 */
#include "sql/text_buffer.h"

#include <gtest/gtest.h>

#include "tests/support/printers.h"

namespace zdoldb {
namespace {

TEST(TextBuffer, BothFormsFollowEveryChange) {
    const struct {
        CodePage codePage;
        std::string_view bytes;
    } kCases[] = {
        {CodePage::Wide, "<\xE9''\xE8''07-5"},
        {CodePage::Western, "<\xE9''\xE8''07-5"},
        {CodePage::Utf8, "<\xC3\xA9''\xC3\xA8''07-5"},
    };
    for (const auto& [codePage, bytes] : kCases) {
        CNatTextBuffer buffer(codePage, CodePage::Western);
        buffer.AppendTextW(u"éxx'");
        EXPECT_EQ(buffer.pszGetTextW(), u"éxx'");
        // Both forms are asked for before the edits, so one that was kept from here and not
        // renewed would fail the comparisons at the end.
        EXPECT_FALSE(buffer.pszGetTextA().empty());

        buffer.AppendTextA("\xE8'");
        buffer.AppendTextA("cut", CodePage::Wide);
        // The text is now éxx'è'cut. The quote at 3 lies before the start, so the one at 5 is
        // found.
        EXPECT_EQ(buffer.nFindQuote(4), 5u);
        buffer.Remove(1, 2);
        buffer.Truncate(4);
        buffer.ReplaceAll(u'\'', u"''");
        buffer.PrependTextW(u"<");
        buffer.AppendInteger(7, 2);
        // The expected "-5" shows that the width of 3 adds no zero to a negative number, while 7
        // with width 2 becomes "07".
        buffer.AppendInteger(-5, 3);
        EXPECT_EQ(buffer.pszGetTextW(), u"<é''è''07-5");
        EXPECT_EQ(buffer.pszGetTextA(), bytes);
    }
}

TEST(TextBuffer, TheSecondByteOfACharacterIsNoBackslash) {
    constexpr CodePage kJapanese{932};
    CNatTextBuffer buffer(kJapanese, kJapanese);
    // In code page 932 the bytes 83 5C are one character, and 5C alone is a backslash. Only the
    // third byte may be replaced.
    buffer.AppendTextA("\x83\x5C\\");
    buffer.ReplaceAll(u'\\', u"//");
    EXPECT_EQ(buffer.pszGetTextA(), "\x83\x5C//");
}

}  // namespace
}  // namespace zdoldb
