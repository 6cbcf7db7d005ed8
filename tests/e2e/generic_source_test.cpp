// A database of a kind that the library does not know, which it asks for what the kind would tell.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Match;

class GenericSource : public DatabaseTest {
protected:
    // NULL is the highest value on some databases and the lowest on others.
    Table OpenNullableKey() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v INTEGER)");
        Sql("INSERT INTO t VALUES (1, 20), (2, NULL), (3, 10), (4, NULL), (5, 30)");
        Sql("CREATE INDEX t_v ON t (v)");
        return Db().Open(u"t");
    }

    // Along `v`, in the database's own order.
    std::string DatabaseOrder() {
        std::string ids;
        for (const Row& row : Sql("SELECT id FROM t ORDER BY v, id"))
            ids += (ids.empty() ? "" : " ") + row[0];
        return ids;
    }
};
INSTANTIATE_TEST_SUITE_P(, GenericSource, testing::ValuesIn(kEachGenericSource),
                         testing::PrintToStringParamName());

// The driver's client would log an empty user in as the account of the process.
TEST_P(GenericSource, RefusesAnEmptyUser) {
    ConnectionParameters parameters = Parameters();
    parameters.user = u"";
    EXPECT_EQ(ErrorOf([&] { Library().ConnectSql(parameters); }).id, Err::ConnectFailed);
}

TEST_P(GenericSource, ABrowseAlongANullableKeyMeetsEveryRowInTheDatabasesOrder) {
    Table table = OpenNullableKey();
    const std::string ids = DatabaseOrder();
    const std::string reversed(ids.rbegin(), ids.rend());
    const Browse byValue = table.By(u"v");
    EXPECT_EQ(Forwards(table, byValue, u"id"), ids);
    EXPECT_EQ(Backwards(table, byValue, u"id"), reversed);
    EXPECT_EQ(Forwards(table, byValue, u"id", Committing(Db())), ids);
    EXPECT_EQ(Backwards(table, byValue, u"id", Committing(Db())), reversed);
}

TEST_P(GenericSource, ASearchGoesOnInTheDatabasesOrder) {
    Table table = OpenNullableKey();
    const std::string ids = DatabaseOrder();
    const auto from = [&](const std::string& id) { return ids.substr(ids.find(id)); };
    const auto upTo = [&](const std::string& id) {
        const std::string start = ids.substr(0, ids.find(id) + id.size());
        return std::string(start.rbegin(), start.rend());
    };

    Browse byValue = table.By(u"v");
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.Find(20)), from("1"));
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.Find(20), Direction::Previous), upTo("1"));
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.Find(nullptr)), from("2"));
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.FindLast(nullptr), Direction::Previous), upTo("4"));
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.Find(20), Direction::Next, Committing(Db())), from("1"));
    EXPECT_EQ(Walk(table, byValue, u"id", byValue.Find(nullptr), Direction::Next, Committing(Db())),
              from("2"));
}

TEST_P(GenericSource, AnAddedRecordShowsItsIdentifierAndCanBeWrittenAgain) {
    Sql("CREATE TABLE t (id " + Database().AutomaticKey() + ", n INTEGER)");
    Sql("INSERT INTO t (n) VALUES (10)");
    Table table = Db().Open(u"t");

    table.Add({{u"n", 20}});
    EXPECT_EQ(RecordOf(table), (Row{"2", "20"}));
    table.Modify({{u"n", 21}});
    table.Add({{u"n", 30}});
    EXPECT_EQ(table[u"id"].AsInteger(), 3);
    table.Delete();

    table.Add({{u"n", 40}});
    Browse byId = table.By(u"id");
    EXPECT_EQ(Walk(table, byId, u"id", byId.Previous(), Direction::Previous), "2 1");
    EXPECT_EQ(Sql("SELECT id, n FROM t ORDER BY id"), (Rows{{"1", "10"}, {"2", "21"}, {"4", "40"}}));
}

class PostgreSqlSource : public DatabaseTest {};
INSTANTIATE_TEST_SUITE_P(, PostgreSqlSource, testing::Values(Route::PostgreSql),
                         testing::PrintToStringParamName());

// The database counts no row for an INSERT that a rule carries out elsewhere, and the table shows the
// rows of its children as its own.
TEST_P(PostgreSqlSource, AnAddThatARuleSendsElsewhereIsStoredOnce) {
    Sql("CREATE TABLE t (id SERIAL PRIMARY KEY, n INTEGER)");
    Sql("CREATE TABLE small (CHECK (n BETWEEN 0 AND 9)) INHERITS (t)");
    Sql("CREATE TABLE big (CHECK (n > 10)) INHERITS (t)");
    Sql("CREATE RULE to_small AS ON INSERT TO t WHERE n BETWEEN 0 AND 9 DO INSTEAD "
        "INSERT INTO small (id, n) VALUES (DEFAULT, NEW.n)");
    // Rules are applied in the order of their names.
    Sql("CREATE RULE with_more AS ON INSERT TO t WHERE n = 7 DO ALSO "
        "INSERT INTO small (id, n) VALUES (DEFAULT, 8)");
    Sql("CREATE RULE to_big AS ON INSERT TO t WHERE n > 10 DO INSTEAD INSERT INTO big VALUES (NEW.*)");
    Sql("CREATE RULE dropped AS ON INSERT TO t WHERE n < 0 DO INSTEAD NOTHING");
    Table table = Db().Open(u"t");

    // The database makes the key, and a rule may make it anew from the same sequence.
    table.Add({{u"n", 20}});
    EXPECT_EQ(RecordOf(table), (Row{"1", "20"}));
    table.Modify({{u"n", 25}});
    table.Add({{u"n", 5}});
    EXPECT_EQ(RecordOf(table), (Row{"3", "5"}));
    table.Modify({{u"n", 6}});
    table.Add({{u"n", 10}});
    EXPECT_EQ(RecordOf(table), (Row{"4", "10"}));
    EXPECT_EQ(ErrorOf([&] { table.Add({{u"n", -1}}); }).id, Err::UpdateFailed);

    // Another row that the INSERT made took the key last, and is not taken for the new one.
    EXPECT_EQ(ErrorOf([&] { table.Add({{u"n", 7}}); }).id, Err::UpdateFailed);

    // The caller gives the key. The children do not share it, so a row is read back among two.
    table.Add({{u"id", 100}, {u"n", 30}}, WriteOption::ForceIdentifier);
    table.Add({{u"id", 100}, {u"n", 40}}, WriteOption::ForceIdentifier);
    EXPECT_EQ(RecordOf(table), (Row{"100", "40"}));
    const auto addDropped = [&] { table.Add({{u"id", 101}, {u"n", -1}}, WriteOption::ForceIdentifier); };
    EXPECT_EQ(ErrorOf(addDropped).id, Err::UpdateFailed);

    const Rows stored = {{"big", "1", "25"},  {"small", "3", "6"},  {"t", "4", "10"},    {"small", "7", "7"},
                         {"small", "8", "8"}, {"big", "100", "30"}, {"big", "100", "40"}};
    EXPECT_EQ(Sql("SELECT tableoid::regclass, id, n FROM t ORDER BY id, n"), stored);
}

// A key that the database would make is taken first and sent, where the database lets it be sent and
// would make it as the next value of a sequence and nothing else.
TEST_P(PostgreSqlSource, AnAddedRecordHoldsTheKeyThatTheDatabaseMade) {
    struct MadeKey {
        std::string declaration;
        int n;  // above 10 for a row that a rule stores in another table
        std::string key;
    };
    const MadeKey kMadeKeys[] = {
        {"BIGSERIAL", 20, "1"},
        {"INTEGER GENERATED BY DEFAULT AS IDENTITY", 20, "1"},
        {"SMALLINT DEFAULT nextval('shared')", 20, "1"},
        {"INTEGER GENERATED ALWAYS AS IDENTITY", 5, "1"},
    };
    Sql("CREATE SEQUENCE shared");
    for (size_t i = 0; i < std::size(kMadeKeys); ++i) {
        const MadeKey& made = kMadeKeys[i];
        SCOPED_TRACE(made.declaration);
        const std::string name = "t" + std::to_string(i);
        Sql("CREATE TABLE " + name + " (id " + made.declaration + " PRIMARY KEY, n INTEGER)");
        Sql("CREATE TABLE big" + name + " () INHERITS (" + name + ")");
        Sql("CREATE RULE to_big AS ON INSERT TO " + name + " WHERE n > 10 DO INSTEAD INSERT INTO big" + name +
            " VALUES (NEW.*)");
        Table table = Db().Open(FromUtf8(name));
        table.Add({{u"n", made.n}});
        EXPECT_EQ(RecordOf(table), (Row{made.key, std::to_string(made.n)}));
        table.Modify({{u"n", made.n + 1}});
        EXPECT_EQ(Sql("SELECT id, n FROM " + name), (Rows{{made.key, std::to_string(made.n + 1)}}));
    }

    // A default that is more than the next value is the database's to work out.
    Sql("CREATE TABLE e (id INTEGER DEFAULT 10 * nextval('shared') PRIMARY KEY, n INTEGER)");
    Db().Open(u"e").Add({{u"n", 5}});
    EXPECT_EQ(Sql("SELECT id FROM e"), (Rows{{"20"}}));
}

}  // namespace
}  // namespace zdoldb::test
