// Keeping one's place in the rows of a query: through seeks, deferred results and transactions.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Match;
using host::Query;

// The rows are ordered by client-side indexes, over a result that is held rather than asked for
// again.
constexpr ReadOptions kOnClient = ReadOption::KeepBrowse | ReadOption::ThroughDeferredResult;

class BrowsingAQuery : public DatabaseTest {
protected:
    // The rows hold what makes an order hard: sales 1 and 4 share a `qty`, 2 and 5 share a `note`,
    // and sale 3 has NULL for one.
    BrowsingAQuery() {
        Sql("CREATE TABLE shop (id INTEGER PRIMARY KEY, city VARCHAR(9))");
        Sql("CREATE TABLE sale (id INTEGER PRIMARY KEY, shop INTEGER, qty INTEGER, credit_limit INTEGER, "
            "note TEXT)");
        Sql("INSERT INTO shop VALUES (1, 'pau'), (2, 'aix'), (3, 'gap')");
        Sql("INSERT INTO sale VALUES (1, 2, 5, 0, 'e'), (2, 1, 9, 0, 'b'), (3, 2, 1, 0, NULL), (4, 3, 5, 0, "
            "'a'), (5, 1, 7, 0, 'b')");
    }

    // `RawText` is always added to the modes given, so a caller names only what it wants besides.
    Table Raw(TextView text, QueryModes more = {}) {
        return Db().Select(*Query::Raw(text), {.modes = more | QueryMode::RawText});
    }

    // The item's name is empty because the order is that of the query's own ORDER BY and not of an
    // item.
    static Browse OwnOrder(Table& table, ReadOptions more = {}) {
        return table.By(u"", more | ReadOption::QueryOrder);
    }
};
ON_EACH_DATABASE(BrowsingAQuery);

TEST_P(BrowsingAQuery, KeepsItsOwnOrderBothWaysAcrossCommits) {
    // Each ORDER BY leaves no two of these rows tied, so one sequence is right. The totals by
    // shop, for example, are 16 and 6, while shop 3 with 5 falls to the HAVING.
    const std::string kQueries[] = {
        "SELECT * FROM sale ORDER BY qty DESC, id",
        "SELECT qty FROM sale ORDER BY shop, id DESC",
        "SELECT s.id, h.id, h.city FROM sale s JOIN shop h ON s.shop = h.id ORDER BY h.city, s.id",
        "SELECT h.city, s.qty FROM shop h LEFT JOIN sale s ON s.shop = h.id AND s.qty > 5 ORDER BY h.city, "
        "s.qty",
        "SELECT id, qty * 2 + 1 AS more, qty - id FROM sale ORDER BY more, id",
        "SELECT shop, SUM(qty) AS total, COUNT(*) FROM sale GROUP BY shop HAVING SUM(qty) > 5 ORDER BY total "
        "DESC",
        "SELECT DISTINCT qty FROM sale ORDER BY qty",
        "SELECT id FROM sale WHERE shop IN (SELECT id FROM shop WHERE city <> 'aix') ORDER BY id DESC",
        "SELECT x.qty FROM (SELECT qty FROM sale ORDER BY qty DESC LIMIT 2) x ORDER BY x.qty",
        "SELECT id, credit_limit FROM sale ORDER BY id DESC LIMIT 3",
    };
    for (const std::string& sql : kQueries) {
        SCOPED_TRACE(sql);
        const Rows expected = Sql(sql);
        for (const bool raw : {false, true}) {
            Table table = raw ? Raw(FromUtf8(sql)) : Db().Select(FromUtf8(sql));
            Browse own = OwnOrder(table);
            EXPECT_EQ(ReadAll(table, own), expected);
            EXPECT_EQ(table.Count(), std::ssize(expected));

            Rows backwards;
            // The bound on the size ends a walk that never reaches the start: it stops one row
            // beyond the expected number, and the comparison then fails.
            for (bool more = own.Last(); more && backwards.size() <= expected.size(); more = own.Previous()) {
                backwards.insert(backwards.begin(), RecordOf(table));
                // Commits after each row, so `Previous` has to find its place again each time.
                Committing(Db())();
            }
            EXPECT_EQ(backwards, expected);
        }
    }
}

TEST_P(BrowsingAQuery, SearchesAndFiltersComputedItems) {
    Table sums = Db().Select(u"SELECT shop, SUM(qty) AS total FROM sale GROUP BY shop");
    Browse byTotal = sums.By(u"total");
    // The totals are 5 for shop 3, 6 for shop 2 and 16 for shop 1; the walk starts at the 6 that
    // was found.
    EXPECT_EQ(Walk(sums, byTotal, u"shop", byTotal.Find(6)), "2 1");

    Table doubled = Db().Select(u"SELECT id, qty + id AS sum FROM sale WHERE id > 1 OR qty = 0");
    Browse bySum = doubled.By(u"sum");
    // The sums are 11, 4, 9 and 12 for rows 2 to 5, so 4 and 2 remain. The query's OR must stay in
    // brackets when a bound is added: otherwise the bound would join `qty = 0` alone, and rows 3
    // and 5 would come through.
    bySum.Filter({5}, {11});
    EXPECT_EQ(Forwards(doubled, bySum, u"id", Committing(Db())), "4 2");
    EXPECT_EQ(doubled.Count(ReadOption::KeepBrowse), 2);
}

TEST_P(BrowsingAQuery, OrdersByAMemoOnTheClient) {
    Table table = Raw(u"SELECT id, qty, note FROM sale ORDER BY id");
    Browse byNote = table.By(u"note", kOnClient);
    // NULL sorts first, then "a", the two "b" by `id`, and "e".
    EXPECT_EQ(Forwards(table, byNote, u"id"), "3 4 2 5 1");
    // `Find` stands on row 2, the first "b", and `Next` on row 5.
    ASSERT_TRUE(byNote.Find(u"b") && byNote.Next());
    table.Modify({{u"note", u"z"}});
    // The browse goes on from where row 5 stood, not from its new place. It meets row 1 next, and
    // then row 5 again, now behind it as "z".
    EXPECT_EQ(Walk(table, byNote, u"id", byNote.Next()), "1 5");
    EXPECT_EQ(Sql("SELECT id FROM sale WHERE note = 'z'"), (Rows{{"5"}}));
}

TEST_P(BrowsingAQuery, IsReadFirstAlongTheItemThatIsAskedFor) {
    host::QueryBrowse first(u"qty");
    Table table = Db().Select(*Db().Analyse(u"SELECT id, qty FROM sale"), {.browse = &first});
    Browse byQty = table.By(u"qty", kOnClient);
    // Row 3 has the lowest `qty`. It is the record before any browse has been moved, so the query
    // itself was run along `qty`.
    EXPECT_EQ(table[u"id"].AsInteger(), 3);

    // The rows are those of the run, whatever others do later.
    ASSERT_TRUE(byQty.Next());
    // Has to come before the DELETE: the whole result is fetched while row 5 is still in it.
    table.Call(&ITable::bSetDeferredMode, FetchMode::Complete);
    Sql("DELETE FROM sale WHERE id = 5");
    table.Add({{u"id", 6}, {u"qty", 8}});
    // Row 5 is gone from the database but not from the held result. Row 6, added through the
    // table, takes its place by `qty` 8 between 7 and 9.
    EXPECT_EQ(Walk(table, byQty, u"id", byQty.Next()), "4 5 6 2");

    table.Call(&ITable::bReleaseDeferredResult);
    // With the result released, the rows come from the database, and row 5 is missing. The browse
    // still stood on row 2, the last.
    EXPECT_EQ(Walk(table, byQty, u"id", byQty.Previous(), Direction::Previous), "6 4 1 3");
}

TEST_P(BrowsingAQuery, WritesTheRowsOfOneTable) {
    for (const bool raw : {false, true}) {
        const TextView sql = u"SELECT s.id AS code, s.qty AS amount FROM sale s ORDER BY s.id";
        Table table = raw ? Raw(sql) : Db().Select(sql);
        Browse own = OwnOrder(table);
        ASSERT_TRUE(own.First());
        table.Add({{u"code", 9}, {u"amount", 1}});
        // Changes the row just added, which is now the record: `qty` becomes 2 for sale 9 and
        // stays 5 for sale 1.
        table.Modify({{u"amount", 2}});
        EXPECT_EQ(Sql("SELECT qty FROM sale WHERE id IN (1, 9) ORDER BY id"), (Rows{{"5"}, {"2"}}));
        Committing(Db())();
        // Takes sale 9 away again; with the rollback below, this gives the second pass the rows
        // that the first began with.
        table.Delete();

        Db().Begin();
        // Adding and deleting sale 9 has not moved the browse from sale 1, so this reaches sale 2.
        ASSERT_TRUE(own.Next());
        table.Modify({{u"amount", 0}});
        Db().Rollback();
        // The rollback leaves the browse on sale 2, and the 9 in the next check shows that its
        // amount is back.
        EXPECT_EQ(Walk(table, own, u"code", own.Next()), "3 4 5");
        EXPECT_EQ(Forwards(table, OwnOrder(table, kOnClient), u"amount"), "5 9 1 5 7");
    }
}

TEST_P(BrowsingAQuery, EmptyingAQueryDeletesItsRowsAlone) {
    // Takes sales 1 and 4; the raw text below takes 2 and 5, which leaves 3.
    Db().Select(u"SELECT id, qty FROM sale WHERE qty = 5").Call(&ITable::bEmptyTable);
    Raw(u"SELECT * FROM sale WHERE shop = 1").Call(&ITable::bEmptyTable);
    EXPECT_EQ(Sql("SELECT id FROM sale"), (Rows{{"3"}}));
}

TEST_P(BrowsingAQuery, ARawTextHasItsLimits) {
    Table table = Raw(u"SELECT id FROM sale ORDER BY id");
    Browse byId = table.By(u"id");
    byId.Filter({2}, {});
    // Setting the filter raises nothing; the refusal comes with the first read.
    EXPECT_EQ(ErrorOf([&] { byId.First(); }).id, Err::FilterOnRawQuery);
    EXPECT_EQ(ErrorOf([&] { table.By(u"nothing").First(); }).id, Err::UnknownItem);

    // Without a row cache and with a cursor that only goes forward, nothing is kept from which to
    // return to an earlier row.
    Table stream = Raw(u"SELECT id FROM sale ORDER BY id", QueryMode::NoRowCache);
    Browse once = OwnOrder(stream, ReadOption::AnyCursor | ReadOption::ForwardOnly);
    ASSERT_TRUE(once.First() && once.Next());
    EXPECT_EQ(ErrorOf([&] { once.Previous(); }).id, Err::CannotReadBackwards);
    Committing(Db())();
    // After the commit the browse would have to look its place up again, which this one cannot, so
    // going on is an error rather than a wrong row.
    EXPECT_EQ(ErrorOf([&] { once.Next(); }).id, Err::CannotReseek);
}

// Texts that a client's comparison of bytes and a database's collation put in different orders.
TEST_P(BrowsingAQuery, WalksInOneOrderEveryTime) {
    // By bytes the order is Banana, Date, apple, cherry; with case ignored it is apple, Banana,
    // cherry, Date. The second "apple" makes a tie in the ungrouped query.
    Sql("CREATE TABLE fruit (id INTEGER PRIMARY KEY, name VARCHAR(9), total INTEGER)");
    Sql("INSERT INTO fruit VALUES (1, 'Banana', 1), (2, 'apple', 2), (3, 'Date', 3), (4, 'cherry', 4), "
        "(5, 'apple', 5)");
    const TextView kQueries[] = {
        u"SELECT name, SUM(total) AS total FROM fruit GROUP BY name",
        u"SELECT id, name FROM fruit",
    };
    for (const TextView sql : kQueries) {
        for (const bool alongName : {false, true}) {
            for (const ReadOptions options :
                 {ReadOptions(), ReadOptions(ReadOption::KeepBrowse), kOnClient}) {
                SCOPED_TRACE(testing::Message() << ToUtf8(sql) << (alongName ? ", run along the name" : "")
                                                << ", options " << options.bits());
                host::QueryBrowse byName(u"name");
                // Running the query along the name or not may change how the rows arrive, but must
                // not change the agreement between walks.
                Table table = Db().Select(*Db().Analyse(sql), {.browse = alongName ? &byName : nullptr});
                const Browse browse = table.By(u"name", options);
                // The first walk sets the standard. Which order it is remains open, since that may
                // differ by database and options.
                const std::string first = Forwards(table, browse, u"name");
                EXPECT_EQ(Forwards(table, browse, u"name"), first);
                std::string backwards = Backwards(table, browse, u"name");
                EXPECT_EQ(Forwards(table, browse, u"name", Committing(Db())), first);
                // Compares names only, so the two rows named "apple" may change places without
                // being noticed.
                EXPECT_EQ(backwards, Reversed(first));
            }
        }
    }
}

}  // namespace
}  // namespace zdoldb::test
