// A command that outlasts the connection's timeout fails, whichever road it takes.
#include <chrono>

#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using Clock = std::chrono::steady_clock;
using host::Query;

// Half of what one row of the slow view costs, so a single read already outlasts it.
constexpr int32_t kTimeout = 1;
// Above the timeout with room to spare, and below the four seconds that reading both rows would
// take. A lone row needs only two, so on the first road it is the error, not the clock, that shows
// the timeout worked.
constexpr auto kLongest = std::chrono::seconds(3);

// Each row takes two seconds to read.
std::string SlowValue(Route route) {
    return route == Route::PostgreSql ? "length(pg_sleep(2)::text)" : "SLEEP(2)";
}

// SQLite stops a statement only when it waits for a lock, which the README says.
constexpr Route kRoutes[] = {Route::MySqlProvider, Route::MySqlDataSource, Route::GenericMariaDb,
                             Route::PostgreSql};

class CommandTimeout : public DatabaseTest {
protected:
    CommandTimeout() {
        // The table stays quick and only the view sleeps, so that the test can ask the table at
        // the end whether the connections still work.
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
        Sql("INSERT INTO t VALUES (1), (2)");
        Sql("CREATE VIEW slow AS SELECT id, " + SlowValue(GetParam()) + " AS n FROM t");
    }

    ConnectionParameters TimedParameters() const {
        ConnectionParameters parameters = Parameters();
        parameters.commandTimeout = kTimeout;
        return parameters;
    }
};
INSTANTIATE_TEST_SUITE_P(, CommandTimeout, testing::ValuesIn(kRoutes), testing::PrintToStringParamName());

TEST_P(CommandTimeout, StopsACommandOnEachRoad) {
    // Both connections carry the timeout, and both are opened before the clock starts, so the time
    // to connect is not counted.
    host::SqlConnection sql = Library().ConnectSql(TimedParameters());
    Connection db = Library().Connect(TimedParameters());
    const std::pair<const char*, std::function<void()>> kRoads[] = {
        {"the SQL functions", [&] { sql.Execute(u"SELECT n FROM slow WHERE id = ?", {1}).Next(); }},
        {"a query",
         [&] {
             db.Select(*Query::Raw(u"SELECT n FROM slow"), {.modes = QueryMode::RawText}).By(u"").First();
         }},
        {"a table", [&] { db.Open(u"slow").By(u"").First(); }},
    };
    for (const auto& [road, run] : kRoads) {
        const Clock::time_point start = Clock::now();
        const Error error = ErrorOf(run);
        EXPECT_LT(Clock::now() - start, kLongest) << road;
        EXPECT_THAT(error.fullText, testing::HasSubstr("time")) << road;
    }

    // The connections go on.
    host::SqlResult count = sql.Execute(u"SELECT COUNT(*) FROM t");
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.RowText(), u"2");
    Table table = db.Open(u"t");
    EXPECT_EQ(ReadAll(table, table.By(u"id")), (Rows{{"1"}, {"2"}}));
}

}  // namespace
}  // namespace zdoldb::test
