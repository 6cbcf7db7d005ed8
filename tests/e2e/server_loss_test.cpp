// MariaDB dies under a browse and under a transaction. What needs the server fails with an error, what was
// committed is there after a restart, and a new connection works once the old one is closed.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

constexpr int kRows = 3'000;
constexpr int kRowsAStatement = 500;
constexpr int kCommittedRows = 5;
constexpr int kFirstUncommittedId = 100;

class LosingTheServer : public DatabaseTest {
protected:
    void SetUp() override {
        SKIP_UNDER_WINE("no private MariaDB server is started, only the host's shared one");
        m_database.emplace(GetParam(), &m_server.emplace());
        m_database->Run("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
    }

    void Fill(int rows) {
        for (int first = 1; first <= rows; first += kRowsAStatement) {
            std::string insert = "INSERT INTO t VALUES ";
            for (int id = first; id < first + kRowsAStatement && id <= rows; ++id) {
                insert += (id == first ? "(" : ", (") + std::to_string(id) + ", " + std::to_string(id) + ")";
            }
            m_database->Run(insert);
        }
    }

    // After a restart, through a new connection of the pool.
    void ExpectRowsAfterRestart(int rows) {
        m_server->Start();
        Connection db = Library().Connect(ParametersOf(*m_database));
        Table table = db.Open(u"t");
        EXPECT_EQ(table.Count(), rows);
        table.Add({{u"id", kRows + 1}, {u"n", 0}});
        EXPECT_EQ(m_database->Run("SELECT COUNT(*) FROM t"), (Rows{{std::to_string(rows + 1)}}));
    }

    std::optional<MariaDbServer> m_server;
    std::optional<TestDatabase> m_database;
};
INSTANTIATE_TEST_SUITE_P(, LosingTheServer, testing::Values(Route::MySqlProvider, Route::MySqlDataSource),
                         testing::PrintToStringParamName());

// Rows that were fetched ahead may still come, but the browse never ends early as if the table did.
TEST_P(LosingTheServer, UnderABrowse) {
    Fill(kRows);
    {
        Connection db = Library().Connect(ParametersOf(*m_database));
        Table table = db.Open(u"t");
        Browse byId = table.By(u"id");
        ASSERT_TRUE(byId.First());
        m_server->Kill();

        int read = 1;
        try {
            while (byId.Next()) ++read;
            EXPECT_EQ(read, kRows) << "The browse ended early, without an error";
        } catch (const Error& error) {
            EXPECT_NE(error.id, Err::None);
            EXPECT_LT(read, kRows);
        }
        const Error refused = ErrorOf([&] { table.Add({{u"id", kRows + 2}, {u"n", 0}}); });
        EXPECT_NE(refused.id, Err::None);
    }
    ExpectRowsAfterRestart(kRows);
}

TEST_P(LosingTheServer, UnderATransaction) {
    {
        Connection db = Library().Connect(ParametersOf(*m_database));
        Table table = db.Open(u"t");
        for (int id = 1; id <= kCommittedRows; ++id) table.Add({{u"id", id}, {u"n", id}});
        db.Begin();
        table.Add({{u"id", kFirstUncommittedId}, {u"n", 0}});
        m_server->Kill();

        EXPECT_NE(ErrorOf([&] { table.Add({{u"id", kFirstUncommittedId + 1}, {u"n", 0}}); }).id, Err::None);
        EXPECT_NE(ErrorOf([&] { db.Commit(); }).id, Err::None) << "A commit without a server succeeds";
        try {
            db.Rollback();
        } catch (const Error& error) {
            EXPECT_NE(error.id, Err::None);
        }
    }
    ExpectRowsAfterRestart(kCommittedRows);
}

}  // namespace
}  // namespace zdoldb::test
