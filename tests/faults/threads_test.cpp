// Threads with table contexts of their own share a connection and a table. Under ThreadSanitizer this
// shows any race in the library; anywhere it shows a lost or doubled row.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/client/client.h"
#include "tests/support/databases.h"
#include "tests/support/services.h"

namespace zdoldb::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRowsEach = 40;
constexpr int kIdsEach = 1'000;  // the first id of thread t is t times this

class Threads : public testing::TestWithParam<Route> {};
INSTANTIATE_TEST_SUITE_P(, Threads, testing::ValuesIn(kEachDatabase), testing::PrintToStringParamName());

// What a row holds once its thread is done: every other one is modified.
int nFinalN(int row) { return row % 2 == 0 ? -row : row; }

// Each adds its rows, modifies every other one, reads its own back along a filter and counts the table.
void Work(host::Connection& db, int thread) {
    host::Table table = db.Open(u"shared");
    const int first = thread * kIdsEach;
    for (int i = 0; i < kRowsEach; ++i) {
        table.Add({{u"id", first + i}, {u"thread", thread}, {u"n", i}});
        if (i % 2 == 0) table.Modify({{u"n", -i}});
    }
    host::Browse byId = table.By(u"id");
    byId.Filter({first}, {first + kIdsEach - 1});
    int read = 0;
    for (bool more = byId.First(); more; more = byId.Next()) {
        const int64_t n = table[u"n"].AsInteger();
        EXPECT_EQ(n, nFinalN(read)) << "thread " << thread << ", row " << read;
        EXPECT_EQ(table[u"thread"].AsInteger(), thread);
        ++read;
    }
    EXPECT_EQ(read, kRowsEach) << "thread " << thread;
    EXPECT_GE(table.Count(), kRowsEach);
}

TEST_P(Threads, ShareAConnectionAndATable) {
    TestDatabase database(GetParam());
    database.Run("CREATE TABLE shared (id INTEGER PRIMARY KEY, thread INTEGER, n INTEGER)");
    {
        const host::Runtime runtime(LinkedEntries());
        host::Client client(runtime);
        host::Connection db = client.Connect(ParametersOf(database));
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                try {
                    Work(db, thread);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << "thread " << thread << ": " << error.what();
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }

    const Rows counts =
        database.Run("SELECT thread, COUNT(*), SUM(n) FROM shared GROUP BY thread ORDER BY thread");
    Rows expected;
    int sum = 0;
    for (int row = 0; row < kRowsEach; ++row) sum += nFinalN(row);
    for (int thread = 0; thread < kThreads; ++thread) {
        expected.push_back({std::to_string(thread), std::to_string(kRowsEach), std::to_string(sum)});
    }
    EXPECT_EQ(counts, expected);
}

}  // namespace
}  // namespace zdoldb::test
