// Walks that seek again from their last row, where the database keeps or orders a value otherwise than
// the record does: each row is met once, in the order of a walk that never seeks.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

// The words of a walk, last first.
std::string Reversed(const std::string& walk) {
    std::vector<std::string> words;
    for (size_t start = 0; start <= walk.size();) {
        const size_t end = std::min(walk.find(' ', start), walk.size());
        words.push_back(walk.substr(start, end - start));
        start = end + 1;
    }
    std::string reversed;
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        reversed += (reversed.empty() ? "" : " ") + *word;
    return reversed;
}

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

}  // namespace
}  // namespace zdoldb::test
