/*
 * Runs SQL texts through the library on each database route and compares the rows with what the
 * same database returns to plain SQL, or with literal results. The fixture fills two small tables,
 * and the expected ids and counts follow from those rows, so a change to the data shifts
 * expectations in many tests. A query goes either the analysed way, through Select or Execute on
 * its text, or the raw way, built by Query::Raw and run with QueryMode::RawText. Rows are then
 * read along a Browse, in the query's own order or by a named item. Later tests filter such
 * browses, write through them, and check that refused input leaves the tables as they were.
 */
#include <cstdlib>

#include "sql/scanner.h"
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::Query;
using host::QueryError;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// The driver and the library spell the same number differently: 2.50 and 2.5.
Rows WithPlainNumbers(Rows rows) {
    // Each value that parses as a number to its last character is rewritten by std::to_string, so
    // "2.50" and "2.5" both become "2.500000". A date such as "1990-05-01" stops the parse at its
    // first dash and stays as it is.
    for (Row& row : rows) {
        for (std::string& value : row) {
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // The test for an empty value is needed because strtod stops at the terminator there
            // too, and an empty text would turn into "0.000000".
            if (!value.empty() && *end == '\0') value = std::to_string(number);
        }
    }
    return rows;
}

// An empty item name together with QueryOrder asks for the order of the query itself instead of
// that of an item.
Browse InOwnOrder(Table& result) { return result.By(u"", ReadOption::QueryOrder); }

// One item of every record along a browse, with a blank between them.
std::string Walk(Table& result, Browse browse, TextView item) {
    // Only one item is requested, so row[0] is the whole row. A walk that meets no rows gives an
    // empty string, which tests use to expect no match.
    std::string values;
    for (const Row& row : ReadAll(result, browse, {item})) values += (values.empty() ? "" : " ") + row[0];
    return values;
}

// Fixture with customers 1 to 5 and purchases 10 to 14. A test may change the tables, but the
// tests that repeat cases over changed rows put them back themselves.
class Queries : public DatabaseTest {
protected:
    Queries() {
        Sql("CREATE TABLE customer (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20), \"home town\" "
            "VARCHAR(20),"
            " born DATE)");
        // The rows carry the awkward values: a quote in a name, a percent sign with a backslash
        // and a non-ASCII letter, a missing town and a missing birth date. Ids 1 and 3 share Lyon,
        // which gives the self join and the sorts by town something to pair.
        Sql("INSERT INTO customer VALUES (1, 'Dora', 'Lyon', '1990-05-01'), (2, 'O''Brien', 'Cork', NULL),"
            " (3, 'Abel', 'Lyon', '1985-12-31'), (4, '50%\\Ω', NULL, '2001-01-15'), (5, 'Carl', 'Oslo', "
            "'1990-05-20')");
        Sql("CREATE TABLE purchase (id INTEGER NOT NULL PRIMARY KEY, customer INTEGER, qty INTEGER, price "
            "DOUBLE,"
            " amount DECIMAL(10,2))");
        // Customers 2 and 4 buy nothing, which the LEFT JOIN and NOT EXISTS cases rely on, while 1
        // and 3 have two purchases each. The amount is not always qty times price: purchase 13 has
        // 8.50 against 2 * 4.
        Sql("INSERT INTO purchase VALUES (10, 1, 2, 1.5, 3.00), (11, 1, 1, 20, 20.25), (12, 3, 7, 0.25, "
            "1.75),"
            " (13, 5, 2, 4, 8.50), (14, 3, 3, 10, 30.00)");
    }

    Rows Customers() { return Sql("SELECT * FROM customer ORDER BY id"); }
    Rows Purchases() { return Sql("SELECT * FROM purchase ORDER BY id"); }

    // Both halves are needed for the raw way: the query is built by Query::Raw, and the mode tells
    // Select to treat it as raw text.
    Table SelectRaw(TextView text, host::QueryValues values = {}) {
        return Db().Select(*Query::Raw(text, std::move(values)), {.modes = QueryMode::RawText});
    }
};
ON_EACH_ROUTE(Queries);

TEST_P(Queries, GiveTheRowsOfTheSameQueryWrittenByHand) {
    // Without `byHand`, the databases read the query as it is.
    const struct {
        std::string query;
        // Filled in where the library accepts a form that is spelled out differently for the
        // database: bracketed names, an alias used inside another expression, dates without
        // dashes, or '' for a missing date.
        std::string byHand = {};
    } kCases[] = {
        {"SELECT * FROM purchase"},
        {"select NAME, [home town] AS [the town] from customer; -- all",
         "SELECT name, \"home town\" FROM customer"},
        {"SELECT DISTINCT \"home town\" FROM customer WHERE id <> 4 ORDER BY 1 DESC"},
        {"SELECT id, name FROM customer ORDER BY \"home town\" DESC, id"},

        // Joins
        {"SELECT c.name, p.* FROM customer c JOIN purchase AS p ON p.customer = c.id AND p.qty > 1 ORDER BY "
         "p.id"},
        {"SELECT c.id, p.id FROM customer c LEFT JOIN purchase p ON p.customer = c.id ORDER BY p.id DESC, "
         "c.id"},
        {"SELECT a.name, b.name FROM customer a, customer b WHERE a.\"home town\" = b.\"home town\" AND a.id "
         "< b.id"},

        // Expressions
        {"SELECT id, qty + 1 AS s, s * 2 AS twice FROM purchase WHERE s > 2 ORDER BY twice DESC, id",
         "SELECT id, qty + 1, (qty + 1) * 2 FROM purchase WHERE qty + 1 > 2 ORDER BY 3 DESC, id"},
        {"SELECT id, qty * 1.5, qty / 2.0, -price, 10 - -5, amount * 2 FROM purchase WHERE qty > 1.5"},
        {"SELECT id FROM purchase WHERE qty = 1.5 OR qty BETWEEN 2.5 AND 3.5 OR amount IN (8.5, 20.25)"},
        {"SELECT UPPER(name), SUBSTR(name, 2, 2), LENGTH(name), IFNULL(\"home town\", '?') FROM customer "
         "WHERE id <> 4"},
        {"SELECT id, CASE WHEN qty > 2 THEN 'many' ELSE 'few' END, ROUND(price, 1) FROM purchase WHERE id <> "
         "12"},
        {"SELECT id FROM customer WHERE CASE name WHEN 'Abel' THEN 1 ELSE 0 END = 1"},

        // Texts and dates
        {"SELECT id FROM customer WHERE name IN ('O''Brien', '50%\\Ω') OR \"home town\" IS NULL"},
        {"SELECT id FROM customer WHERE name LIKE '%''B%' OR name LIKE '_bel' OR name LIKE '50#%%' ESCAPE "
         "'#'"},
        {"SELECT id FROM customer WHERE name NOT LIKE '%\\%%' ESCAPE '\\'"},
        {"SELECT id FROM customer WHERE born > '19900501' OR born = '19851231'",
         "SELECT id FROM customer WHERE born > '1990-05-01' OR born = '1985-12-31'"},
        {"SELECT id FROM customer WHERE born = '' OR born = '199005'",
         "SELECT id FROM customer WHERE born IS NULL OR born = '1990-05-01'"},

        // Aggregates
        {"SELECT COUNT(*), SUM(qty), MAX(price), AVG(qty), SUM(amount) FROM purchase"},
        {"SELECT customer, SUM(qty * price) AS total FROM purchase GROUP BY customer HAVING total > 10 ORDER "
         "BY total"},
        {"SELECT customer FROM purchase GROUP BY customer HAVING MAX(amount) > 10 AND SUM(qty) > 2.5"},
        {"SELECT customer, SUM(amount) FROM purchase WHERE id <> 11 GROUP BY customer"},
        {"SELECT id, (SELECT MAX(qty) FROM purchase WHERE customer = c.id) FROM customer c WHERE id > 1"},
        {"SELECT COUNT(*) FROM customer GROUP BY LENGTH(\"home town\")"},
        {"SELECT qty % 2 AS odd, COUNT(*) FROM purchase GROUP BY odd ORDER BY odd"},

        // Nested queries
        {"SELECT name FROM customer WHERE id IN (SELECT customer FROM purchase WHERE qty > 2 ORDER BY id)"},
        {"SELECT name FROM customer c WHERE NOT EXISTS (SELECT * FROM purchase WHERE customer = c.id)"},
        {"SELECT id, (SELECT qty FROM purchase WHERE customer = c.id ORDER BY qty DESC LIMIT 1) FROM "
         "customer c"},
        {"SELECT name, n FROM customer JOIN (SELECT customer AS who, qty AS n FROM purchase ORDER BY n DESC "
         "LIMIT 2) s"
         " ON who = id ORDER BY n"},

        // Row limits
        {"SELECT id, name FROM customer ORDER BY name DESC LIMIT 2"},
        {"SELECT id FROM purchase ORDER BY id LIMIT 2 OFFSET 1"},
        {"SELECT qty FROM purchase WHERE qty = 2 LIMIT 1"},
        {"SELECT id FROM customer WHERE id > 99"},
    };
    for (const auto& [query, byHand] : kCases) {
        SCOPED_TRACE(query);
        // The expected rows come from the database itself, so a case needs no literal result. Both
        // sides pass through the same number rewriting before they are compared.
        const Rows expected = WithPlainNumbers(Sql(byHand.empty() ? query : byHand));
        Rows rows;
        // An exception is reported without ending the loop, so the remaining cases still run. The
        // rows are declared outside, and stay empty if the query throws.
        EXPECT_NO_THROW({
            Table result = Db().Select(FromUtf8(query));
            rows = WithPlainNumbers(ReadAll(result, InOwnOrder(result)));
        });
        // SQL promises no order without ORDER BY, so such a result is compared as a set of rows
        // with duplicates counted.
        if (FindKeyword(FromUtf8(query), u"ORDER BY", Backslash::Ordinary)) {
            EXPECT_EQ(rows, expected);
        } else {
            EXPECT_THAT(rows, UnorderedElementsAreArray(expected));
        }
    }
}

TEST_P(Queries, TakeTheFormsThatOnlyMySqlHas) {
    if (GetParam() == Route::Sqlite || GetParam() == Route::GenericMariaDb) {
        GTEST_SKIP() << "A generic database gets neither LIMIT for TOP nor DATE_FORMAT";
    }
    Sql("CREATE TABLE shift (id INTEGER PRIMARY KEY, starts TIME)");
    Sql("INSERT INTO shift VALUES (1, '08:30:00'), (2, '12:00:00'), (3, NULL)");

    // '1990%' is matched against a date column and finds the births of May 1 and May 20, 1990, ids
    // 1 and 5. '0830' is a time without colons and finds 08:30:00.
    const std::pair<TextView, std::string> kCases[] = {
        {u"SELECT TOP 2 id FROM customer ORDER BY id DESC", "5 4"},
        {u"SELECT id FROM customer WHERE born LIKE '1990%' ORDER BY id", "1 5"},
        {u"SELECT id FROM shift WHERE starts = '0830'", "1"},
    };
    for (const auto& [query, ids] : kCases) {
        Table result = Db().Select(query);
        EXPECT_EQ(Walk(result, InOwnOrder(result), u"id"), ids) << ToUtf8(query);
    }
}

TEST_P(Queries, KeepEachParameterAValue) {
    // Besides the two stored names, these are texts that would change the statement if they were
    // pasted into it, with and without a leading backslash. The last one looks like a placeholder
    // and must not be replaced by the value of {least} in turn.
    const std::pair<TextView, std::string> kNames[] = {{u"O'Brien", "2"},
                                                       {u"50%\\Ω", "4"},
                                                       {u"' OR 1=1 -- ", ""},
                                                       {u"\\' OR 1=1 -- ", ""},
                                                       {u"{least}", ""}};
    for (const auto& [name, ids] : kNames) {
        SCOPED_TRACE(ToUtf8(name));
        const host::QueryValues values = {{u"name", Value(name).typed()}, {u"least", Value(2).typed()}};
        // {least} stands in two places and gives 2 to both, the lower bound of the id and the row
        // limit. Ids 2 and 4 pass that bound.
        const TextView text = u"SELECT id FROM customer WHERE id >= {least} AND name = {name} LIMIT {least}";

        Table analysed = Db().Select(text, values);
        EXPECT_EQ(Walk(analysed, InOwnOrder(analysed), u"id"), ids);
        Table raw = SelectRaw(text, values);
        EXPECT_EQ(Walk(raw, InOwnOrder(raw), u"id"), ids);
        // Here the value is a pattern, so its percent sign is a wildcard, yet "50%\Ω" still finds
        // only id 4, the one name that starts with 50. The value for {least} is passed along
        // although this text does not use it.
        Table like = Db().Select(u"SELECT id FROM customer WHERE name LIKE {name}", values);
        EXPECT_EQ(Walk(like, InOwnOrder(like), u"id"), ids);
    }
}

TEST_P(Queries, RunAPreparedTextWithItsPresentValues) {
    const auto insert =
        Query::Raw(u"INSERT INTO purchase (id, qty) VALUES ({id}, {id} + 1)", {{u"id", Value(0).typed()}});
    insert->SetPrepared(true);

    host::TableContext context(Db().description()->pGetIdentity()->context);
    // Calls the component directly so that a test can choose the mode bits, PrepareOnly among
    // them. The analysis is taken from the query anew at each call, after any SetValue.
    const auto open = [&](QueryModes modes) {
        int64_t rowCount = 0;
        host::Call(Db().component(), &IComponent::bOpenTable, nullptr, &context, u"insert",
                   Db().description(), &insert->Analysis(), modes.bits(), nullptr, &rowCount);
    };
    // Preparing must not run the insert, so the count is still the five rows of the fixture.
    open(QueryMode::RawText | QueryMode::PrepareOnly);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM purchase"), Rows{{"5"}});

    // The query was created and prepared with id 0. Running it now has to insert 20 and 20 + 1; a
    // value kept from the preparation would show up as row 0 with qty 1.
    insert->SetValue(u"id", Value(20).typed());
    open(QueryMode::RawText);
    EXPECT_EQ(Sql("SELECT id, qty FROM purchase WHERE id NOT BETWEEN 10 AND 14"), (Rows{{"20", "21"}}));
}

TEST_P(Queries, InsertUpdateAndDelete) {
    EXPECT_EQ(
        Db().Execute(u"INSERT INTO customer (id, name, born) VALUES (6, {name}, '20040229'), (7, NULL, NULL)",
                     {{u"name", Value(u"D'Ω\\").typed()}}),
        2);
    // The comparison with '' finds a missing date. Customers 2 and 7 have none, and id < 7 leaves
    // only 2, hence one row.
    EXPECT_EQ(
        Db().Execute(u"UPDATE customer SET [home town] = name, born = '19991231' WHERE born = '' AND id < 7"),
        1);
    // Purchases name customers 1, 3 and 5, and id 4 is added by the OR, which makes four.
    // Customers 2, 6 and 7 remain for the checks below.
    EXPECT_EQ(Db().Execute(u"DELETE FROM customer WHERE id IN (SELECT customer FROM purchase) OR id = 4"), 4);
    // A fraction must not be rounded to fit the integer column: 1.6 taken as 2 would delete
    // customer 2.
    EXPECT_EQ(Db().Execute(u"DELETE FROM customer WHERE id = 1.6"), 0);
    EXPECT_THAT(Customers(),
                ElementsAre(Row{"2", "O'Brien", "O'Brien", "1999-12-31"},
                            Row{"6", "D'Ω\\", "NULL", "2004-02-29"}, Row{"7", "NULL", "NULL", "NULL"}));

    // Customers 6 and 7 become purchases 106 and 107 with qty 6 and 7, which the raw update below
    // doubles to 12 and 14.
    EXPECT_EQ(Db().Execute(u"INSERT INTO purchase (id, qty) SELECT id + 100, id FROM customer WHERE id > 2"),
              2);
    EXPECT_EQ(Db().Execute(*Query::Raw(u"UPDATE purchase SET qty = qty * {by} WHERE id > 100",
                                       {{u"by", Value(2).typed()}}),
                           {.modes = QueryMode::RawText}),
              2);
    EXPECT_EQ(Sql("SELECT id, qty FROM purchase WHERE id > 100 ORDER BY id"),
              (Rows{{"106", "12"}, {"107", "14"}}));
}

TEST_P(Queries, AreBrowsedSearchedAndCountedAlongAnyItem) {
    const TextView text =
        u"SELECT p.id, name, qty * 10 AS tens FROM purchase p JOIN customer c ON c.id = customer "
        u"WHERE p.id <> 13 ORDER BY p.id DESC";
    // The same four rows are reached in four ways, and the checks in the loop must hold for each.
    // LIMIT 9 exceeds the row count, so it changes how the query is handled but not its result.
    const struct {
        const char* road;
        HostRef<Query> query;
        QueryModes modes;
        ReadOptions options;
    } kRoads[] = {
        {"sorted by the database", Db().Analyse(text), {}, {}},
        {"sorted on the client", Db().Analyse(text), {}, ReadOption::KeepBrowse},
        {"with a row limit", Db().Analyse(Concat(text, u" LIMIT 9")), {}, {}},
        {"raw", Query::Raw(text), QueryMode::RawText, {}},
    };
    for (const auto& [road, query, modes, options] : kRoads) {
        SCOPED_TRACE(road);
        Table result = Db().Select(*query, {.modes = modes});
        EXPECT_EQ(Walk(result, InOwnOrder(result), u"id"), "14 12 11 10");
        // The names are read here instead of the ids, because two purchases share each name and
        // their order among themselves is not part of the check.
        EXPECT_EQ(Walk(result, result.By(u"name", options), u"name"), "Abel Abel Dora Dora");
        EXPECT_EQ(result.Count(), 4);

        Browse byTens = result.By(u"tens", options);
        // The tens are 10, 20, 30 and 70 for purchases 11, 10, 14 and 12. One step back from the
        // last is therefore 14.
        EXPECT_EQ(Walk(result, byTens, u"id"), "11 10 14 12");
        ASSERT_TRUE(byTens.Last() && byTens.Previous());
        EXPECT_EQ(result[u"id"].AsInteger(), 14);

        // Find moves the browse as well, so Next goes on from 20 to 30. A value between two rows,
        // such as 25, is not found.
        ASSERT_TRUE(byTens.Find(20));
        EXPECT_EQ(result[u"id"].AsInteger(), 10);
        ASSERT_TRUE(byTens.Next());
        EXPECT_EQ(result[u"id"].AsInteger(), 14);
        EXPECT_FALSE(byTens.Find(25));
    }
}

TEST_P(Queries, KeepTheirOwnRowsUnderALimitWhateverTheBrowse) {
    // The two highest prices are 20 and 10, of purchases 11 and 14. Sorting by another item must
    // come after the limit: applied the other way round, a walk by id would give 10 and 11.
    Table dearest = Db().Select(u"SELECT id, qty FROM purchase ORDER BY price DESC LIMIT 2");
    EXPECT_EQ(Walk(dearest, dearest.By(u"qty"), u"id"), "11 14");
    EXPECT_EQ(Walk(dearest, dearest.By(u"id"), u"id"), "11 14");
    EXPECT_FALSE(dearest.By(u"id").Find(10));
    EXPECT_EQ(dearest.Count(), 2);
}

TEST_P(Queries, StartAlongTheItemThatTheRuntimeNames) {
    // The browse object lives outside the call because Select receives its address. The result
    // then already stands on the first row by name, without a call of First.
    host::QueryBrowse byName(u"name");
    Table result =
        Db().Select(*Db().Analyse(u"SELECT id, name FROM customer WHERE id <> 4"), {.browse = &byName});
    EXPECT_EQ(result[u"name"].ToString(), "Abel");
    EXPECT_EQ(Walk(result, result.By(u"name"), u"id"), "3 5 1 2");
}

TEST_P(Queries, AreFilteredOnlyWhenAnalysed) {
    // The query holds purchases 10 to 13, with 3, 2, 8 and 3 as the values of "more". The OR
    // matters: bounds joined to its right side alone would let 11 through, since its qty is 1.
    const TextView text = u"SELECT p.id AS n, qty + 1 AS more FROM purchase p WHERE qty = 1 OR price < 5";
    Table result = Db().Select(text);

    Browse byMore = result.By(u"more");
    byMore.Filter({3}, {7});
    EXPECT_EQ(Walk(result, byMore, u"n"), "10 13");
    // With KeepBrowse the count follows the filtered browse, two rows instead of the query's four.
    EXPECT_EQ(result.Count(ReadOption::KeepBrowse), 2);

    // The condition uses the names of the result, not those of the table. Purchase 11 fails with 2
    // * 2 = 4, 10 is excluded by its number, and 12 and 13 pass with 16 and 6.
    const auto condition = Query::Condition(u"more * 2 > {least} AND n <> 10", result.Description(),
                                            {{u"least", Value(5).typed()}});
    // The filter of the other browse does not reach this one: purchase 12, whose "more" is 8, lies
    // outside 3 to 7 and is still met here.
    Browse byNumber = result.By(u"n");
    byNumber.Filter({}, {}, &condition->Analysis());
    EXPECT_EQ(Walk(result, byNumber, u"n"), "12 13");
    byNumber.FilterOff();
    EXPECT_EQ(Walk(result, byNumber, u"n"), "10 11 12 13");

    Table raw = SelectRaw(text);
    // Setting the filter on a raw query passes; the error comes with the first read, even through
    // a Browse obtained by a second call of By.
    raw.By(u"n").Filter({11}, {12});
    EXPECT_EQ(ErrorOf([&] { raw.By(u"n").First(); }).id, Err::FilterOnRawQuery);
}

TEST_P(Queries, GiveATableItsFilter) {
    Table customers = Db().Open(u"customer");
    // AND binds tighter than OR, so this takes customer 3 from Lyon and customer 2 without a birth
    // date. The trailing SQL comment is part of the text and must not disturb the condition.
    const auto condition = Query::Condition(u"[home town] = {town} AND id > 1 OR born = '' -- or unknown",
                                            customers.Description(), {{u"town", Value(u"Lyon").typed()}});

    Browse chosen = customers.Where(condition->Analysis());
    EXPECT_EQ(chosen.item(), u"id");
    EXPECT_EQ(Walk(customers, chosen, u"id"), "2 3");
    EXPECT_EQ(customers.Count(ReadOption::KeepBrowse), 2);

    // The bounds hold for both sides of the OR.
    Browse byName = customers.By(u"name");
    // Abel lies between A and E and O'Brien does not, so customer 2 drops out although the right
    // side of the OR accepts it.
    byName.Filter({u"A"}, {u"E"}, &condition->Analysis());
    EXPECT_EQ(Walk(customers, byName, u"id"), "3");
}

TEST_P(Queries, WriteThePlainRowsOfOneTable) {
    // The rollback at the end of each pass gives the second one the same rows. The inner block
    // closes both tables before it.
    for (ReadOptions options : {ReadOptions(), ReadOptions(ReadOption::KeepBrowse)}) {
        SCOPED_TRACE(options.bits());
        Db().Begin();
        {
            Table result =
                Db().Select(u"SELECT id, name AS who FROM customer c WHERE id > 1 ORDER BY id DESC");
            Browse byWho = result.By(u"who", options);
            // By name the rows are 4, 3, 5 and 2, so this stands on Abel. The walk then has to
            // survive its own writes: Abel is renamed, Carl is deleted, and the next move still
            // reaches customer 2.
            ASSERT_TRUE(byWho.First() && byWho.Next());
            result.Modify({{u"who", u"Abe"}});
            ASSERT_TRUE(byWho.Next());
            result.Delete();
            ASSERT_TRUE(byWho.Next());
            EXPECT_EQ(result[u"id"].AsInteger(), 2);
            // Written under the alias "who", the value lands in the column name, as the read of
            // the table below shows.
            result.Add({{u"id", 9}, {u"who", u"Zoe"}});

            Table table = Db().Open(u"customer");
            EXPECT_EQ(Walk(table, table.By(u"id"), u"name"), "Dora O'Brien Abe 50%\\Ω Zoe");
        }
        Db().Rollback();
    }
}

TEST_P(Queries, WriteTheRowTheyAreOnWithoutItsKey) {
    const struct {
        TextView text;
        bool raw;
    } kCases[] = {
        {u"SELECT qty, price FROM purchase WHERE qty = {two} ORDER BY price DESC", false},
        {u"SELECT qty, price FROM purchase WHERE qty = {two} ORDER BY price DESC", true},
        {u"SELECT qty, price, qty * price AS total FROM purchase WHERE qty = {two} ORDER BY total DESC LIMIT "
         u"2",
         false},
    };
    for (const auto& [text, raw] : kCases) {
        SCOPED_TRACE(ToUtf8(text) + (raw ? ", raw" : ""));
        const host::QueryValues values = {{u"two", Value(2).typed()}};
        Table result = raw ? SelectRaw(text, values) : Db().Select(text, values);
        Browse browse = InOwnOrder(result);
        // Purchases 13 and 10 both have qty 2 and come in that order, by price as well as by
        // total. The second row is therefore 10, and the write must find it although its id is not
        // selected.
        ASSERT_TRUE(browse.First() && browse.Next());
        result.Modify({{u"price", 0.5}});

        EXPECT_EQ(Sql("SELECT id FROM purchase WHERE price = 0.5"), Rows{{"10"}});
        // Puts the price back, as otherwise the next case would find 0.5 on purchase 10 even if
        // its own write had no effect.
        Sql("UPDATE purchase SET price = 1.5 WHERE id = 10");
    }
}

TEST_P(Queries, WriteNothingElse) {
    const Rows customers = Customers();
    const Rows purchases = Purchases();
    // A join, a grouping, DISTINCT and a nested query: their rows are not plain rows of one table,
    // so writes are refused, even where an item is named id.
    for (TextView text :
         {u"SELECT c.id, qty FROM customer c JOIN purchase p ON customer = c.id",
          u"SELECT MIN(id) AS id, qty FROM purchase GROUP BY qty", u"SELECT DISTINCT qty FROM purchase",
          u"SELECT id, qty FROM (SELECT id, qty + 1 AS qty FROM purchase) s"}) {
        for (const bool raw : {false, true}) {
            SCOPED_TRACE(ToUtf8(text) + (raw ? ", raw" : ""));
            Table result = raw ? SelectRaw(text) : Db().Select(text);
            // The result must stand on a row first, so that Modify and Delete are not refused
            // merely for lack of one.
            ASSERT_TRUE(result.By(u"qty").First());
            EXPECT_THROW(result.Modify({{u"qty", 99}}), Error);
            EXPECT_THROW(result.Delete(), Error);
            EXPECT_THROW(result.Add({{u"qty", 99}}), Error);
        }
    }
    EXPECT_EQ(Customers(), customers);
    EXPECT_EQ(Purchases(), purchases);
}

TEST_P(Queries, RunNothingOnBadInput) {
    const Rows before = Customers();
    // The unsupported call must stop the whole statement. Running it with just the part before the
    // OR would delete every customer.
    EXPECT_EQ(ErrorOf([&] { Db().Execute(u"DELETE FROM customer WHERE id > 0 OR MATCH(name, 'x')"); }).id,
              Err::ExpressionNotSupported);
    // Each alias is defined by the other, so neither can be replaced by an expression over
    // columns.
    EXPECT_EQ(ErrorOf([&] { Db().Select(u"SELECT b + 1 AS a, a + 1 AS b FROM customer"); }).id,
              Err::CircularItem);
    EXPECT_THROW(Db().Execute(u"UPDATE customer SET name = nope"), QueryError);
    // A raw text with an unknown column still ends in an error, and its full text names that
    // column.
    EXPECT_THAT(ErrorOf([&] { SelectRaw(u"SELECT nope FROM customer"); }).fullText,
                testing::HasSubstr("nope"));

    Table result = Db().Select(u"SELECT id FROM customer");
    EXPECT_EQ(ErrorOf([&] { result.By(u"name").First(); }).id, Err::UnknownItem);
    EXPECT_EQ(Customers(), before);
}

TEST_P(Queries, AskTheSqlModuleForItsVersionUntilItIsAccepted) {
    const auto query = Db().Analyse(u"DELETE FROM purchase");
    // Neither a missing version nor 40 is accepted. The five rows deleted with 41 at the end also
    // show that the two refused attempts removed nothing.
    for (std::optional<int32_t> version : {std::optional<int32_t>(), std::optional(40)}) {
        query->SetSqlModuleVersion(version);
        EXPECT_EQ(ErrorOf([&] { Db().Execute(*query); }).id, Err::ModuleVersionMismatch);
    }
    query->SetSqlModuleVersion(41);
    EXPECT_EQ(Db().Execute(*query), 5);
}

}  // namespace
}  // namespace zdoldb::test
