// Keys of the database's own indexes: searches and filters by whole keys follow the order in which the
// database sorts the index, wherever NULL sorts and whichever way each part runs.
#include "tests/e2e/walks.h"
#include "tests/support/descriptions.h"

namespace zdoldb::test {
namespace {

class KeyOrder : public DatabaseTest {
protected:
    // An address, where some countries have no state.
    Table OpenPlaces() {
        Sql("CREATE TABLE c (id INTEGER PRIMARY KEY, country VARCHAR(8), state VARCHAR(8), city VARCHAR(8))");
        Sql("CREATE INDEX place ON c (country, state, city)");
        Sql("INSERT INTO c VALUES (1, 'A', NULL, 'x'), (2, 'A', 'S', 'y'), (3, 'B', NULL, 'z'), "
            "(4, 'B', 'T', 'w'), (5, 'C', NULL, 'v')");
        return Db().Open(u"c");
    }

    // The ids in the order that the database gives, each with the values of its key. Rows that tie are
    // in the order of their ids.
    std::vector<Row> RowsInOrder(const std::string& table, const std::string& columns,
                                 const std::string& order) {
        return Sql("SELECT id, " + columns + " FROM " + table + " ORDER BY " + order + ", id");
    }

    static std::string IdsOf(const std::vector<Row>& rows, size_t first, size_t last) {
        std::string ids;
        for (size_t i = first; i <= last; ++i) ids += (ids.empty() ? "" : " ") + rows[i][0];
        return ids;
    }

    // The key of a row as the runtime makes it, from the values that the database gave: the parts that
    // `numbers` names are integers, the others texts.
    static Value KeyOfRow(Table& table, TextView key, const Row& row, const std::vector<size_t>& numbers) {
        std::vector<Value> parts;
        for (size_t i = 1; i < row.size(); ++i) {
            const bool isNumber = std::ranges::count(numbers, i) > 0;
            parts.push_back(row[i] == "NULL" ? Value()
                            : isNumber       ? Value(std::stoi(row[i]))
                                             : Value(TextView(FromUtf8(row[i]))));
        }
        return table.KeyOf(key, parts);
    }

    // Every search for a row's key finds that row, and every filter between two rows' keys keeps the rows
    // that the database's order puts between them.
    void ExpectKeysFollowTheOrder(Table& table, TextView key, const std::vector<Row>& order,
                                  const std::vector<size_t>& numbers = {}) {
        Browse browse = table.By(key);
        for (const Row& row : order) {
            SCOPED_TRACE("id " + row[0]);
            const Value sought = KeyOfRow(table, key, row, numbers);
            EXPECT_TRUE(browse.Find(sought));
            EXPECT_EQ(table[u"id"].ToString(), row[0]);
            EXPECT_TRUE(browse.FindLast(sought));
            EXPECT_EQ(table[u"id"].ToString(), row[0]);
            browse.EndSearch();
        }
        for (size_t first = 0; first < order.size(); ++first) {
            for (size_t last = first; last < order.size(); ++last) {
                SCOPED_TRACE("from id " + order[first][0] + " to id " + order[last][0]);
                browse.Filter({KeyOfRow(table, key, order[first], numbers)},
                              {KeyOfRow(table, key, order[last], numbers)});
                const std::string ids = IdsOf(order, first, last);
                EXPECT_EQ(Forwards(table, browse, u"id"), ids);
                EXPECT_EQ(table.Count(ReadOption::KeepBrowse), static_cast<int64_t>(last - first + 1));
                browse.FilterOff();
            }
        }
    }
};
ON_EACH_ROUTE(KeyOrder);
INSTANTIATE_TEST_SUITE_P(Generic, KeyOrder, testing::Values(Route::PostgreSql),
                         testing::PrintToStringParamName());

TEST_P(KeyOrder, AKeyWhoseMiddlePartIsNull) {
    Table table = OpenPlaces();
    ExpectKeysFollowTheOrder(table, u"place",
                             RowsInOrder("c", "country, state, city", "country, state, city"));

    // The record has the same empty text for NULL and for an empty text, so its key finds either.
    Sql("UPDATE c SET state = '' WHERE id = 3");
    Browse place = table.By(u"place");
    EXPECT_TRUE(place.Find(table.KeyOf(u"place", {u"B", Value(), u"z"})));
    EXPECT_EQ(table[u"id"].AsInteger(), 3);
}

TEST_P(KeyOrder, IndexesInDescendingOrder) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, total INTEGER, name VARCHAR(8))");
    Sql("CREATE INDEX by_total ON t (total DESC)");
    Sql("CREATE INDEX by_total_name ON t (total DESC, name)");
    Sql("INSERT INTO t VALUES (1, 10, 'a'), (2, 40, 'b'), (3, 20, 'c'), (4, 30, 'd'), (5, 20, 'a'), "
        "(6, NULL, 'e')");
    Table table = Db().Open(u"t");
    EXPECT_TRUE(piItemOf(table.Description(), u"total")->bIsDescending(kWholeKey));
    const HostRef<IItemDesc> pair = piItemOf(table.Description(), u"by_total_name");
    EXPECT_TRUE(pair->bIsDescending(1));
    EXPECT_FALSE(pair->bIsDescending(2));

    for (const auto& [item, order] :
         {std::pair{u"total", "total DESC, id DESC"}, {u"by_total_name", "total DESC, name"}}) {
        SCOPED_TRACE(ToUtf8(item));
        // A descending key breaks its ties in the same direction.
        const std::vector<Row> rows = RowsInOrder("t", "total, name", order);
        std::string ids = IdsOf(rows, 0, rows.size() - 1);
        const std::string reversed = [&] {
            std::string back;
            for (size_t i = rows.size(); i-- > 0;) back += (back.empty() ? "" : " ") + rows[i][0];
            return back;
        }();
        const Browse browse = table.By(item);
        EXPECT_EQ(Forwards(table, browse, u"id"), ids);
        EXPECT_EQ(Backwards(table, browse, u"id"), reversed);
        EXPECT_EQ(Forwards(table, browse, u"id", Committing(Db())), ids);
        EXPECT_EQ(Backwards(table, browse, u"id", Committing(Db())), reversed);
    }

    // The walk after a search runs on to the end of the order, where NULL stands on some databases.
    const std::vector<Row> byTotalOrder = RowsInOrder("t", "total", "total DESC, id DESC");
    const size_t firstTwenty =
        std::ranges::find(byTotalOrder, "5", [](const Row& row) { return row[0]; }) - byTotalOrder.begin();
    Browse byTotal = table.By(u"total");
    EXPECT_TRUE(byTotal.Find(20));
    EXPECT_EQ(Walk(table, byTotal, u"id", true), IdsOf(byTotalOrder, firstTwenty, byTotalOrder.size() - 1));
    // Bounds come in the order of the browse, and a NULL first part is no value of a bound.
    const struct {
        host::Bound lower, upper;
        const char* ids;
    } kFilters[] = {
        {{30}, {20}, "4 5 3"},
        {{20}, {}, "5 3 1"},
        {{}, {30}, "2 4"},
    };
    for (const auto& [lower, upper, ids] : kFilters) {
        SCOPED_TRACE(ids);
        byTotal.Filter(lower, upper);
        EXPECT_EQ(Forwards(table, byTotal, u"id"), ids);
        EXPECT_EQ(table.Count(ReadOption::KeepBrowse), std::ranges::count(std::string(ids), ' ') + 1);
    }
    byTotal.FilterOff();
    // A NULL first part is no value of a runtime's key, so the rows that have one are left out.
    ExpectKeysFollowTheOrder(table, u"by_total_name",
                             RowsInOrder("t WHERE total IS NOT NULL", "total, name", "total DESC, name"),
                             {1});
}

// Where the database pads texts with blanks to compare them, a text that starts with a tab sorts before the
// empty one. An empty lower bound still takes NULL in.
TEST_P(KeyOrder, AnEmptyLowerBoundLeavesOutWhatSortsBeforeIt) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(8))");
    Sql("CREATE INDEX by_name ON t (name)");
    Sql("INSERT INTO t VALUES (1, ?), (2, ''), (3, 'b'), (4, NULL)", {"\tb"});
    const std::vector<Row> kept = Sql("SELECT id FROM t WHERE name >= '' OR name IS NULL ORDER BY name, id");
    Table table = Db().Open(u"t");
    Browse byName = table.By(u"name");
    byName.Filter({Value(u"")}, {});
    EXPECT_EQ(Forwards(table, byName, u"id"), IdsOf(kept, 0, kept.size() - 1));
    EXPECT_EQ(table.Count(ReadOption::KeepBrowse), std::ssize(kept));
}

}  // namespace
}  // namespace zdoldb::test
