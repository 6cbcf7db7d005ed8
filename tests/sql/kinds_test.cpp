// What each kind of database is sent, one row a kind. A new kind of database adds its row here.
#include <gtest/gtest.h>

#include <limits>

#include "engine/description/column_desc.h"
#include "tests/support/fake_connection.h"

namespace zdoldb {
namespace {

using enum DbmsKind;

// Marks a kind without a sort limit of its own; only Kind4 has one, 31.
constexpr uint32_t kAll = std::numeric_limits<int32_t>::max();

// Joins the names into one text to compare, such as `VARCHAR2 CLOB 4000`. Without a maximum length
// the number is left out, so `VARCHAR CLOB` also states that there is none.
CNatString Names(const TextTypeNames& names) {
    CNatString text = Concat(names.varying, u" ", names.longText);
    if (names.maxLength) text += Concat(u" ", IntegerToText(*names.maxLength));
    return text;
}

// The rows fill these members by position. Most are texts of the same type, so a member added or
// moved here without the same change in the rows would still compile and compare the wrong texts.
struct KindTexts {
    DbmsKind kind;
    TextView texts;    // the varying and the long type of a text, and the size beyond which it is long
    TextView nTexts;   // the same for a national text
    // MySql and Kind6 get `LIMIT 3` at the end instead, with two blanks left where TOP 3 stood.
    TextView top;      // SELECT TOP 3 a FROM t
    // The quote is doubled for all kinds, the backslash only for MySql and QbSql, and the prefix N
    // is put before the text for Oracle and SQL Server.
    TextView text;     // the text O'B\x as a literal
    TextView moment;   // 29 February 2024 at 13:04:05.006 as a literal
    TextView bytes;    // the bytes 01 AB as a literal
    // The sixteen bytes are the characters 0 to 9 and a to f, hence 30 to 39 and 61 to 66 in
    // hexadecimal. SQL Server and Kind6 take them with dashes and in quotes, the others as some
    // form of binary.
    TextView uuid;     // a UUID as a literal
    TextView doubles;  // the type of a double column
    // Oracle gets the name bare, SQL Server and Jet in brackets, MySQL in backticks and the others
    // in double quotes.
    TextView name;     // the name a, quoted
    bool subquery;     // whether a query can be counted, filtered and sorted as a sub-query
    uint32_t maxSort;  // the most items that ORDER BY takes
};

// The assertion below the table compares the number of rows with the last kind: 13 + 1 = 14. A
// kind added after Kind13 must therefore also be named there, or its new row breaks the build. The
// assertion counts rows only and does not notice a kind that is listed twice.
TEST(Kinds, EachKindHasItsOwnTexts) {
    // clang-format off
    const KindTexts kCases[] = {
        {Generic, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", false, kAll},
        {Oracle, u"VARCHAR2 CLOB 4000", u"NVARCHAR2 NCLOB 2000", u"SELECT TOP 3 a FROM t", uR"(N'O''B\x')", uR"(TO_TIMESTAMP( '20240229130405006', 'YYYYMMDDHH24MISSFF3'))", uR"(HEXTORAW('01AB'))", uR"(CAST( '30313233343536373839616263646566' as RAW(16) ))", u"FLOAT", uR"(a)", true, kAll},
        {SqlServer, u"VARCHAR CLOB 8000", u"NVARCHAR NCLOB 4000", u"SELECT TOP 3 a FROM t", uR"(N'O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(0x01AB)", uR"('30313233-3435-3637-3839-616263646566')", u"FLOAT", uR"([a])", true, kAll},
        {Jet, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(0x01AB)", uR"(0x30313233343536373839616263646566)", u"FLOAT", uR"([a])", false, kAll},
        {Kind4, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(0x01AB)", uR"(0x30313233343536373839616263646566)", u"FLOAT", uR"("a")", true, 31},
        {MySql, u"VARCHAR LONGBLOB 255", u"NVARCHAR LONGBLOB 255", u"SELECT  a FROM t LIMIT 3", uR"('O''B\\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"DOUBLE", uR"(`a`)", false, kAll},
        {Kind6, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT  a FROM t LIMIT 3", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"('30313233-3435-3637-3839-616263646566')", u"FLOAT", uR"("a")", false, kAll},
        {Db2, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"({ts '2024-02-29 13:04:05.006'})", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", true, kAll},
        {Kind8, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"({ts '2024-02-29 13:04:05.006'})", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", false, kAll},
        {Kind9, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", true, kAll},
        {Kind10, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", false, kAll},
        {Informix, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"(DATETIME(2024-02-29 13:04:05.006) YEAR TO FRACTION)", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", false, kAll},
        {QbSql, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", true, kAll},
        {Kind13, u"VARCHAR CLOB", u"NVARCHAR NCLOB", u"SELECT TOP 3 a FROM t", uR"('O''B\x')", uR"('2024-02-29 13:04:05.006')", uR"(X'01AB')", uR"(X'30313233343536373839616263646566')", u"FLOAT", uR"("a")", true, kAll},
    };
    // clang-format on
    static_assert(std::size(kCases) == uint32_t(DbmsKind::Kind13) + 1, "every kind has a row");
    for (const KindTexts& c : kCases) {
        // No version is parsed, so the rows hold what a connection without a known version sends.
        // MySql's long type is thus LONGBLOB here, although the next test gets LONGTEXT at 4.1.
        const auto connection = MakeRef<FakeConnection>(c.kind);
        // All rows fail on the same lines, so the trace names the kind by its number.
        SCOPED_TRACE(uint32_t(c.kind));
        EXPECT_EQ(Names(connection->GetVarcharNames()), CNatString(c.texts));
        EXPECT_EQ(Names(connection->GetNVarcharNames()), CNatString(c.nTexts));

        const auto dialect = connection->piNewDialect();
        dialect->AppendSqlText(u"SELECT TOP 3 a FROM t");
        EXPECT_EQ(TranslatedText(*dialect), CNatString(c.top));

        // One buffer serves all the literals of a row. bValueToSqlLiteral replaces its content, so
        // no expectation includes the literal before it.
        CNatTextBuffer literal = connection->NewTextBuffer();
        connection->TextToSqlLiteral(literal, uR"(O'B\x)");
        EXPECT_EQ(literal.pszGetTextW(), CNatString(c.text));
        // The time is in milliseconds since midnight: 13 hours are 46,800,000, 4 minutes 240,000
        // and 5 seconds 5,000, which with 6 makes 47,045,006.
        const auto moment = CNatTypedValue::From(CNatDateTime(2024, 2, 29, 47'045'006));
        EXPECT_TRUE(connection->bValueToSqlLiteral(literal, moment, {}, nullptr));
        EXPECT_EQ(literal.pszGetTextW(), CNatString(c.moment));

        // Neither text contains a zero byte, where a view made from a plain literal would end.
        const std::string_view bytes = "\x01\xAB", uuid = "0123456789abcdef";
        EXPECT_TRUE(connection->bValueToSqlLiteral(
            literal, CNatTypedValue::FromBytes(std::as_bytes(std::span(bytes)), TypeCode::VmBuffer), {},
            nullptr));
        EXPECT_EQ(literal.pszGetTextW(), CNatString(c.bytes));
        // The type code, not the length, makes this a UUID; as a VmBuffer the bytes would be
        // written like those above.
        EXPECT_TRUE(connection->bValueToSqlLiteral(
            literal, CNatTypedValue::FromBytes(std::as_bytes(std::span(uuid)), TypeCode::Uuid), {}, nullptr));
        EXPECT_EQ(literal.pszGetTextW(), CNatString(c.uuid));

        CNatString type;
        // MySql alone names this type DOUBLE; the other rows expect FLOAT.
        const ColumnDefinition doubles{.name = u"c", .tableName = u"t", .shape = {ColumnType::Double, 8}};
        EXPECT_TRUE(connection->bGetColumnTypeSql(*MakeRef<CNatColumnDesc>(doubles), type, nullptr));
        EXPECT_EQ(type, CNatString(c.doubles));
        CNatString name;
        EXPECT_TRUE(connection->bQuoteIdentifier(u"a", name, nullptr));
        EXPECT_EQ(name, CNatString(c.name));

        EXPECT_EQ(connection->bSupportsQueryAsSubquery(), c.subquery);
        EXPECT_EQ(connection->nGetMaxSortItems(), c.maxSort);
    }
}

TEST(Kinds, SomeTextsDependOnTheServersVersion) {
    // Two rows a kind, one on either side of a change. Only one column differs in each pair: the
    // empty text for Oracle between 8.1 and 9.0, the long type for MySql between 3.23 and 4.1, and
    // the lock clause for Kind8 between 9.5 and 10.0.
    const struct {
        DbmsKind kind;
        TextView version;
        TextView emptyText;  // an empty text as a literal
        TextView longText;   // the long type of a text
        // The blank in front belongs to the clause, so that it can follow a table name directly.
        // It is empty when the kind takes no such clause.
        TextView lock;       // the record lock clause WITH (NOLOCK), as it is appended
    } kCases[] = {
        {Oracle, u"8.1", u"N''", u"CLOB", u" WITH (NOLOCK)"},
        {Oracle, u"9.0", u"''", u"CLOB", u" WITH (NOLOCK)"},
        {MySql, u"3.23", u"''", u"LONGBLOB", u" WITH (NOLOCK)"},
        {MySql, u"4.1", u"''", u"LONGTEXT", u" WITH (NOLOCK)"},
        {Kind8, u"9.5", u"''", u"CLOB", u" WITH (NOLOCK)"},
        {Kind8, u"10.0", u"''", u"CLOB", u""},
    };
    for (const auto& [kind, version, emptyText, longText, lock] : kCases) {
        host::ConnectionParameters parameters;
        // The clause comes from the settings; the kind and its version only decide whether it is
        // appended.
        parameters.extendedInfo = u"ZD RECORD LOCK=WITH (NOLOCK)";
        const auto connection = MakeRef<FakeConnection>(kind, parameters);
        // Must come before the texts are asked for, as they depend on the version known at that
        // moment.
        connection->ParseServerVersion(version);
        SCOPED_TRACE(ToUtf8(version));

        CNatTextBuffer literal = connection->NewTextBuffer();
        connection->TextToSqlLiteral(literal, u"");
        EXPECT_EQ(literal.pszGetTextW(), CNatString(emptyText));
        EXPECT_EQ(connection->GetVarcharNames().longText, longText);

        const auto dialect = connection->piNewDialect();
        dialect->AppendRecordLockClause();
        // The clause goes into the original text, so it can be checked without a translation.
        EXPECT_EQ(dialect->pszGetOriginalText(), CNatString(lock));
    }
}

}  // namespace
}  // namespace zdoldb
