// Texts that could change what a statement does, or that do not fit: as values, search keys and bounds,
// as table and column names, and as passwords. Each comes back as it went in, is cut to its column or is
// refused, and a table that no statement names stays as it was.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Match;
using host::SqlConnection;
using testing::HasSubstr;
using testing::Not;

// Must equal the length of `note` in `OpenNotes`, since the test of long texts expects a cut at
// exactly this point.
constexpr size_t kNoteLength = 40;
constexpr size_t kVeryLong = 100'000;

// A text added here must fit the 40 characters of `note`, differ from the others and not be the
// beginning of another: the rows pile up in one table, and each search, prefix search and filter
// must single out its own.
const TextView kHostileTexts[] = {
    u"O'Brien",
    u"''",
    uR"(back\slash)",
    uR"(\'; DELETE FROM bystander; --)",
    u"'); DELETE FROM bystander; --",
    u"a /* comment",
    u"*/ b -- c",
    u"# hash",
    u"100%",
    u"_",
    u"[x]",
    u"\"quoted\"",
    u"`ticked`",
    u"? :name {name} @v $1",
    u"trailing blanks   ",
    u"Ωé\U0001F600",
};

const Rows kBystanderRows = {{"1", "O'Brien; --"}};

// Puts a second table beside the one under test and compares it when the test ends, so every test
// in the suite also checks that no text has run as a statement against it.
class HostileTexts : public DatabaseTest {
protected:
    HostileTexts() {
        Sql("CREATE TABLE bystander (id INTEGER PRIMARY KEY, note VARCHAR(20))");
        Sql("INSERT INTO bystander VALUES (1, 'O''Brien; --')");
    }
    // This body runs before the base destructor, while the database can still be queried.
    ~HostileTexts() override {
        EXPECT_EQ(Sql("SELECT id, note FROM bystander"), kBystanderRows) << "The bystander has changed";
    }

    Table OpenNotes() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, note VARCHAR(40), memo TEXT)");
        Sql("CREATE INDEX t_note ON t (note)");
        return Db().Open(u"t");
    }
};
ON_EACH_ROUTE(HostileTexts);

TEST_P(HostileTexts, ComeBackAsValuesSearchKeysAndBounds) {
    Table table = OpenNotes();
    int32_t id = 0;
    for (const TextView text : kHostileTexts) {
        SCOPED_TRACE(ToUtf8(text));
        table.Add({{u"id", ++id}, {u"note", text}, {u"memo", text}});
        // Read around the library, so that a change made on writing cannot be hidden by its
        // reverse on reading.
        EXPECT_EQ(Sql("SELECT note, memo FROM t WHERE id = ?", {std::to_string(id)}),
                  (Rows{{ToUtf8(text), ToUtf8(text)}}));

        Browse byNote = table.By(u"note");
        ASSERT_TRUE(byNote.Find(text));
        EXPECT_EQ(table[u"id"].AsInteger(), id);
        ASSERT_TRUE(byNote.Find(text, Match::Prefix));
        // A prefix search must take `%` and `_` literally. As a wildcard, "_" would match any
        // first character, and so rows such as "O'Brien" that were added before it.
        EXPECT_EQ(table[u"note"].AsText(), text);

        // The same text as lower and upper bound leaves only the rows equal to it, so exactly one
        // is expected.
        byNote.Filter({text}, {text});
        EXPECT_EQ(Forwards(table, byNote, u"id"), std::to_string(id));
        EXPECT_EQ(table.Count(ReadOption::KeepBrowse), 1);
        byNote.FilterOff();
    }
}

TEST_P(HostileTexts, ComeBackThroughTheSqlFunctions) {
    // Called only to create the table; the `Table` it returns is dropped.
    OpenNotes();
    SqlConnection sql = Library().ConnectSql(Parameters());
    int32_t id = 0;
    for (const TextView text : kHostileTexts) {
        SCOPED_TRACE(ToUtf8(text));
        sql.Execute(u"INSERT INTO t (id, note) VALUES (?, ?)", {++id, text});
        host::SqlResult found = sql.Execute(u"SELECT id, note FROM t WHERE note = ?", {text});
        ASSERT_TRUE(found.Next());
        // Result columns count from 1, so 1 is `id` and 2 is `note`.
        EXPECT_EQ(found.Text(1).AsInteger(), id);
        EXPECT_EQ(found.Text(2).AsText(), text);
        EXPECT_FALSE(found.Next());
    }
}

// A text longer than its column is cut to it, or refused; a memo keeps it whole.
TEST_P(HostileTexts, ThatAreTooLongAreCutOrRefused) {
    Table table = OpenNotes();
    // Made of apostrophes only, so any quoting by doubling would also double its length.
    const std::u16string longText(kVeryLong, u'\'');
    try {
        table.Add({{u"id", 1}, {u"note", longText}, {u"memo", longText}});
    } catch (const Error& error) {
        EXPECT_NE(error.id, Err::None);
        // A refusal must be complete: no row may remain, not even one with a shortened note.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM t"), (Rows{{"0"}}));
        return;
    }
    EXPECT_EQ(Sql("SELECT note, memo FROM t"),
              (Rows{{std::string(kNoteLength, '\''), std::string(kVeryLong, '\'')}}));
}

// A lone surrogate has no form in the database's encoding: it is refused, or stored as something else,
// without disturbing its neighbours.
TEST_P(HostileTexts, WithALoneSurrogateAreConvertedOrRefused) {
    Table table = OpenNotes();
    // The first is a high surrogate between two letters, the second a low one by itself. The
    // escape `\xD800` ends at `z` because that is no hexadecimal digit.
    const char16_t kLoneSurrogates[][4] = {u"a\xD800z", u"\xDC00"};
    int32_t id = 0;
    for (const char16_t* text : kLoneSurrogates) {
        try {
            // `id` rises before the call, so a refused text uses up its number and the count below
            // looks only for this text's row. Only the row is counted, as its note may differ from
            // what was sent.
            table.Add({{u"id", ++id}, {u"note", text}});
            EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE id = ?", {std::to_string(id)}), (Rows{{"1"}}));
        } catch (const Error& error) {
            EXPECT_NE(error.id, Err::None);
        }
    }
    // Number 10 is clear of the 1 and 2 used above. The plain record shows that the table still
    // takes writes after a refusal.
    table.Add({{u"id", 10}, {u"note", u"after"}});
    EXPECT_EQ(Sql("SELECT note FROM t WHERE id = 10"), (Rows{{"after"}}));
}

TEST_P(HostileTexts, NameTablesAndColumns) {
    const TextView kNames[] = {u"O'Brien", u"two words", u"semi;colon", u"dash-- x", u"per%cent"};
    for (const TextView name : kNames) {
        SCOPED_TRACE(ToUtf8(name));
        // The column's name carries the same awkward text, for instance "O'Brien c", and the name
        // also serves as the value stored and searched for.
        const CNatString column = Concat(name, u" c");
        Table table = Db().Create(TableBuilder(name)
                                      .Column(u"id", ColumnType::Int32)
                                      .PrimaryKey()
                                      .Column(column, ColumnType::UnicodeText, 20)
                                      .DuplicateKey()
                                      .Build());
        table.Add({{u"id", 1}, {column, name}});
        Browse byColumn = table.By(column);
        ASSERT_TRUE(byColumn.Find(name));
        EXPECT_EQ(table[column].AsText(), name);
        EXPECT_THAT(ToUtf8(Db().ListTables()), HasSubstr(ToUtf8(name)));
        table.Drop();
        EXPECT_FALSE(Db().Exists(CNatString(name)));
    }
}

// Only MariaDB asks for a password. The ODBC driver drops the blanks around one, so such a password is
// refused rather than sent changed.
TEST_P(HostileTexts, ArePasswordsThatAreNeitherLostNorShown) {
    if (Database().isSqlite()) GTEST_SKIP() << "SQLite takes no password";
    const struct {
        TextView password;
        bool isRefused;
    } kPasswords[] = {
        {u"it's;pwd=x", false},   {u"{braced}}", false},       {uR"(back\slash")", false},
        {u"semi;colon=;", false}, {u" lead and trail ", true},
    };
    int user = 0;
    for (const auto& [password, isRefused] : kPasswords) {
        SCOPED_TRACE(ToUtf8(password));
        const std::string name = "zd_hostile" + std::to_string(++user);
        std::string quoted = ToUtf8(password);
        // Doubles each apostrophe for the SQL literal. In "it's" it stands at 2; after the
        // insertion the pair fills 2 and 3, and the search goes on at 4. A smaller step would find
        // the same apostrophe again without end.
        for (size_t at = 0; (at = quoted.find('\'', at)) != quoted.npos; at += 2) quoted.insert(at, "'");
        // `OR REPLACE` also copes with a user left behind by a run that stopped before the DROP
        // below.
        Sql("CREATE OR REPLACE USER " + name + "@localhost IDENTIFIED BY '" + quoted + "'");
        Sql("GRANT SELECT ON bystander TO " + name + "@localhost");

        ConnectionParameters parameters = Parameters();
        parameters.user = FromUtf8(name);
        parameters.password = CNatString(password);
        if (isRefused) {
            EXPECT_THAT(ErrorOf([&] { Library().ConnectSql(parameters); }).fullText,
                        Not(HasSubstr(ToUtf8(password))));
        } else {
            // The connection is a temporary that ends with this statement, so `rows` must remain
            // readable without it. The row itself proves that the login worked with the password
            // unchanged.
            host::SqlResult rows = Library().ConnectSql(parameters).Execute(u"SELECT note FROM bystander");
            EXPECT_TRUE(rows.Next());
        }

        // One character too many makes the password wrong. The message is searched for the right
        // password, which would also be found inside the longer one.
        parameters.password = Concat(password, u"x");
        const Error refused = ErrorOf([&] { Library().ConnectSql(parameters); });
        EXPECT_EQ(refused.id, Err::ConnectFailed);
        EXPECT_THAT(refused.fullText, Not(HasSubstr(ToUtf8(password))));
        Sql("DROP USER " + name + "@localhost");
    }
}

}  // namespace
}  // namespace zdoldb::test
