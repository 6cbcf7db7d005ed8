// Keys of the database's own indexes: searches and filters by whole keys follow the order in which the
// database sorts the index, wherever NULL sorts and whichever way each part runs.
#include "tests/e2e/walks.h"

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

}  // namespace
}  // namespace zdoldb::test
