// The name of a table means one table on every road: the catalog's, the SQL of a browse or a write,
// and the SQL functions. A name that can mean none is refused.
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class TableNames : public DatabaseTest {
protected:
    // The provider's quotes, on both databases.
    static constexpr TextView kQuote = u"`";
    static CNatString InItsQuotes(TextView name) { return Concat(kQuote, name, kQuote); }

    static HostRef<ITableDesc> Notes(TextView name) {
        return TableBuilder(name)
            .Column(u"id", ColumnType::Int32)
            .PrimaryKey()
            .Column(u"note", ColumnType::UnicodeText, 20)
            .Build();
    }
};
ON_EACH_DATABASE(TableNames);

// Created, written, emptied and dropped through one object: every step reaches the one table that SQL
// reads the name as, and no table holds the quotes in its own name.
TEST_P(TableNames, InTheDatabasesQuotesMeanTheTableThatSqlReads) {
    const HostRef<ITableDesc> description = Notes(InItsQuotes(u"t"));
    Table table = Db().Create(description);
    EXPECT_EQ(Db().ListTables(), u"t");

    table.Add({{u"id", 1}, {u"note", u"written"}});
    EXPECT_EQ(Sql("SELECT id, note FROM t"), (Rows{{"1", "written"}}));
    EXPECT_TRUE(Db().Exists(InItsQuotes(u"t")));

    table.Empty();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM t"), (Rows{{"0"}}));

    table.Drop();
    EXPECT_EQ(Db().ListTables(), u"");
}

// The table of the quoted name is replaced, as the plain name's would be, and only that one.
TEST_P(TableNames, InTheDatabasesQuotesReplaceOnlyTheirTable) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, note VARCHAR(20))");
    Sql("INSERT INTO t VALUES (1, 'old')");
    Sql("CREATE TABLE bystander (id INTEGER)");
    Sql("INSERT INTO bystander VALUES (7)");

    Db().Create(Notes(InItsQuotes(u"t"))).Add({{u"id", 2}, {u"note", u"new"}});
    EXPECT_EQ(Sql("SELECT id, note FROM t"), (Rows{{"2", "new"}}));
    EXPECT_EQ(Sql("SELECT id FROM bystander"), (Rows{{"7"}}));
}

// A name that holds the quotes but is no quoted name is a name of its own on every road.
TEST_P(TableNames, HoldingQuotesAreTheirOwnTable) {
    for (const CNatString& name : {Concat(kQuote, u"t", kQuote, u"x"), Concat(u"a", kQuote, u"b"),
                                   Concat(kQuote, u"t", kQuote, u".", kQuote, u"u"), CNatString(u"\"t\"")}) {
        SCOPED_TRACE(ToUtf8(name));
        try {
            Table table = Db().Create(Notes(name));
            table.Add({{u"id", 1}});
            EXPECT_EQ(Db().ListTables(), name);
            table.Drop();
        } catch (const Error& error) {
            EXPECT_NE(error.id, Err::None);
        }
        EXPECT_EQ(Db().ListTables(), u"");
    }
}

// The catalog knows a table by the name's own text. It does not answer for one that SQL cannot reach.
TEST_P(TableNames, InTheDatabasesQuotesAreNotFoundByTheirOwnText) {
    Sql("CREATE TABLE \"`t`\" (id INTEGER PRIMARY KEY, note VARCHAR(20))");
    EXPECT_FALSE(Db().Exists(InItsQuotes(u"t")));
    EXPECT_THROW(Db().Open(InItsQuotes(u"t")), Error);
    EXPECT_EQ(Db().ListTables(), InItsQuotes(u"t"));
}

TEST_P(TableNames, HoldingQuotesLeaveNoTableWhenTheirCreateFails) {
    for (const CNatString& name :
         {InItsQuotes(u"t"), Concat(u"a", kQuote, u"b"), Concat(kQuote, u"t", kQuote, u"x")}) {
        SCOPED_TRACE(ToUtf8(name));
        const HostRef<ITableDesc> impossible =
            TableBuilder(name).Column(u"id", ColumnType::Int32).Column(u"v", ColumnType::Type8, 1).Build();
        EXPECT_THROW(Db().Create(impossible), Error);
        EXPECT_EQ(Db().ListTables(), u"");
    }
}

TEST_P(TableNames, ThatAreEmptyAreRefusedOnEveryRoad) {
    const HostRef<ITableDesc> description = Notes(u"");
    const auto expectRefused = [](const std::function<void()>& action) {
        const Error error = ErrorOf(action);
        EXPECT_NE(error.id, Err::None);
        EXPECT_THAT(error.fullText, HasSubstr("name"));
    };
    expectRefused([&] { Db().Create(description); });
    EXPECT_EQ(Db().ListTables(), u"");
    expectRefused([&] { Db().OpenOrCreate(description); });
    expectRefused([&] { Db().Open(description); });
    expectRefused([&] { Db().Drop(description); });
    expectRefused([&] { Db().Exists(u""); });
    EXPECT_EQ(Db().ListTables(), u"");
}

}  // namespace
}  // namespace zdoldb::test
