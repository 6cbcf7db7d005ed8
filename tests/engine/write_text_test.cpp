// The texts that write records and define tables, for a provider that has only SQL.
#include <gmock/gmock.h>

#include "engine/statement/identity_fetcher.h"
#include "tests/engine/test_file.h"

namespace zdoldb {
namespace {

using enum DbmsKind;
using testing::ElementsAre;
using testing::IsEmpty;

// The computed column is there to be left out: none of the INSERT and UPDATE texts expected below
// names `twice`.
HostRef<ITableDesc> Keyed(ColumnType id = ColumnType::AutoId32) {
    // clang-format off
    return TableBuilder(u"t")
        .Column(u"id", id).PrimaryKey()
        .Column(u"name", ColumnType::Text, 9)
        .Column(u"twice", ColumnType::Int32).Computed(u"id*2")
        .Build();
    // clang-format on
}

TEST(WriteText, InsertsAndThenAsksForTheIdentifier) {
    TestFile file(SqlServer, Keyed());
    file.connection->columnNames = {u"id"};
    // The fake's answer to the identity query. It comes as the text "7", yet the second INSERT
    // writes a bare 7, because the value has passed through the integer column `id`.
    file.connection->rows = {{Text(u"7")}};
    file.Set(u"name", Text(u"O'B"));
    ASSERT_TRUE(file->bAddRecord({}, nullptr));
    // With FixIdentifier the record's own identifier, 7 from the first insert, is written as an
    // ordinary value, and no identity query follows.
    ASSERT_TRUE(file->bAddRecord({.options = WriteOption::FixIdentifier}, nullptr));
    EXPECT_THAT(file.Sent(), ElementsAre(u"INSERT INTO [t] ([name]) VALUES ( 'O''B' )", u"SELECT @@IDENTITY",
                                         u"INSERT INTO [t] ([id],[name]) VALUES ( 7 , 'O''B' )"));
}

TEST(WriteText, ComputesTheFirstIdentifierOfAnEmptyTable) {
    TestFile file(Generic, TableBuilder(u"t").Column(u"id", ColumnType::AutoId32).Build());
    file.connection->columnNames = {u"next"};
    // MAX over an empty table is NULL. The computed identifier then starts at 1, which is the
    // value the INSERT below writes.
    file.connection->rows = {{Null()}};
    file->bAddRecord({.options = WriteOption::ComputeIdentifier}, nullptr);
    EXPECT_THAT(file.Sent(),
                ElementsAre(uR"(SELECT MAX("id"+1) FROM "t")", uR"(INSERT INTO "t" ("id") VALUES ( 1 ))",
                            uR"(SELECT MAX("id") FROM "t")"));
    // Without the option the only column is left to the database, so there is nothing to list and
    // the INSERT falls back on DEFAULT. Only the first text is compared, as an identity query may
    // follow it.
    file->bAddRecord({}, nullptr);
    EXPECT_EQ(file.Sent().at(0), uR"(INSERT INTO "t" VALUES ( DEFAULT ))");
}

TEST(WriteText, NamesTheRowByTheValuesThatWereRead) {
    TestFile keyed(Generic, Keyed(ColumnType::Int32));
    keyed.ReadRow(u"name", {Int(3), Text(u"a")});
    // Nothing has changed since the read, so the call succeeds without sending an UPDATE.
    ASSERT_TRUE(keyed->bModifyRecord({}, nullptr));
    EXPECT_THAT(keyed.Sent(), IsEmpty());

    // The key itself changes: SET takes the new value 4, while WHERE needs 3, the value the stored
    // row still has. After the update the row is known by 4, and that is what the DELETE names.
    keyed.Set(u"id", Int(4));
    ASSERT_TRUE(keyed->bModifyRecord({}, nullptr) && keyed->bDeleteRecord({}, nullptr));
    // The delete has left no row to update, so bModifyRecord inserts the values still held in the
    // record.
    ASSERT_TRUE(keyed->bModifyRecord({}, nullptr) && keyed->bEmptyTable(nullptr));
    EXPECT_THAT(keyed.Sent(),
                ElementsAre(uR"(UPDATE "t" SET "id" = 4 WHERE "id"=3)", uR"(DELETE FROM "t" WHERE "id"=4)",
                            uR"(INSERT INTO "t" ("id","name") VALUES ( 4 , 'a' ))", uR"(DELETE FROM "t")"));

    TestFile keyless(
        Generic, TableBuilder(u"t").Column(u"a", ColumnType::Int32).Column(u"b", ColumnType::Int32).Build());
    // Only `a` is given, so `b` is read as NULL. Without a key, each column that was read goes
    // into the condition, and the NULL needs IS NULL because a comparison by = with NULL matches
    // no row.
    keyless.ReadRow(u"a", {Int(1)});
    keyless.Set(u"b", Int(2));
    ASSERT_TRUE(keyless->bModifyRecord({}, nullptr));
    EXPECT_THAT(keyless.Sent(), ElementsAre(uR"(UPDATE "t" SET "b" = 2 WHERE "a"=1 AND "b" IS NULL)"));
}

TEST(WriteText, NeverWritesWithoutACondition) {
    // The only column is a memo, which yields no condition. A DELETE without WHERE would empty the
    // table, so the call has to fail before anything is sent.
    TestFile file(Generic, TableBuilder(u"t").Column(u"note", ColumnType::TextMemo).Build());
    file.ReadRow(u"", {Text(u"a")});
    CNatErrorInfo error;
    EXPECT_FALSE(file->bDeleteRecord({}, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::NoCurrentRecord);
    EXPECT_THAT(file.Sent(), IsEmpty());
}

// The query depends on the database, its version and the column's type. SQL Server 8.0 uses
// SCOPE_IDENTITY(), whereas the first test, which sets no version, gets @@IDENTITY. On Informix,
// 32-bit and 64-bit identifiers are asked for differently, and a plain integer key falls back on
// MAX.
TEST(WriteText, AsksEachDatabaseForItsLastIdentifier) {
    const struct {
        DbmsKind kind;
        TextView version;
        ColumnType id;
        TextView query;
    } kCases[] = {
        {SqlServer, u"8.0", ColumnType::AutoId32, u"SELECT SCOPE_IDENTITY()"},
        {Informix, u"", ColumnType::AutoId32,
         u"SELECT FIRST 1 DBINFO( 'sqlca.sqlerrd1' ) AS id FROM systables"},
        {Informix, u"", ColumnType::AutoId64, u"SELECT FIRST 1 DBINFO( 'SERIAL8' ) AS id FROM systables"},
        {Informix, u"", ColumnType::Int32, uR"(SELECT MAX("id") FROM "t")"},
        {Kind8, u"", ColumnType::AutoId32, uR"(SELECT MAX("id") FROM "t" WITH (NOLOCK))"},
    };
    for (const auto& [kind, version, id, query] : kCases) {
        TestFile file(kind, Keyed(id));
        // The version must be set before the text is asked for, since the choice of query depends
        // on it.
        file.connection->ParseServerVersion(version);
        EXPECT_EQ(
            MakeRef<CNatIdentityFetcher>(*file, *file->Record().pGetColumn(0))->pszIdentityQueryText(nullptr),
            query);
    }
}

TEST(TableText, CreatesOnePrimaryKeyAndAnIndexForEachOtherKey) {
    // clang-format off
    TestFile file(Oracle, TableBuilder(u"t")
        .Column(u"code", ColumnType::Int32).UniqueKey()
        .Column(u"id", ColumnType::Int32).PrimaryKey()
        .Column(u"name", ColumnType::Text, 9).DuplicateKey()
        .CompositeKey(u"pair", {u"name", u"code"}).UniqueKey()
        .Build());
    // clang-format on
    file.connection->refused = u"DROP";
    ASSERT_TRUE(file->bCreateTable(TableChange::Replace, nullptr));

    // Read directly instead of through Sent(), which would merge the double blanks and trim the
    // trailing ones that are compared here.
    const std::vector<CNatString>& sent = file.connection->sent;
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], u"DROP TABLE t CASCADE CONSTRAINT");
    EXPECT_EQ(sent[1], u"CREATE TABLE t( code INTEGER  UNIQUE , id INTEGER  PRIMARY KEY , name VARCHAR(9) )");
    // `code` and `id` carry their keys inside CREATE TABLE, so of the single columns only `name`
    // needs an index. Its name is generated, hence the comparison of beginning and end only.
    EXPECT_THAT(ToUtf8(sent[2]), testing::AllOf(testing::StartsWith("CREATE  INDEX ZDIDX"),
                                                testing::EndsWith(" ON t ( name ) ")));
    EXPECT_EQ(sent[3], u"CREATE UNIQUE INDEX pair ON t ( name,code ) ");
}

// One persisted column in three dialects: SQL Server omits the type and says PERSISTED, while the
// others keep INTEGER and say STORED.
TEST(TableText, WritesComputedColumns) {
    const std::pair<DbmsKind, TextView> kCases[] = {
        {SqlServer, u"CREATE TABLE [t]( [n] AS (1+1) PERSISTED )"},
        {Kind6, uR"(CREATE TABLE "t"( "n" INTEGER GENERATED ALWAYS AS (1+1) STORED ))"},
        {MySql, u"CREATE TABLE `t`( `n` INTEGER AS (1+1) STORED )"},
    };
    for (const auto& [kind, create] : kCases) {
        TestFile file(
            kind, TableBuilder(u"t").Column(u"n", ColumnType::Int32).Computed(u"1+1").Persisted().Build());
        ASSERT_TRUE(file->bCreateTable(TableChange::Create, nullptr));
        EXPECT_THAT(file.Sent(), ElementsAre(create));
    }
}

TEST(TableText, ReplacesOnlyWholeTypeNamesThatAreTooLong) {
    const TextTypeNames names{u"VARCHAR", u"LONGTEXT", 100};
    // The limit is 100, so 101 is replaced and 100 stays. NVARCHAR merely ends in the name, and
    // the bracketed text is an identifier, so both stay. Lower case and a blank before the
    // parenthesis still match.
    CNatString sql = uR"(t( a VARCHAR(101), b VARCHAR(100), c NVARCHAR(200), [VARCHAR(300)] varchar (400) ))";
    EXPECT_TRUE(bReplaceOversizeTypes(sql, names, Backslash::Ordinary));
    EXPECT_EQ(sql, uR"(t( a LONGTEXT, b VARCHAR(100), c NVARCHAR(200), [VARCHAR(300)] LONGTEXT ))");
    // The replaced text has no oversize type left, so a second pass reports that it changed
    // nothing.
    EXPECT_FALSE(bReplaceOversizeTypes(sql, names, Backslash::Ordinary));
}

}  // namespace
}  // namespace zdoldb
