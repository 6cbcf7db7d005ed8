/*
 * Checks the text class and its helpers, the comparison and folding of texts by the host's locale,
 * and the search for a key in a connection string. Most tests run through tables of inputs and
 * expected results, with the edge cases among them: positions past the end, texts changed from
 * their own contents, numbers out of range and quotes that are not closed.
 */
#include "core/text.h"

#include <cmath>

#include "core/connection_string.h"
#include "core/host_locale.h"
#include "tests/support/services.h"

namespace zdoldb {
namespace {

TEST(Text, PositionsBeyondTheEndAreCutThere) {
    CNatString text = u"abcd";
    EXPECT_TRUE(text.Mid(2, 9) == u"cd" && text.Mid(9, 1).empty() && text.Left(9) == text);
    EXPECT_TRUE(text.Right(0).empty() && text.Right(1) == u"d" && text.Right(9) == text);
    // The index just past the last character reads the closing null.
    EXPECT_EQ(text[4], 0);

    // Cutting and deleting at 9 change nothing and inserting there appends, which gives `abcde`;
    // deleting 2 characters from 1 leaves `ade`.
    text.Truncate(9);
    text.Delete(9, 1);
    text.Insert(9, u"e");
    text.Delete(1, 2);
    EXPECT_EQ(text, u"ade");
}

TEST(Text, MayBeChangedFromItsOwnContents) {
    CNatString text = u"a long enough text";
    // Step by step: `text`, `texttext`, `texttext, te`, `<texttext, te>`. The last step must not
    // search what it has just put in, as `tt` holds `t` again.
    text = text.MidFrom(14);
    text += text;
    text.AppendSeparated(u", ", text.Left(2));
    text.Format(u"<%s>", text);
    text.ReplaceAll(u"t", u"tt");
    EXPECT_EQ(text, u"<ttexttttextt, tte>");
}

TEST(Text, SplitsTrimsAndFinds) {
    // Parts count from 0. `a.` has a part 1 that is empty, whereas `a.b` has no part 2 and an
    // empty text has no part at all.
    EXPECT_TRUE(GetDottedPart(u"a.b.c", 2) == u"c" && GetDottedPart(u"a.", 1) == u"");
    EXPECT_FALSE(GetDottedPart(u"a.b", 2) || GetDottedPart(u"", 0));
    EXPECT_TRUE(WithoutTrailingBlanks(u"   ").empty() && WithoutTrailingBlanks(u" a\t ") == u" a\t");
    EXPECT_TRUE(Trimmed(u"\r\n a b\t") == u"a b");
    EXPECT_EQ(nFindNoCase(u"order By", u"BY"), 6u);
    EXPECT_EQ(nFindNoCase(u"by", u"BY", 3), kNotFound);
    // Shows that case is folded downwards: `_` (0x5F) comes before `a` (0x61) but would come after
    // `A` (0x41).
    EXPECT_LT(nCompareNoCase(u"_", u"A"), 0);
    EXPECT_GT(nCompareNoCase(u"ab", u"A"), 0);
}

TEST(Text, AQuotedTextEndsAtItsFirstSingleClosingQuote) {
    for (const TextView text : {u"", u"a", u"]", u"[a]]b]"}) {
        const CNatString quoted = Quoted(text, u"[", u"]");
        // A closing quote in the text is doubled, so `[a]]b]` becomes `[[a]]]]b]]]`. The length
        // must end at the single one and leave out the `.[b]` behind it.
        EXPECT_EQ(nQuotedLength(quoted + u".[b]", u"[", u"]"), quoted.nLength());
        EXPECT_EQ(Unquoted(quoted, u"[", u"]"), CNatString(text));
    }
    // These do not open with a quote or are not closed; in `'a''` the last two stand for one quote
    // in the text.
    for (const TextView text : {u"", u"a'", u"'", u"'a", u"'a''"})
        EXPECT_EQ(nQuotedLength(text, u"'", u"'"), 0u);
}

TEST(Text, WritesBytesAsDigits) {
    constexpr std::byte kBytes[] = {std::byte{0x0B}, std::byte{0xF0}};
    CNatString digits = HexEncodeBytes(kBytes);
    AppendBitsToStringBuffer(digits, kBytes[0]);
    EXPECT_EQ(digits, u"0BF000001011");
}

TEST(Text, FormatsByTheTypeOfEachArgument) {
    // The argument's type decides, not the letter: `%d` prints a text as it is, and -1 as an
    // `int8_t` gives `FF` in hexadecimal where an `int` of -2 gives eight digits. A null text
    // prints as nothing, and percent signs inside an argument are not read as formats.
    const std::pair<CNatString, const char16_t*> kCases[] = {
        {FormatText(u"%s|%5s|%-5s|%.2s", u"a", u"b", CNatString(u"c"), TextView(u"def")),
         u"a|    b|c    |de"},
        {FormatText(u"%d %I64d %I64u", -1, INT64_MIN, UINT64_MAX),
         u"-1 -9223372036854775808 18446744073709551615"},
        {FormatText(u"%04d %+d %.3d %*d", -7, 7, 7, 3, 7), u"-007 +7 007   7"},
        {FormatText(u"%ld (0x%x) %02X %#x", -2, -2, int8_t{-1}, 255), u"-2 (0xfffffffe) FF 0xff"},
        {FormatText(u"%f %.2f %08.1f %g %.17g %E", 1.5, 2, -1.25f, 1e-5, 0.1, 12.0),
         u"1.500000 2.00 -00001.2 1e-05 0.10000000000000001 1.200000E+01"},
        {FormatText(u"%c%c 100%%", u'é', 65), u"éA 100%"},
        {FormatText(u"%d %s %s", u"text", 42, 0.5), u"text 42 0.5"},
        {FormatText(u"<%s><%d>%", static_cast<const char16_t*>(nullptr)), u"<><>%"},
        {FormatText(u"%s", u"%s%n"), u"%s%n"},
    };
    for (const auto& [formatted, expected] : kCases) EXPECT_EQ(formatted, expected);
    // A sign, 309 digits, the point and 6 decimals make 317, and the padded number adds 2000.
    EXPECT_EQ(FormatText(u"%f%2000d", -1e308, 1).nLength(), 2317u);
}

TEST(Text, ReadsNumbers) {
    // Reading stops at the first character that does not fit, so `1,5` is 1 and `0x10` is 0. An
    // exponent without digits is ignored, and one that is too large gives infinity.
    const std::pair<TextView, double> kReals[] = {
        {u"1.5D3", 1500}, {u" -2", -2}, {u"+.5e-1x", 0.05}, {u"1,5", 1}, {u"1e", 1},
        {u"", 0},         {u"inf", 0},  {u"0x10", 0},       {u"--1", 0}, {u"-1e999", -INFINITY},
        {u"1e-999", 0},
    };
    for (const auto& [text, number] : kReals) EXPECT_EQ(dTextToDouble(text), number) << ToUtf8(text);

    // A number beyond the range is held at its limit.
    const std::pair<TextView, int64_t> kIntegers[] = {{u" +12x", 12},
                                                      {u"x", 0},
                                                      {u"-9223372036854775808", INT64_MIN},
                                                      {u"99999999999999999999", INT64_MAX}};
    for (const auto& [text, number] : kIntegers) EXPECT_EQ(nTextToInt64(text), number) << ToUtf8(text);
}

TEST(HostLocale, TextsThatCompareEqualHashAlike) {
    const CNatString longText(600, u'é');
    const std::pair<CNatString, CNatString> kEqual[] = {{u"Société", u"SOCIETE"},
                                                        {u"e\u0301", u"É"},
                                                        {u"ÿžσς", u"YZΣΣ"},
                                                        {u"Ёж", u"еЖ"},
                                                        {longText, CNatString(600, u'E')}};
    for (const auto& [a, b] : kEqual) {
        EXPECT_EQ(nCompareTextHost(a, b), 0) << ToUtf8(a);
        // A hash table needs this: texts that compare equal but hash apart would not be found
        // under each other's key.
        EXPECT_EQ(HashNoCase(a), HashNoCase(b)) << ToUtf8(a);
    }
    // An accented letter sorts with its base letter, before `F`, and not by its code.
    EXPECT_LT(nCompareTextHost(u"é", u"F"), 0);
    EXPECT_LT(nCompareTextHost(u"a", u"a "), 0);
    EXPECT_EQ(nCompareCharHost(piGetHostComparer(), u'é', u'E'), 0);
}

TEST(HostLocale, UpperCaseKeepsAccents) {
    // `ß` stays, having no single capital in this mapping, while `ÿ` becomes a letter outside
    // Latin-1.
    EXPECT_EQ(UpperCaseHost(u"été ÿ ß"), u"ÉTÉ Ÿ ß");
    EXPECT_EQ(MapStringHost(TextFolding::Case | TextFolding::LocaleOfText, u"été"), u"ÉTÉ");
}

TEST(ConnectionString, TakesOutOnePair) {
    const struct {
        TextView text;
        // No value means that the key is absent, and an empty one that it is there with nothing
        // after the equals sign.
        std::optional<CNatString> value;
        TextView rest;
    } kCases[] = {
        {u"a=1; cache SIZE = 20 ; b=2", u"20", u"a=1;b=2"},
        {u" ;Cache Size=a b;;b=2", u"a b", u"b=2"},
        {u"a=1;Cache Size=", u"", u"a=1;"},
        {u"x=Cache Size;Cache Size=3", u"3", u"x=Cache Size;"},
        {u"ZD Cache Size=4;Cache Sizes=5", std::nullopt, u"ZD Cache Size=4;Cache Sizes=5"},
        {u"A=\"Cache Size=1;\";Cache Size=2", u"2", u"A=\"Cache Size=1;\";"},
        {u"A={x;Cache Size=1};  CACHE size  =3;B=4", u"3", u"A={x;Cache Size=1};B=4"},
        {u"A='open;Cache Size=1", u"1", u"A='open;"},
        {u"Cache Size", std::nullopt, u"Cache Size"},
    };
    // Keys match whole and without regard to case. A semicolon inside closed quotes or braces does
    // not end a value, but after a quote left open, as in `A='open;`, it does.
    for (const auto& c : kCases) {
        CNatString text = c.text;
        EXPECT_EQ(GetConnStringValue(text, u"Cache Size"), c.value);
        // Asked after `GetConnStringValue`, because this call removes the pair from the text.
        EXPECT_EQ(TakeConnStringValue(text, u"Cache Size"), c.value);
        EXPECT_EQ(text, c.rest);
    }
}

}  // namespace
}  // namespace zdoldb
