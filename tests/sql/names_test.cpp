/*
 * Checks how names are put into a database's quotes and how passwords are hidden in connection
 * strings. Two tests pass tables of inputs straight to QuoteIdentifier and MaskPasswords. The
 * others go through a FakeConnection, because there the result depends on its state: it has to
 * open first, and its current quotes decide the outcome. Its canOpen flag makes the open fail on
 * demand, and its sent list shows which statements got through.
 */
#include <gtest/gtest.h>

#include "sql/password_mask.h"
#include "tests/support/fake_connection.h"

namespace zdoldb {
namespace {

using enum DbmsKind;

// A name that already is a well-formed quoted path stays as it is; other text that needs quotes is
// wrapped whole as one name, with the closing quote doubled. So `[dbo].[a]]b]` is kept, but in
// `[a]; DROP TABLE b` more text follows the closing bracket, and it becomes `[[a]]; DROP TABLE
// b]`.
TEST(Identifiers, ANameCanBeNothingButAName) {
    // With the empty quotes of none, the kind decides: MySql falls back to backticks, QbSql and
    // Generic to double quotes.
    const IdentifierQuotes brackets{u"[", u"]"}, backticks{u"`", u"`"}, standard{u"\"", u"\""}, none;
    const struct {
        DbmsKind kind;
        // Refers to the locals declared above, so they must outlive the table.
        const IdentifierQuotes& quotes;
        TextView name;
        TextView written;
    } kCases[] = {
        {SqlServer, brackets, u"T", u"[T]"},
        {SqlServer, brackets, u"dbo.T", u"[dbo.T]"},
        {SqlServer, brackets, u"a]b", u"[a]]b]"},
        {SqlServer, brackets, u"[dbo].[a]]b]", u"[dbo].[a]]b]"},
        {SqlServer, brackets, u"[db]..T", u"[db]..T"},
        {SqlServer, brackets, u"[a]; DROP TABLE b", u"[[a]]; DROP TABLE b]"},
        {SqlServer, brackets, u"[a]]", u"[[a]]]]]"},
        {SqlServer, brackets, u"[a].", u"[[a]].]"},
        {MySql, backticks, u"`a`,`b`", u"```a``,``b```"},
        {MySql, backticks, u"`a`.[b`]", u"```a``.[b``]`"},
        {MySql, backticks, u"`t`.a#b", u"```t``.a#b`"},
        {MySql, none, u"a#b", u"`a#b`"},
        {MySql, none, uR"(a\" OR 1=1 -- )", uR"(`a\" OR 1=1 -- `)"},
        {MySql, none, u"\"a\"", u"`\"a\"`"},
        {MySql, none, u"[x OR 1=1 -- ]", u"`[x OR 1=1 -- ]`"},
        {MySql, none, u"`a`.b", u"`a`.b"},
        {MySql, none, u"name", u"name"},
        {QbSql, none, u"a#b", u"\"a#b\""},
        {Oracle, standard, u"ORDER", u"ORDER"},
        {Oracle, standard, u"scott.emp@link", u"scott.emp@link"},
        {Oracle, standard, u"Année$1#Имя表", u"Année$1#Имя表"},
        {Oracle, standard, u"\"My T\".c", u"\"My T\".c"},
        {Oracle, standard, u"[T]", u"[T]"},
        {Oracle, brackets, u"group", u"\"group\""},
        {Oracle, standard, u"MY-COL", u"\"MY-COL\""},
        {Oracle, standard, u"_X", u"\"_X\""},
        {Oracle, standard, u"N°", u"\"N°\""},
        {Oracle, standard, u"a,(SELECT/**/1)", u"\"a,(SELECT/**/1)\""},
        {Oracle, standard, u"\"a\"||x", u"\"\"\"a\"\"||x\""},
        {Generic, none, u"T", u"T"},
        {Generic, none, u"a;b\"", u"\"a;b\"\"\""},
        {Generic, none, u"a\u00A0b", u"\"a\u00A0b\""},
        {Generic, none, u"", u"\"\""},
    };
    for (const auto& [kind, quotes, name, written] : kCases) {
        EXPECT_EQ(QuoteIdentifier(name, quotes, kind), CNatString(written));
    }
}

TEST(Identifiers, AFailedOpenIsReported) {
    const auto connection = MakeRef<FakeConnection>(MySql);
    connection->canOpen = false;
    CNatErrorInfo error;
    CNatString name = u"a b";
    // One string is both input and output, so the call must not overwrite it before it has read
    // it.
    EXPECT_FALSE(connection->bQuoteIdentifier(name, name, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::ConnectFailed);

    connection->canOpen = true;
    // A failed open is not remembered. The result also shows that the failed call left the name
    // unchanged, since the same variable is quoted here.
    EXPECT_TRUE(connection->bQuoteIdentifier(name, name, nullptr));
    EXPECT_EQ(name, u"`a b`");
}

// The connection keeps the names that it quoted last, and forgets them when its quotes change.
TEST(Identifiers, AQuotedNameFollowsTheConnectionsQuotes) {
    constexpr int kNames = 40;  // more than are kept
    const auto connection = MakeRef<FakeConnection>(MySql);
    const auto quoted = [&](int number) {
        CNatString name = FormatText(u"a b%d", number);
        EXPECT_TRUE(connection->bQuoteIdentifier(name, name, nullptr));
        return name;
    };
    for (int round = 0; round < 2; ++round) {
        for (int number = 0; number < kNames; ++number) {
            EXPECT_EQ(quoted(number), FormatText(u"`a b%d`", number));
            // Going back to half the number mixes old names with new ones: after 30 comes 15. A
            // kept entry handed out for the wrong name would show.
            EXPECT_EQ(quoted(number / 2), FormatText(u"`a b%d`", number / 2));
        }
    }
    connection->SetIdentifierQuotes({u"\"", u"\""});
    // Number 39 was quoted in the last step of the loop, so a list that survived the change of
    // quotes would return it in backticks.
    EXPECT_EQ(quoted(kNames - 1), FormatText(u"\"a b%d\"", kNames - 1));
}

TEST(Identifiers, ALockTakesOnlyNamesAndWords) {
    const auto connection = MakeRef<FakeConnection>(MySql);
    // In the fourth text the doubled backtick is a character of the name, not its end, so that
    // name stays open like the third.
    for (const TextView table : {u"t; DROP TABLE u", u"t -- ", u"`t", u"`t``", u"t (x)", u"'t'", u"[t]"}) {
        CNatErrorInfo error;
        EXPECT_FALSE(connection->bLockTable(table, &error));
        EXPECT_EQ(error.nGetLastErrorId(), Err::InvalidValue);
    }
    EXPECT_TRUE(connection->bLockTable(u"db.`a;b` WRITE, u READ", nullptr));
    EXPECT_TRUE(connection->bSelectForUpdate(u"SELECT a FROM t ", nullptr));
    // Comparing the whole list proves that the refused tables sent nothing.
    EXPECT_EQ(connection->sent, (std::vector<CNatString>{u"LOCK TABLE db.`a;b` WRITE, u READ",
                                                         u"SELECT a FROM t  FOR UPDATE"}));
}

// A value is masked up to its real end: in braces, `}}` is a character and a later single `}`
// closes. An unclosed quote after a password key hides the rest of the text, while one after
// another key does not shield a PWD that follows. Keys that merely contain the word, such as
// `Passwords`, keep their values.
TEST(Passwords, AreMaskedHoweverTheyAreWritten) {
    const struct {
        TextView pairs;
        TextView shown;
    } kCases[] = {
        {u"SQLOLEDB", u"SQLOLEDB"},
        {u"UID=ann;pwd = se=cret;DSN=x", u"UID=ann;pwd = ***;DSN=x"},
        {u"Jet;Jet OLEDB:Database Password=secret", u"Jet;Jet OLEDB:Database Password=***"},
        {uR"(Password="se;""cret";A=1)", u"Password=***;A=1"},
        {u"PWD={se;}}cr;et};A=1;PASSWORD='se;cret'", u"PWD=***;A=1;PASSWORD=***"},
        {u"Password='se;cret;A=1", u"Password=***"},
        {uR"(Extended Properties="DSN=x;PWD=""se;cret"";A=""1""";B=2)",
         uR"(Extended Properties="DSN=x;PWD=***;A=""1""";B=2)"},
        {u"Extended Properties=PWD=secret;A='open;PWD=secret",
         u"Extended Properties=PWD=***;A='open;PWD=***"},
        {u"Passwords=3;Encrypt Password Mode=1", u"Passwords=3;Encrypt Password Mode=1"},
    };
    for (const auto& [pairs, shown] : kCases) EXPECT_EQ(MaskPasswords(pairs), CNatString(shown));
}

}  // namespace
}  // namespace zdoldb
