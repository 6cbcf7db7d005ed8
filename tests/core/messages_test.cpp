/*
 * Checks how message texts are found, filled with inserts and handed to the runtime. A text comes
 * from the runtime's callback first, then from the library's table in the current language, then
 * from its English column. The fixture points the global language at its own member, so a test
 * switches language by assigning it, and `LetRuntimeSay` installs a callback that answers from one
 * global string. The destructor undoes both, as they would outlast the test.
 */
#include "core/messages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/error_ids.h"
#include "core/message_table.h"

namespace zdoldb {
namespace {

constexpr Msg kUnknown{1};

// What the runtime has for `kUnknown` and for `Msg::OutOfMemory`.
std::u16string gRuntimeText;

// Returns the full length even when `size` holds less, so a caller can see that the text was cut;
// `copy` adds no null. For other ids the 0 sends the library to its own table.
int32_t nRuntimeText(uint32_t id, char16_t* buffer, uint32_t size) {
    if (Msg{id} != kUnknown && Msg{id} != Msg::OutOfMemory) return 0;
    gRuntimeText.copy(buffer, size);
    return static_cast<int32_t>(gRuntimeText.size());
}

int32_t nRun(MessageCommand command, auto argument) {
    return nRunMessageCommand(static_cast<uint32_t>(command), (Word)argument);
}

class Messages : public testing::Test {
protected:
    Messages() { gpnMessageLanguage = &m_language; }
    ~Messages() override {
        // `m_language` dies with the fixture, so the global must not go on pointing at it.
        gpnMessageLanguage = m_previous;
        SetMessageTextCallback(nullptr);
    }

    void LetRuntimeSay(TextView text) {
        gRuntimeText = text;
        ASSERT_EQ(nRun(MessageCommand::SetCallback, &nRuntimeText), 1);
    }

    const uint32_t* m_previous = gpnMessageLanguage;
    uint32_t m_language = static_cast<uint32_t>(Language::English);
};

TEST_F(Messages, FollowTheLanguageAndFallBackToEnglish) {
    // Language 7 has no texts of its own, which makes it the case for the fallback.
    const std::pair<uint32_t, TextView> kCases[] = {
        {12, u"Mémoire insuffisante."}, {10, u"Memoria insuficiente."}, {7, u"Not enough memory."}};
    for (const auto& [language, text] : kCases) {
        m_language = language;
        EXPECT_EQ(MessageText(Msg::OutOfMemory).view(), text);
    }
    CNatString text = u"kept";
    EXPECT_FALSE(bLoadMessageText(kUnknown, text) || bFormatMessageText(kUnknown, {}, text));
    EXPECT_EQ(text.view(), u"kept");
}

TEST_F(Messages, TheRuntimeIsAskedFirst) {
    for (const size_t length : {1, 256, 300}) {
        LetRuntimeSay(std::u16string(length, u'r'));
        EXPECT_EQ(MessageText(Msg::OutOfMemory).view(), gRuntimeText);
    }
    EXPECT_EQ(MessageText(Msg::IndexName, u"ix").view(), u"Index 'ix'.");
}

TEST_F(Messages, InsertsAreTypedAndAMissingOneIsHarmless) {
    // `%1` is a text that itself holds `%2`, which must not be expanded again; `%2` is 0x80040E37
    // as a signed number, -2147217865; `%3` is empty and `%4` is missing. Either of these takes
    // its parentheses and the blank before them along, while square brackets stay. `%0` ends the
    // text, so the `c` behind it is dropped.
    const std::pair<TextView, TextView> kCases[] = {
        {u"%2 before %1", u"-2147217865 before 100%2"},
        {u"0x%2!08X! %2!d! %1!s! %1!d!", u"0x80040E37 -2147217865 100%2 100%2"},
        {u"a (%3) b (%4) c (%1) [%99]", u"a b c (100%2) []"},
        {u"50%% %! a%nb%0c", u"50% ! a\r\nb"},
        {u"%1! ends in %", u"100%2! ends in "},
    };
    for (const auto& [text, expected] : kCases) {
        LetRuntimeSay(text);
        EXPECT_EQ(MessageText(kUnknown, u"100%2", static_cast<int32_t>(0x80040E37), u"").view(), expected);
    }
}

TEST_F(Messages, TheRuntimeReadsThemWithinItsBuffer) {
    // `size` counts the closing null, so 4 leaves room for `Ind`. The text is copied with its `%1`
    // unfilled.
    const struct {
        Msg id;
        uint32_t size;
        int32_t result;
        TextView buffer;
    } kCases[] = {
        {Msg::IndexName, 16, 11, u"Index '%1'."},
        {Msg::IndexName, 4, 3, u"Ind"},
        {Msg::IndexName, 0, 0, u"untouched"},
        {kUnknown, 16, 0, u"untouched"},
    };
    for (const auto& c : kCases) {
        char16_t buffer[16] = u"untouched";
        // The result starts at -1 so that a request left unanswered differs from an answer of 0.
        MessageTextRequest request = {sizeof request, static_cast<uint32_t>(c.id), buffer, c.size, -1};
        EXPECT_EQ(nRun(MessageCommand::CopyText, &request), c.result);
        EXPECT_EQ(request.result, c.result);
        EXPECT_EQ(TextView(buffer), c.buffer);
    }
    EXPECT_EQ(nRun(MessageCommand::GetKind, Msg::OutOfMemory), 0);
    EXPECT_EQ(nRun(MessageCommand::GetKind, kUnknown), -1);
    EXPECT_EQ(nRun(MessageCommand{5}, 0), 0);
}

// Some sites leave out an insert, or have only an empty one: their errors still read whole.
TEST_F(Messages, AnErrorReadsWholeWithoutItsOptionalInserts) {
    const struct {
        Err id;
        std::vector<TextArgument> inserts;
        TextView text;
    } kCases[] = {
        {Err::ConversionFailed,
         {135, 39, u""},
         u"A value of type 135 cannot be converted for an item of type 39."},
        {Err::NotSupported, {}, u"This operation is not available through OLE DB."},
        {Err::RecordsetNotOpen, {}, u"The table or query has no open set of records for this browse."},
        {Err::ColumnAppendFailed, {u"T"}, u"Cannot add a column to the table 'T'."},
        {Err::MandatoryValueMissing, {u"T", u""}, u"A mandatory item of 'T' has no value."},
    };
    for (const auto& c : kCases) {
        CNatString text;
        ASSERT_TRUE(bFormatMessageText(pFindErrorDef(c.id)->message, c.inserts, text));
        EXPECT_EQ(text.view(), c.text);
    }
}

// Keeps the character after each percent sign. A multiset ignores order but not number, so a
// translation may put `%2` before `%1` but may not drop or repeat one.
std::multiset<char16_t> InsertsOf(TextView text) {
    std::multiset<char16_t> inserts;
    for (size_t at = text.find(u'%'); at != kNotFound; at = text.find(u'%', at + 1))
        inserts.insert(text.at(at + 1));
    return inserts;
}

TEST(MessageTable, EveryLanguageHasEachTextWithTheSameInserts) {
    for (const ErrorDef& error : gstErrorDef) {
        EXPECT_EQ(pFindErrorDef(error.id), &error) << "defined twice: " << static_cast<uint32_t>(error.id);
    }
    // The counter is wider than 16 bits, since a `uint16_t` would wrap at the limit and the loop
    // would not end.
    for (uint32_t id = 0; id <= UINT16_MAX; ++id) {
        const MessageTexts* texts = pFindMessageTexts(Msg{id});
        if (!texts) continue;
        ASSERT_TRUE(texts->english && texts->french && texts->spanish) << id;
        EXPECT_EQ(InsertsOf(texts->french), InsertsOf(texts->english)) << id;
        EXPECT_EQ(InsertsOf(texts->spanish), InsertsOf(texts->english)) << id;
    }
}

}  // namespace
}  // namespace zdoldb
