// A prefix matches what the browse's order puts together, whatever the database's LIKE compares.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Bound;
using host::Match;

// The expected rows are asked of the database itself, since what starts with a prefix, and in
// which order, depends on its collation.
class PrefixOrder : public DatabaseTest {
protected:
    // Upper and lower case apart, so that a LIKE that ignores case would reach beyond the order's rows.
    Table OpenNames() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(20))");
        Sql("CREATE INDEX t_name ON t (name)");
        // "NULL" is an ordinary text here. It starts with "nul" only where case is ignored, so
        // that prefix has a match under some orders and none under others.
        int id = 0;
        for (const char* name :
             {"AB", "ABC", "ab", "abc", "AC", "B", "b", "Motorhead", "NULL", "mole", "moss"})
            Sql("INSERT INTO t VALUES (?, ?)", {std::to_string(++id), name});
        return Db().Open(u"t");
    }

    // The names in the database's own order, from the first that the database says starts with
    // `prefix`, forwards or from the last backwards.
    std::string FromPrefix(const std::string& prefix, Direction direction) {
        // `=` compares under the column's collation, as ORDER BY does, which LIKE need not do. The
        // `id` settles names that the collation holds equal.
        const Rows matches = Sql("SELECT id FROM t WHERE SUBSTR(name, 1, ?) = ? ORDER BY name, id",
                                 {std::to_string(prefix.size()), prefix});
        Rows names = Sql("SELECT name, id FROM t ORDER BY name, id");
        // The whole list is turned round, so the loop below serves both directions.
        if (direction == Direction::Previous) std::reverse(names.begin(), names.end());
        std::string walk;
        bool started = false;
        // Backwards, the walk starts at the last match. Without a match no row starts it, and the
        // empty result tells the tests that nothing is to be found.
        const std::string& from =
            matches.empty() ? "" : (direction == Direction::Next ? matches.front() : matches.back())[0];
        for (const Row& row : names) {
            started = started || row[1] == from;
            // Goes on beyond the matches to the end of the list. In byte order, "AC" gives "AC B
            // Motorhead NULL ab abc b mole moss".
            if (started) walk += (walk.empty() ? "" : " ") + row[0];
        }
        return walk;
    }
};
ON_EACH_ROUTE(PrefixOrder);
INSTANTIATE_TEST_SUITE_P(Generic, PrefixOrder, testing::ValuesIn(kEachGenericSource),
                         testing::PrintToStringParamName());

TEST_P(PrefixOrder, ASearchAndTheWalkAfterItFollowTheOrder) {
    Table table = OpenNames();
    Browse byName = table.By(u"name");
    for (const char* prefix : {"mo", "AB", "ab", "nul", "M", "A"}) {
        SCOPED_TRACE(prefix);
        const std::u16string sought = FromUtf8(prefix);
        const std::string forwards = FromPrefix(prefix, Direction::Next);
        // Whether there is a match at all is also the database's answer, not a fixed expectation.
        EXPECT_EQ(byName.Find(TextView(sought), Match::Prefix), !forwards.empty());
        if (!forwards.empty()) {
            EXPECT_EQ(Walk(table, byName, u"name", true), forwards);
        }
        // The search is ended before the next one, so that each starts without the last one's
        // state.
        byName.EndSearch();

        const std::string backwards = FromPrefix(prefix, Direction::Previous);
        const bool found = byName.FindLast(TextView(sought), Match::Prefix);
        EXPECT_EQ(found, !backwards.empty());
        if (found) {
            // Starts at the last match and runs to the first name of the order, leaving the prefix
            // behind.
            EXPECT_EQ(Walk(table, byName, u"name", true, Direction::Previous), backwards);
        }
        byName.EndSearch();
    }
}

TEST_P(PrefixOrder, AFilterUpToAPrefixKeepsToTheOrder) {
    Table table = OpenNames();
    Browse byName = table.By(u"name");
    // U+FFFF after the prefix stands for whatever may follow it, so "ABC" is within the upper
    // bound.
    byName.Filter({u"AA"}, {u"AB\uFFFF"});
    // The same range without that character: names below "AB", and those that start with it. In
    // byte order these are "AB" and "ABC".
    const Rows expected =
        Sql("SELECT name FROM t WHERE name >= 'AA' AND (name < 'AB' OR SUBSTR(name, 1, 2) = 'AB') ORDER BY "
            "name, id");
    std::string names;
    for (const Row& row : expected) names += (names.empty() ? "" : " ") + row[0];
    EXPECT_EQ(Forwards(table, byName, u"name"), names);
    // Commits along the way must not change which rows the filter lets through.
    EXPECT_EQ(Forwards(table, byName, u"name", Committing(Db())), names);
}

}  // namespace
}  // namespace zdoldb::test
