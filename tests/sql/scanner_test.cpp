/*
 * Checks the search for keywords in SQL text and the recognition of SET statements. Expected
 * positions are written into the samples as `<` and `>`: Unmarked strips them to get the input,
 * and Marked puts the range that was found back in for comparison.
 */
#include "sql/scanner.h"

#include <gtest/gtest.h>

#include "sql/statement_kind.h"
#include "tests/support/printers.h"

namespace zdoldb {
namespace {

// The text with the range between < and >.
CNatString Marked(TextView text, std::optional<TextRange> range) {
    CNatString marked(text);
    if (range) {
        // The end goes first, because inserting at the start would shift it by one.
        marked.Insert(range->end, u">");
        marked.Insert(range->start, u"<");
    }
    return marked;
}

CNatString Unmarked(CNatString text) {
    // Removes these characters everywhere, so a sample can't use them as operators.
    text.ReplaceAll(u"<", u"");
    text.ReplaceAll(u">", u"");
    return text;
}

// A sample without marks expects no match. With Escapes, `\'` does not close a string but `\\'`
// does, and `#` can begin a comment.
TEST(Scanner, FindsOnlyWholeKeywordsOfTheStatementItself) {
    const struct {
        TextView keyword;
        CNatString marked;
        Backslash backslash = Backslash::Ordinary;
    } kCases[] = {
        {u"LIMIT", u"SELECT CREDIT_LIMIT, limité, limit2, @limit, t.limit FROM t <limit> 5"},
        {u"LIMIT", u"SELECT 'a '' LIMIT 1', \"a LIMIT\", [a ]] LIMIT ], `LIMIT` FROM t <LIMIT> 5"},
        {u"LIMIT", u"SELECT (SELECT a FROM t LIMIT 1), {fn LIMIT} FROM u"},
        {u"LIMIT", u"SELECT a -- it's no LIMIT\n/* LIMIT ( */ FROM t <LIMIT> 5"},
        {u"LIMIT", u"SELECT 'not closed LIMIT 5"},
        {u"LIMIT", uR"(SELECT 'C:\' <LIMIT> 5)"},
        {u"LIMIT", uR"(SELECT 'C:\' LIMIT 5 \\' <LIMIT> 6)", Backslash::Escapes},
        {u"LIMIT", u"SELECT a # no LIMIT\nFROM t#LIMIT 1\n <LIMIT> 5", Backslash::Escapes},
        {u"LIMIT", u"SELECT #LIMIT, a#LIMIT FROM #t <LIMIT> 5"},
        {u"ORDER BY", u"SELECT SUM(a) OVER (ORDER BY b), c order FROM t <Order\r\n /* c */ By> 1"},
        {u"ORDER BY", u"SELECT a FROM t ORDER"},
    };
    for (const auto& [keyword, marked, backslash] : kCases) {
        const CNatString text = Unmarked(marked);
        EXPECT_EQ(Marked(text, FindKeyword(text, keyword, backslash)), marked);
    }
}

// The given position is the lower limit: the search runs back towards `a` from the end of its
// brackets. It skips the OR in the inner brackets and the one outside.
TEST(Scanner, SearchesBackwardWithinTheBracketsWhereItStarts) {
    const TextView text = u"x IN (a OR b OR (c OR d)) OR e";
    EXPECT_EQ(Marked(text, FindKeywordBackward(text, u"OR", Backslash::Ordinary, text.find(u'a'))),
              u"x IN (a OR b <OR> (c OR d)) OR e");
}

TEST(StatementKinds, RecognisesASet) {
    for (const TextView text : {u"SET NAMES utf8", u" set a=1", u"SET\ta b ;; "})
        EXPECT_TRUE(bIsSetStatement(text));
    for (const TextView text : {u"", u"SE", u"SET a = 1", u"SET a b; DROP t", u"UPDATE t SET a=1"}) {
        EXPECT_FALSE(bIsSetStatement(text));
    }
}

}  // namespace
}  // namespace zdoldb
