// Walks that seek again from their last row, where the database keeps or orders a value otherwise than
// the record does: each row is met once, in the order of a walk that never seeks.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

class SeekingAgain : public DatabaseTest {
protected:
    // Forwards and backwards, plain and with a commit at each row, which makes every move seek.
    void ExpectWalks(Table& table, const Browse& browse, const std::string& ids) {
        const std::string reversed = Reversed(ids);
        EXPECT_EQ(Forwards(table, browse, u"id"), ids);
        EXPECT_EQ(Backwards(table, browse, u"id"), reversed);
        EXPECT_EQ(Forwards(table, browse, u"id", Committing(Db())), ids);
        EXPECT_EQ(Backwards(table, browse, u"id", Committing(Db())), reversed);
    }
};

// An ENUM sorts by its place in the list and a SET by its bits, but either compares with a text as text.
class SeekingAgainAlongAnEnum : public SeekingAgain {};
INSTANTIATE_TEST_SUITE_P(, SeekingAgainAlongAnEnum,
                         testing::Values(Route::MySqlProvider, Route::MySqlDataSource, Route::GenericMariaDb),
                         testing::PrintToStringParamName());

TEST_P(SeekingAgainAlongAnEnum, FollowsTheDatabasesOrder) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, rating ENUM('G','PG','PG-13','R','NC-17'), "
        "tags SET('a','b','c'))");
    Sql("CREATE INDEX by_rating ON t (rating)");
    Sql("CREATE INDEX by_tags ON t (tags)");
    Sql("INSERT INTO t VALUES (1, 'R', 'c'), (2, 'G', 'a'), (3, 'NC-17', 'a,b'), (4, 'PG-13', 'b'), "
        "(5, 'PG', NULL), (6, 'G', 'a,c'), (7, NULL, 'b,c')");
    const struct {
        std::u16string item;
        std::string ids;
    } kCases[] = {
        {u"rating", "7 2 6 5 4 1 3"},
        {u"tags", "5 2 4 3 1 6 7"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(ToUtf8(test.item));
        Table table = Db().Open(u"t");
        ExpectWalks(table, table.By(test.item), test.ids);
    }

    Table query = Db().Select(u"SELECT id, rating FROM t ORDER BY rating, id");
    ExpectWalks(query, query.By(u"", ReadOption::QueryOrder), "7 2 6 5 4 1 3");
}

// The record keeps a time to the millisecond, and the database to the microsecond.
class SeekingAgainAlongFineTimes : public SeekingAgain {};
INSTANTIATE_TEST_SUITE_P(, SeekingAgainAlongFineTimes,
                         testing::Values(Route::MySqlProvider, Route::MySqlDataSource, Route::GenericMariaDb,
                                         Route::PostgreSql),
                         testing::PrintToStringParamName());

TEST_P(SeekingAgainAlongFineTimes, MeetsEachRowOnce) {
    const std::string type = Database().isPostgreSql() ? "TIMESTAMP(6)" : "DATETIME(6)";
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "unique" : "duplicates");
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, at " + type + ", n INTEGER)");
        Sql(std::string(unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX") + " by_at ON t (at)");
        // Ids against the order of the times, so that the rows within one millisecond do not follow
        // their ids.
        Sql("INSERT INTO t VALUES (6, '2024-03-01 05:03:42', 0), (5, '2024-03-01 05:03:42.000001', 0), "
            "(4, '2024-03-01 05:03:42.123456', 0), (3, '2024-03-01 05:03:42.123999', 0), "
            "(2, '2024-03-01 05:03:42.5', 0), (1, '2024-03-01 05:03:43', 0)");
        Table table = Db().Open(u"t");
        const Browse byAt = table.By(u"at");
        ExpectWalks(table, byAt, "6 5 4 3 2 1");

        // Each row is written in a transaction of its own, and keeps its time.
        for (const bool forwards : {true, false}) {
            const auto bump = [&] {
                Db().Begin();
                table.Modify({{u"n", table[u"n"].AsInteger() + 1}});
                Db().Commit();
            };
            EXPECT_EQ((forwards ? Forwards : Backwards)(table, byAt, u"id", bump),
                      forwards ? "6 5 4 3 2 1" : "1 2 3 4 5 6");
        }
        EXPECT_EQ(Sql("SELECT n FROM t ORDER BY id"), (Rows{{"2"}, {"2"}, {"2"}, {"2"}, {"2"}, {"2"}}));
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE at = '2024-03-01 05:03:42.123999'"), (Rows{{"1"}}));
    }
}

// A write that takes the walk's row away from among those of its millisecond leaves a gap, which the next
// seek finds between the rows that stood around it.
TEST_P(SeekingAgainAlongFineTimes, GoesOnFromTheGapOfAWrittenRow) {
    const std::string type = Database().isPostgreSql() ? "TIMESTAMP(6)" : "DATETIME(6)";
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, at " + type + ", n INTEGER)");
    Sql("CREATE INDEX by_at ON t (at)");
    Sql("INSERT INTO t VALUES (77, '2024-03-01 05:03:43.123456', 0), (88, '2024-03-01 05:03:43.500456', 0), "
        "(61, '2024-03-01 05:03:43.500999', 0), (64, '2024-03-01 05:03:43.500999', 0)");
    Table table = Db().Open(u"t");
    const auto write = [&] {
        if (table[u"id"].AsInteger() == 64) table.Delete();
        if (table[u"id"].AsInteger() == 61) table.Modify({{u"id", 43}});
    };
    EXPECT_EQ(Backwards(table, table.By(u"at"), u"id", write), "64 61 88 77");
    EXPECT_EQ(Sql("SELECT id FROM t ORDER BY at, id"), (Rows{{"77"}, {"88"}, {"43"}}));
}

}  // namespace
}  // namespace zdoldb::test
