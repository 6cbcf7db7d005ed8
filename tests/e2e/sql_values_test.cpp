// Values on their way through the SQL functions into a database and back.
#include <limits>
#include <random>
#include <set>

#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Bytes;
using host::SqlConnection;
using host::SqlResult;

// Sends values of many types through a bound parameter into a column and checks that they come
// back unchanged. SqlValues makes a table for each stored value and hands back a result that
// already stands on its row. WideDecimals does the same for decimals beyond a real's precision,
// through tables and indexes as well. The last tests store texts full of SQL syntax and look them
// up by parameter, by LIKE pattern and by a search for their start.
Value Typed(TypeCode type, TextView text) {
    CNatTypedValue value = CNatTypedValue::FromText(text);
    EXPECT_EQ(value.nConvert(type), Status::Ok);
    return value;
}

Bytes RandomBytes(size_t count) {
    // The size is the seed, so a size gives the same bytes in every run and a failure can be
    // repeated.
    std::mt19937 random(count);
    Bytes bytes(count);
    // The cast keeps the lowest eight bits of each number drawn.
    for (std::byte& byte : bytes) byte = static_cast<std::byte>(random());
    return bytes;
}

class SqlValues : public DatabaseTest {
protected:
    // Stores the value in a new column of that type, and answers a result that stands on it.
    SqlResult Stored(const std::string& type, const Value& value) {
        // Counting up gives t1, t2 and so on, so a test can store many values without two tables
        // of one name.
        const CNatString table = FormatText(u"t%d", ++m_tables);
        Sql("CREATE TABLE " + ToUtf8(table) + " (v " + type + ")");
        // The value travels as a parameter; the table's name alone is joined into the text.
        m_db.Execute(Concat(u"INSERT INTO ", table, u" VALUES (?)"), {value});

        SqlResult result = m_db.Execute(Concat(u"SELECT v FROM ", table));
        // Moves onto the single row, so callers can read column 1 straight away.
        EXPECT_TRUE(result.Next());
        return result;
    }

    // A plain DATETIME of MySQL keeps whole seconds; the 3 makes room for the milliseconds that
    // the cases carry.
    std::string DateTimeType() { return Database().isSqlite() ? "TIMESTAMP" : "DATETIME(3)"; }
    // MySQL's plain TEXT ends at 65,535 bytes, far below the text of more than a million
    // characters stored here.
    std::string LongTextType() { return Database().isSqlite() ? "TEXT" : "LONGTEXT"; }
    std::string LongBinaryType() { return Database().isSqlite() ? "BLOB" : "LONGBLOB"; }

    SqlConnection m_db = Library().ConnectSql(Parameters());

private:
    int m_tables = 0;
};
ON_EACH_ROUTE(SqlValues);

TEST_P(SqlValues, ComeBackWithoutLoss) {
    struct Case {
        std::string type;
        Value value;
        const char* text;
    };
    // The text is what ToString() gives for the value read back. Dates show as year to millisecond
    // without separators: the last millisecond of 29 February 2024 is 20240229235959999. An empty
    // text comes back empty, but empty bytes come back as NULL.
    std::vector<Case> cases = {
        {"BIGINT", INT64_MAX, "9223372036854775807"},
        {"BIGINT", INT64_MIN, "-9223372036854775808"},
        {"BIGINT", int64_t{UINT32_MAX} - 1, "4294967294"},
        {"INTEGER", INT32_MIN, "-2147483648"},
        {"SMALLINT", int16_t{-32768}, "-32768"},
        {"INTEGER", CNatTypedValue::FromBool(true), "1"},
        {"DECIMAL(12,6)", Typed(TypeCode::FixedPoint, u"-1234.567891"), "-1234.567891"},
        {"VARCHAR(40)", u"clef \U0001D11E, café, 漢字", "clef \U0001D11E, café, 漢字"},
        {"VARCHAR(40)", u"  blanks  ", "  blanks  "},
        {"VARCHAR(40)", u"", ""},
        {"VARCHAR(40)", CNatTypedValue::FromAnsi("caf\xE9"), "café"},
        {DateTimeType(), CNatDateTime(2024, 2, 29, kMillisecondsPerDay - 1), "20240229235959999"},
        {DateTimeType(), CNatDateTime(1850, 6, 15, 250), "18500615000000250"},
        {DateTimeType(), CNatDateTime(9999, 12, 31, 1), "99991231000000001"},
        {"DATE", CNatTypedValue::FromText(u"20240131", TypeCode::WideDateText), "20240131000000000"},
        {"INTEGER", nullptr, "NULL"},
        {"VARCHAR(40)", CNatTypedValue::Null(TypeCode::VmString), "NULL"},
        {LongBinaryType(), Bytes(), "NULL"},
    };
    // SQLite has no column for these.
    if (!Database().isSqlite()) {
        // Twice INT64_MAX plus one, so a signed 64-bit number anywhere on the way could not hold
        // it.
        cases.push_back({"BIGINT UNSIGNED", UINT64_MAX, "18446744073709551615"});
        // Eighteen digits before the point and ten after fill all 28 of the column.
        cases.push_back({"DECIMAL(28,10)", Typed(TypeCode::Decimal, u"-123456789012345678.0123456789"),
                         "-123456789012345678.0123456789"});
    }
    for (const Case& sent : cases)
        EXPECT_EQ(Stored(sent.type, sent.value).Text(1).ToString(), sent.text) << sent.type;
}

TEST_P(SqlValues, ARealKeepsEveryBit) {
    // Compared exactly and not within a tolerance. Neither 0.1 nor a third is exact in binary, so
    // a text on the way with too few digits would change the last bits.
    for (const double real : {0.1, -1.0 / 3, 1e-300, std::numeric_limits<double>::max()}) {
        EXPECT_EQ(Stored("DOUBLE", real).Text(1).AsReal(), real);
    }
}

TEST_P(SqlValues, ATimeReadsAsADateTime) {
    const Value time = CNatTypedValue::FromText(u"235958", TypeCode::WideTimeText);
    // Just the end is compared, as the test leaves open which date is put before the time.
    EXPECT_THAT(Stored("TIME", time).Text(1).ToString(), testing::EndsWith("235958000"));
}

TEST_P(SqlValues, LongOnesAreNeverCut) {
    constexpr size_t kMiB = 1 << 20;
    // One byte, an even 2 MiB, and one byte past 3 MiB, so a piece of any round size would leave a
    // remainder.
    for (const size_t size : {size_t{1}, 2 * kMiB, 3 * kMiB + 1}) {
        const Bytes bytes = RandomBytes(size);
        // Comparing inside EXPECT_TRUE makes a failure report the size and not the contents.
        EXPECT_TRUE(Stored(LongBinaryType(), bytes).Binary(1).AsBytes() == bytes) << size;
    }

    // Each line adds 11 UTF-16 units, two of them for the emoji, so cuts at even steps would
    // sooner or later split a pair.
    CNatString text;
    while (text.nLength() < kMiB + 1) text += u"line \U0001F600 é\r\n";
    EXPECT_TRUE(Stored(LongTextType(), text).Text(1).AsText() == text);
}

TEST_P(SqlValues, ADateThatIsNoneIsRefused) {
    Sql("CREATE TABLE days (v DATE)");
    // Eight characters long like a real yyyymmdd, but with a quote that would end a literal if it
    // were written into the text unchecked.
    const Value notADate = CNatTypedValue::FromText(u"2024');-", TypeCode::WideDateText);
    EXPECT_EQ(ErrorOf([&] { m_db.Execute(u"INSERT INTO days VALUES (?)", {notADate}); }).id,
              Err::InvalidDateTime);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM days"), Rows{{"0"}});
}

// A decimal wider than Automation's reaches a column that holds it with every digit, by an add and by a
// parameter, and comes back with every digit. SQLite keeps no more digits than a real has, so there an
// add of a wider one is refused, and the refusal names its item.
class WideDecimals : public DatabaseTest {};
INSTANTIATE_TEST_SUITE_P(, WideDecimals,
                         testing::Values(Route::Sqlite, Route::MySqlProvider, Route::MySqlDataSource,
                                         Route::PostgreSql),
                         testing::PrintToStringParamName());

TEST_P(WideDecimals, KeepEveryDigit) {
    // The column has ten decimals, so SQL shows the second value with .5000000000. The last has a
    // single significant digit, which a real can hold, so SQLite's part skips it.
    const struct {
        const char16_t* sent;
        std::string stored;
        bool isWiderThanAReal;
    } kCases[] = {
        {u"1234567890123456789012345678.0123456789", "1234567890123456789012345678.0123456789", true},
        {u"-123456789012345678901234.5", "-123456789012345678901234.5000000000", true},
        {u"98765432109876543210.0000000001", "98765432109876543210.0000000001", true},
        {u"-0.0000000001", "-0.0000000001", false},
    };
    // 28 digits before the point and ten after, which the first value fills completely.
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v DECIMAL(38,10))");
    Table table = Db().Open(u"t");
    if (Database().isSqlite()) {
        for (const auto& [sent, text, isWiderThanAReal] : kCases) {
            if (!isWiderThanAReal) continue;
            const Error refused = ErrorOf([&] { table.Add({{u"id", 1}, {u"v", sent}}); });
            EXPECT_EQ(refused.id, Err::FieldWriteFailed) << text;
            EXPECT_EQ(refused.table + "." + refused.item, "t.v") << text;
        }
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM t"), Rows{{"0"}});
        return;
    }
    SqlConnection db = Library().ConnectSql(Parameters());
    Rows stored, read;
    int32_t id = 0;
    for (const auto& [sent, text, isWiderThanAReal] : kCases) {
        table.Add({{u"id", ++id}, {u"v", sent}});
        db.Execute(u"INSERT INTO t VALUES (?, ?)", {++id, Typed(TypeCode::Decimal, sent)});
        // Each value is stored twice: the first gets id 1 by the add and id 2 by the parameter,
        // the next 3 and 4.
        for (int32_t added = id - 1; added <= id; ++added) {
            stored.push_back({std::to_string(added), text});
            // The table reads back the text as sent, without the zeros that SQL pads it with.
            read.push_back({std::to_string(added), ToUtf8(sent)});
        }
    }
    EXPECT_EQ(Sql("SELECT id, v FROM t ORDER BY id"), stored);
    Table again = Db().Open(u"t");
    EXPECT_EQ(ReadAll(again, again.By(u"id")), read);
}

// Rows that differ only beyond the fifteenth digit keep their places when a walk seeks between its reads.
TEST_P(WideDecimals, AKeyOfThemIsWalkedAndSoughtByEveryDigit) {
    if (Database().isSqlite()) GTEST_SKIP() << "SQLite keeps these as reals, which cannot tell them apart.";
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v DECIMAL(38,10))");
    Sql("CREATE INDEX by_v ON t (v)");
    // Rows 1 to 3 differ in their thirtieth digit and row 4 is the smallest, so the order by value
    // is 4 2 3 1. As reals they would all be equal.
    Sql("INSERT INTO t VALUES (1, 1234567890123456789012345678.03), (2, 1234567890123456789012345678.01),"
        " (3, 1234567890123456789012345678.02), (4, 1234567890123456789012345677.5)");
    Table table = Db().Open(u"t");
    EXPECT_EQ(Forwards(table, table.By(u"v"), u"id", Committing(Db())), "4 2 3 1");
    EXPECT_EQ(Backwards(table, table.By(u"v"), u"id", Committing(Db())), "1 3 2 4");
    ASSERT_TRUE(table.By(u"v").Find(u"1234567890123456789012345678.02"));
    EXPECT_EQ(table[u"id"].AsInteger(), 3);
}

// Syntax that must stay plain text: quotes, backslashes before a quote and at the end, comment
// marks, a question mark, an ODBC date escape and LIKE wildcards.
const char16_t* const kHostileTexts[] = {
    u"' OR 1=1 -- ",
    uR"(\' OR 1=1 -- )",
    uR"(C:\temp\new\)",
    u"'; DROP TABLE notes; --",
    u"\" OR \"\"=\"",
    u"/* ? */ # ?",
    u"{d '2000-01-01'}",
    u"100%_\\%",
    u"''",
};

CNatString PatternOf(CNatString text) {
    // The backslash goes first, or it would double those just put before % and _. So 100%_\%
    // becomes 100\%\_\\\%.
    for (const TextView special : {u"\\", u"%", u"_"}) text.ReplaceAll(special, u"\\" + special);
    return text;
}

// A LIKE pattern is always written into the text, so it shows the literal that each route gets.
TEST_P(SqlValues, NoneLeavesItsParameterOrItsLiteral) {
    Sql("CREATE TABLE notes (id INTEGER PRIMARY KEY, note VARCHAR(40))");
    int id = 0;
    for (const char16_t* text : kHostileTexts) m_db.Execute(u"INSERT INTO notes VALUES (?, ?)", {++id, text});

    id = 0;
    for (const char16_t* text : kHostileTexts) {
        SCOPED_TRACE(ToUtf8(text));
        const Rows expected = {{std::to_string(++id)}};
        // Checks the stored text apart from the connection that wrote it, so a change on the way
        // in cannot be hidden by the same change on the way out.
        EXPECT_EQ(Sql("SELECT id FROM notes WHERE note = ?", {ToUtf8(text)}), expected);

        SqlResult bound = m_db.Execute(u"SELECT id FROM notes WHERE note = ?", {text});
        ASSERT_TRUE(bound.Next());
        EXPECT_EQ(bound.Text(1).AsInteger(), id);
        // A condition that a quote had broken open, as by OR 1=1, would bring more rows.
        EXPECT_FALSE(bound.Next());

        const host::QueryValues pattern = {{u"pattern", CNatTypedValue::FromText(PatternOf(text))}};
        Table written = Db().Select(u"SELECT id FROM notes WHERE note LIKE {pattern}", pattern);
        EXPECT_EQ(ReadAll(written, written.By(u"")), expected);
    }
}

// A search for the start of a text sends it as a LIKE pattern in which it stands for itself.
TEST_P(SqlValues, ASoughtStartIsFoundAsItIs) {
    Sql("CREATE TABLE notes (id INTEGER PRIMARY KEY, note VARCHAR(40))");
    Sql("CREATE INDEX by_note ON notes (note)");
    // Each of these would be found for one of the hostile texts, were a wildcard or a quote left loose.
    std::vector<CNatString> texts = {u"100x_\\%", u"100%x\\%", u"'"};
    // The three near misses get ids 1 to 3, the nine hostile texts 4 to 12.
    texts.insert(texts.end(), std::begin(kHostileTexts), std::end(kHostileTexts));
    int id = 0;
    for (const CNatString& text : texts) m_db.Execute(u"INSERT INTO notes VALUES (?, ?)", {++id, text});

    Table notes = Db().Open(u"notes");
    Browse byNote = notes.By(u"note");
    for (const char16_t* sought : kHostileTexts) {
        SCOPED_TRACE(ToUtf8(sought));
        // Sets, because the index walks in the database's order and not in that of the ids.
        std::set<int64_t> expected, found;
        for (size_t i = 0; i < texts.size(); ++i) {
            // The plain comparison is the measure. For 100%_\% it gives id 11 alone, while a loose
            // % would also find 100x_\% with id 1.
            if (texts[i].view().starts_with(sought)) expected.insert(static_cast<int64_t>(i + 1));
        }
        for (bool more = byNote.Find(sought, host::Match::Prefix); more && byNote.Found();
             more = byNote.Next())
            found.insert(notes[u"id"].AsInteger());
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
}  // namespace zdoldb::test
