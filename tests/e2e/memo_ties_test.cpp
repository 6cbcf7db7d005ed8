// Rows of a table without a key that tie on every column but a memo, where the database's order does not
// tell their memos apart: a walk that seeks between its reads meets each of them once.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

// Longer than the part of a long text by which a database may sort it.
const std::string kLongStart(1100, 'x');

class MemoTies : public DatabaseTest {
protected:
    // The rows are stored out of the memos' order, so that an order that leaves them to the database
    // shows.
    void CreateRows(const std::vector<std::string>& ends) {
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (a INTEGER, note LONGTEXT)");
        Sql("CREATE INDEX t_a ON t (a)");
        for (const std::string& end : ends) Sql("INSERT INTO t VALUES (1, ?)", {kLongStart + end});
    }

    // What follows the long start of each memo that a walk meets.
    std::string EndsMet(Table& table, bool forwards, const std::function<void()>& between) {
        std::string met;
        Browse byA = table.By(u"a");
        for (bool reached = forwards ? byA.First() : byA.Last(); reached && met.size() < 100;
             reached = byA.Read(forwards ? Direction::Next : Direction::Previous)) {
            const std::string note = table[u"note"].ToString();
            met += (met.empty() ? "" : " ") + note.substr(std::min(note.size(), kLongStart.size()));
            if (between) between();
        }
        return met;
    }
};
INSTANTIATE_TEST_SUITE_P(, MemoTies, testing::ValuesIn(kEachRoute), testing::PrintToStringParamName());

TEST_P(MemoTies, MeetsEachRowOnceWhereTheirMemosShareALongStart) {
    for (const bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwards" : "backwards");
        CreateRows({"c", "a", "b"});
        Table table = Db().Open(u"t");
        const std::string plain = EndsMet(table, forwards, {});
        EXPECT_EQ(EndsMet(table, forwards, Committing(Db())), plain);
        std::string sorted = plain;
        std::ranges::sort(sorted);
        EXPECT_EQ(sorted, "  abc") << plain;

        const auto append = [&] {
            table.Modify({{u"note", FromUtf8(table[u"note"].ToString() + "+")}});
            Committing(Db())();
        };
        EndsMet(table, forwards, append);
        Rows ends;
        for (const Row& row : Sql("SELECT note FROM t")) ends.push_back({row[0].substr(kLongStart.size())});
        std::ranges::sort(ends);
        EXPECT_EQ(ends, (Rows{{"a+"}, {"b+"}, {"c+"}}));
    }
}

// A table without a key whose rows the browse tells apart by many long texts: however many there are, the
// database can sort by them.
TEST_P(MemoTies, AWalkGoesOnInATableOfManyMemos) {
    constexpr int kMemos = 12;
    std::string columns, values;
    for (int memo = 1; memo <= kMemos; ++memo) {
        columns += ", m" + std::to_string(memo) + " LONGTEXT";
        values += ", ?";
    }
    Sql("DROP TABLE IF EXISTS many");
    Sql("CREATE TABLE many (a INTEGER" + columns + ")");
    Sql("CREATE INDEX many_a ON many (a)");
    for (const std::string last : {"c", "a", "b"}) {
        std::vector<std::string> memos(kMemos, "same");
        memos.back() = last;
        Sql("INSERT INTO many VALUES (1" + values + ")", {memos.begin(), memos.end()});
    }

    Table table = Db().Open(u"many");
    const std::string last = "m" + std::to_string(kMemos);
    std::string met;
    Browse byA = table.By(u"a");
    for (bool reached = byA.First(); reached && met.size() < 20; reached = byA.Read(Direction::Next)) {
        met += table[FromUtf8(last)].ToString();
        Committing(Db())();
    }
    std::ranges::sort(met);
    EXPECT_EQ(met, "abc");
}

}  // namespace
}  // namespace zdoldb::test
