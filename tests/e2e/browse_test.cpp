// Browsing, where the model does not reach: other kinds of key, other options, and bad input.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

using host::Match;

// Each test builds table t through Sql and reads it back through the library. A walk is compared
// as one string of ids, so a missing, repeated or misplaced row shows in the text of the failure.
class Browsing : public DatabaseTest {
protected:
    // The rows hold the hard cases on purpose: 'al' twice, age 0 twice and 30 twice, so that ties
    // occur, and a NULL beside both the zeros and the empty name. Many expected strings below
    // depend on these six rows, so a change here changes them too.
    Table OpenPeople() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(9), age INTEGER)");
        Sql("INSERT INTO t VALUES (1, 'cy', 30), (2, 'al', 0), (3, 'bo', NULL), (4, 'al', -5), (5, '', 30), "
            "(6, NULL, 0)");
        return Db().Open(u"t");
    }

    // Ids from 1, and groups of every seventh id, so that a walk passes more rows than a result keeps.
    static constexpr int kLongWalk = 2600;
    // With id % 7 the column grp takes the values 0 to 6, each on 371 or 372 of the 2600 rows, so
    // a walk along it must keep its place inside long runs of equal keys.
    Table OpenLongTable() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, grp INTEGER)");
        Sql("CREATE INDEX t_grp ON t (grp)");
        std::string rows;
        // All rows go into one INSERT. The first gets "(" and each later one ", (", which gives
        // "(1, 1), (2, 2)" and so on.
        for (int id = 1; id <= kLongWalk; ++id)
            rows += (rows.empty() ? "(" : ", (") + std::to_string(id) + ", " + std::to_string(id % 7) + ")";
        Sql("INSERT INTO t VALUES " + rows);
        return Db().Open(u"t");
    }

    // Both ways, in one result and with a seek for each row.
    void ExpectOrder(Table& table, TextView item, const std::string& ids, ReadOptions options = {}) {
        // The string is turned round character by character, which gives the opposite order only
        // while every id has one digit: "3 4 2" becomes "2 4 3", but "10 2" would become "2 01".
        const std::string reversed(ids.rbegin(), ids.rend());
        const Browse browse = table.By(item, options);
        EXPECT_EQ(Forwards(table, browse, u"id"), ids);
        EXPECT_EQ(Backwards(table, browse, u"id"), reversed);
        // Committing runs between the moves, so the browse has to find its place again from the
        // row it stands on. Equal keys are the risk here: a seek by the value alone would skip or
        // repeat their rows.
        EXPECT_EQ(Forwards(table, browse, u"id", Committing(Db())), ids);
        EXPECT_EQ(Backwards(table, browse, u"id", Committing(Db())), reversed);
    }
};
ON_EACH_DATABASE(Browsing);

TEST_P(Browsing, TellsNullFromZeroAndFromTheEmptyText) {
    Table table = OpenPeople();
    // By age: NULL (3), -5 (4), 0 (2 and 6), 30 (1 and 5). Equal ages follow the id. If NULL were
    // taken for 0, row 3 would land among rows 2 and 6.
    ExpectOrder(table, u"age", "3 4 2 6 1 5");
    // By name: NULL (6), the empty text (5), 'al' (2 and 4), 'bo' (3), 'cy' (1).
    ExpectOrder(table, u"name", "6 5 2 4 3 1");
    ExpectOrder(table, u"name", "6 5 2 4 3 1", ReadOption::AnyCursor);
}

TEST_P(Browsing, FollowsDescendingKeys) {
    // Only the table and its rows are wanted from this call. The table is opened again below with
    // a description that declares the descending keys.
    OpenPeople();
    // clang-format off
    Table table = Db().Open(TableBuilder(u"t")
        .Column(u"id", ColumnType::Int32).PrimaryKey()
        .Column(u"name", ColumnType::UnicodeText, 9).DuplicateKey().Descending()
        .Column(u"age", ColumnType::Int32)
        .CompositeKey(u"mixed", {{u"age", SortOrder::Descending}, u"name"})
        .Build());
    // clang-format on
    ExpectOrder(table, u"name", "1 3 4 2 5 6");
    // Age runs down and name runs up within it: 30 has '' (5) and 'cy' (1), 0 has NULL (6) and
    // 'al' (2), then come -5 (4) and NULL (3). A seek thus has to compare the two parts in
    // opposite directions.
    ExpectOrder(table, u"mixed", "5 1 6 2 4 3");

    Browse byName = table.By(u"name");
    // The prefix only chooses where to start. The walk begins at 'bo' and runs on to the end of
    // the key, past the names that begin with b.
    EXPECT_EQ(Walk(table, byName, u"id", byName.Find(u"b", Match::Prefix)), "3 4 2 5 6");
    // Both 'al' rows match. The search stops at the first in key order, which is 4, because a
    // descending key runs its equal names from the higher id to the lower. Going back from there
    // meets 'bo' and 'cy'.
    EXPECT_EQ(Walk(table, byName, u"id", byName.Find(u"a", Match::Prefix), Direction::Previous), "4 3 1");
    Browse mixed = table.By(u"mixed");
    // The key is built from its first part alone, so the prefix match means age 0 with any name.
    // Row 6, whose name is NULL, comes first among those.
    EXPECT_EQ(Walk(table, mixed, u"id", mixed.Find(table.KeyOf(u"mixed", {0}), Match::Prefix)), "6 2 4 3");
}

TEST_P(Browsing, SeeksOnEveryTypeOfColumn) {
    // The values are ones that a careless conversion would change: 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, 0.30000000000000004 needs 17 digits, and the two DATETIME values
    // differ only in their milliseconds. A seek with a changed value would miss its row or meet it
    // again.
    const struct {
        std::string type;
        std::string low;
        std::string high;
    } kCases[] = {
        {"BIGINT", "-9007199254740993", "9007199254740993"},
        {"DOUBLE", "0.1", "0.30000000000000004"},
        {"DECIMAL(20,4)", "1.0001", "1.0002"},
        {"BIT", "0", "1"},
        {"DATE", "'1899-12-29'", "'2024-02-29'"},
        {"DATETIME(3)", "'2024-02-29 10:00:00.001'", "'2024-02-29 10:00:00.250'"},
        {"TIME", "'09:00:00'", "'23:59:59'"},
        {"VARBINARY(4)", "X'0001'", "X'00FF'"},
    };
    for (const auto& [type, low, high] : kCases) {
        // A condition on a time needs a function that SQLite lacks.
        if (type == "TIME" && Database().isSqlite()) continue;
        SCOPED_TRACE(type);
        // Every case uses the name t, so the table of the case before has to go first.
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v " + type + ")");
        // Each value is stored twice, and the high one first, so neither the order of insertion
        // nor the value alone gives the right walk. NULL, low, low, high, high makes 3 2 5 1 4.
        Sql("INSERT INTO t VALUES (1, " + high + "), (2, " + low + "), (3, NULL), (4, " + high + "), (5, " +
            low + ")");
        Table table = Db().Open(u"t");
        ExpectOrder(table, u"v", "3 2 5 1 4");
    }
}

TEST_P(Browsing, SearchesADateByItsStart) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, born DATE)");
    Sql("INSERT INTO t VALUES (1, '2023-12-31'), (2, '2024-01-01'), (3, '2024-12-31'), (4, '2025-01-01')");
    Table table = Db().Open(u"t");
    Browse byBirth = table.By(u"born");
    // The year alone is enough to match: the first date in 2024 is row 2. The walk then goes on
    // into 2025, as a prefix does not bound it.
    EXPECT_EQ(Walk(table, byBirth, u"id", byBirth.Find(u"2024", Match::Prefix)), "2 3 4");
    // FindLast takes the other end of the matches, row 3 on the last day of 2024, and the walk
    // back passes into 2023.
    EXPECT_EQ(Walk(table, byBirth, u"id", byBirth.FindLast(u"2024", Match::Prefix), Direction::Previous),
              "3 2 1");
}

TEST_P(Browsing, SeeksInAWideTableWithoutAKey) {
    // Sixty columns of equal zeros stand before id, and nothing is declared unique, so only the
    // last column can tell one row from another.
    constexpr int kColumns = 60;
    std::string columns, zeros;
    for (int i = 0; i < kColumns; ++i) {
        columns += "c" + std::to_string(i) + " INTEGER, ";
        zeros += "0, ";
    }
    Sql("CREATE TABLE t (" + columns + "id INTEGER)");
    // The two rows with id 2 are equal in every column. Both must still be met, also when each
    // move seeks afresh, so equal rows may not collapse into one.
    Sql("INSERT INTO t VALUES (" + zeros + "3), (" + zeros + "1), (" + zeros + "2), (" + zeros + "2)");
    Table table = Db().Open(u"t");
    ExpectOrder(table, u"c0", "1 2 2 3");
}

TEST_P(Browsing, StartsFromTheRecordWhenItWasNeverRead) {
    Table table = OpenPeople();
    // Nothing has been read yet, so there is no row to go back from, and Previous lands on the
    // last one.
    ASSERT_TRUE(table.By(u"id").Previous());
    EXPECT_EQ(table[u"id"].AsInteger(), 6);

    // The row is found along id, and byName has no place of its own yet. Its first move therefore
    // starts from the record in the table: after 'al' with id 4 the name order continues with 3
    // and 1.
    ASSERT_TRUE(table.By(u"id").Find(4));
    Browse byName = table.By(u"name");
    EXPECT_EQ(Walk(table, byName, u"id", byName.Next()), "3 1");
}

TEST_P(Browsing, AMoveThatReachesNoRowChangesNothing) {
    Table table = OpenPeople();
    for (const ReadOptions options : {ReadOptions(), ReadOption::AnyCursor | ReadOption::ForwardOnly}) {
        Browse byId = table.By(u"id", options);
        // The count includes the row that First reaches, so this lands on the third row, id 3.
        ASSERT_TRUE(byId.Move(Direction::First, 3));
        // The edit is left unsaved. It shows whether a failed move reads a row into the record,
        // since that would overwrite it.
        table.Set(u"name", u"edited");
        // Neither side of row 3 has nine rows. The move must fail as a whole rather than stop at
        // the last row it could reach.
        EXPECT_FALSE(byId.Move(Direction::Next, 9));
        EXPECT_FALSE(byId.Move(Direction::Previous, 9));
        EXPECT_EQ(RecordOf(table), (Row{"3", "edited", "NULL"}));
        // The place is still row 3, so the next row is 4. When this walk runs out it stays on row
        // 6, which is why the walk back below begins with 5.
        EXPECT_EQ(Walk(table, byId, u"id", byId.Next()), "4 5 6");
        EXPECT_EQ(Walk(table, byId, u"id", byId.Previous(), Direction::Previous), "5 4 3 2 1");
    }
}

TEST_P(Browsing, StandsAtTheValueOfASearchThatReachesNoRow) {
    Table table = OpenPeople();
    Browse byName = table.By(u"name");
    // The operands run in turn, and each must be false for the next to be called. 'zz' sorts after
    // every name, so there is no match, no row in range and nothing further on.
    EXPECT_FALSE(byName.Find(u"zz") || byName.InRange() || byName.Next());
    // The failed search still left a place, at 'zz' itself, and the row before that is 'cy'.
    ASSERT_TRUE(byName.Previous());
    EXPECT_EQ(table[u"name"].ToString(), "cy");
}

TEST_P(Browsing, ASearchHoldsUntilItIsEnded) {
    Table table = OpenPeople();
    Browse staying = table.By(u"name", ReadOption::StayOnKey);
    // StayOnKey ends the walk when the key changes, so it stops after the two 'al' rows instead of
    // going on to 'bo'.
    EXPECT_EQ(Walk(table, staying, u"id", staying.Find(u"al")), "2 4");
    EXPECT_EQ(Walk(table, staying, u"id", staying.Find(u"al"), Direction::Next, Committing(Db())), "2 4");
    // The move that ended the walk reached no row, so the record is still the last 'al'.
    EXPECT_EQ(table[u"id"].AsInteger(), 4);
    EXPECT_FALSE(staying.Find(u"am") || staying.InRange());

    ASSERT_TRUE(staying.Find(u"al"));
    staying.EndSearch();
    // Passing true begins the walk at the row already read, without another move. With the search
    // ended it runs past 'al' to the end of the key.
    EXPECT_EQ(Walk(table, staying, u"id", true), "2 4 3 1");
}

TEST_P(Browsing, ABrowseWithoutAnItemMeetsEveryRowOnce) {
    Table table = OpenPeople();
    // Each row is changed and committed before the next move. An order that depended on the
    // changed values, or a place lost at the commit, would bring a row back or leave one out.
    const auto touch = [&] {
        table.Modify({{u"age", 1}});
        Committing(Db())();
    };
    EXPECT_EQ(Forwards(table, table.By(u""), u"id", touch), "1 2 3 4 5 6");
    // The walk could list the right ids and still have written to the wrong row. Six changed rows
    // show that each write hit its own.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM t WHERE age = 1"), (Rows{{"6"}}));
}

TEST_P(Browsing, FiltersByAConditionOfTheRuntime) {
    Table table = OpenPeople();
    // With n = 3 the condition takes rows 1 and 5 by their age and row 3 by its id.
    const auto condition =
        host::Query::Condition(u"age = 30 OR id = {n}", table.Description(), {{u"n", Value(3).typed()}});
    Browse chosen = table.Where(condition->Analysis());
    EXPECT_EQ(chosen.item(), u"id");
    EXPECT_EQ(Forwards(table, chosen, u"id", Committing(Db())), "1 3 5");
    EXPECT_EQ(table.Count(ReadOption::KeepBrowse), 3);
    // CarryFilter takes the condition over to a browse in another order: '' (5), 'bo' (3), 'cy'
    // (1).
    EXPECT_EQ(Forwards(table, table.By(u"name", ReadOption::CarryFilter), u"id"), "5 3 1");

    // A count that is not asked for the stored records counts none.
    int64_t count = -1;
    // The variable starts at -1, so a 0 afterwards shows that the call did write an answer.
    table.Call(&ITable::bCountRecords, &count, 0u, 0u);
    EXPECT_EQ(count, 0);
}

// A NULL after the first part of a key sorts where the database sorts NULL, also against a bound.
TEST_P(Browsing, FiltersACompositeKeyAsItsOrderRuns) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER, b INTEGER)");
    Sql("INSERT INTO t VALUES (1, 1, 2), (2, 2, NULL), (3, 3, NULL), (4, 3, 4), (5, 3, 5), (6, 1, NULL), "
        "(7, NULL, 1)");
    // clang-format off
    Table table = Db().Open(TableBuilder(u"t")
        .Column(u"id", ColumnType::Int32).PrimaryKey()
        .Column(u"a", ColumnType::Int32)
        .Column(u"b", ColumnType::Int32)
        .CompositeKey(u"pair", {u"a", u"b"})
        .Build());
    // clang-format on
    Browse pair = table.By(u"pair");
    // The bounds apply to the pair as a whole, not to each column. (1, NULL) sorts before (1, 2)
    // and is out, (3, NULL) sorts before (3, 4) and is in, and (2, NULL) lies between the bounds
    // by its first part alone.
    pair.Filter({table.KeyOf(u"pair", {1, 2})}, {table.KeyOf(u"pair", {3, 4})});
    EXPECT_EQ(Forwards(table, pair, u"id"), "1 2 3 4");
    EXPECT_EQ(Backwards(table, pair, u"id", Committing(Db())), "4 3 2 1");
    EXPECT_EQ(table.Count(ReadOption::KeepBrowse), 4);
}

// SQLite's ordinary text type is a memo to the library, and MariaDB indexes the start of one.
TEST_P(Browsing, FollowsAnIndexOnAMemo) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, note TEXT)");
    Sql(Database().isSqlite() ? "CREATE INDEX t_note ON t (note)" : "CREATE INDEX t_note ON t (note(20))");
    Sql("INSERT INTO t VALUES (1, 'b'), (2, 'a'), (3, 'c'), (4, NULL), (5, 'a')");
    Table table = Db().Open(u"t");
    const Browse byNote = table.By(u"note");
    EXPECT_EQ(Forwards(table, byNote, u"id"), "4 2 5 1 3");
    EXPECT_EQ(Backwards(table, byNote, u"id", Committing(Db())), "3 1 5 2 4");
    Browse search = table.By(u"note");
    EXPECT_EQ(Walk(table, search, u"id", search.Find(u"b")), "1 3");
}

// A long walk keeps only the last rows of its result: a move back beyond them, a position saved among
// them and a count still find every row.
TEST_P(Browsing, GoesBackAlongALongWalk) {
    constexpr int kRows = kLongWalk;
    Table table = OpenLongTable();

    for (const TextView item : {TextView(u"id"), TextView(u"grp")}) {
        SCOPED_TRACE(ToUtf8(item));
        Browse browse = table.By(item);
        // First and nine more rows make this the tenth, which is why the count below starts at 10.
        ASSERT_TRUE(browse.First() && browse.Move(Direction::Next, 9));
        const host::Position early = browse.Save();
        const int64_t tenth = table[u"id"].AsInteger();
        int met = 10;
        while (browse.Next()) ++met;
        EXPECT_EQ(met, kRows);
        // Last counts as a row too, so a complete walk back takes one from met for each of the
        // 2600 rows and ends at exactly 0.
        for (bool more = browse.Last(); more; more = browse.Previous()) --met;
        EXPECT_EQ(met, 0);
        // The whole way back in one move: 2599 rows before the last is the first, and nothing
        // precedes it.
        ASSERT_TRUE(browse.Last() && browse.Move(Direction::Previous, kRows - 1));
        EXPECT_FALSE(browse.Previous());
        ASSERT_TRUE(browse.First() && browse.Move(Direction::Next, 2000));
        const int64_t atTwoThousand = table[u"id"].AsInteger();
        // From row 2001 back to row 11 and forward again. The jump is longer than a short step
        // through kept rows, and it must come out on the same id.
        ASSERT_TRUE(browse.Move(Direction::Previous, 1990));
        ASSERT_TRUE(browse.Move(Direction::Next, 1990));
        EXPECT_EQ(table[u"id"].AsInteger(), atTwoThousand);
        browse.Restore(early);
        EXPECT_EQ(table[u"id"].AsInteger(), tenth);
        // Row 10 of 2600 stands at about 3.85 thousandths, which is expected as 4. A position
        // reckoned from the kept rows alone would differ.
        EXPECT_EQ(browse.PerMille(), 4);
    }
}

// Rows written far along a walk, and back where the walk has let the rows go, are the ones it stands on.
TEST_P(Browsing, WritesTheRowsOfALongWalk) {
    Table table = OpenLongTable();
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    // First and 2000 moves end on id 2001. The ids run from 1 without gaps, so 1990 rows back is
    // id 11 and the next is id 12.
    for (int id = 1; id <= 2000; ++id) ASSERT_TRUE(byId.Next());
    table.Modify({{u"grp", 100}});
    ASSERT_TRUE(byId.Move(Direction::Previous, 1990));
    table.Modify({{u"grp", 101}});
    ASSERT_TRUE(byId.Next());
    table.Modify({{u"grp", 102}});

    Browse byGroup = table.By(u"grp");
    // The other groups end at 6, so the three new values sort last, in the order 100, 101, 102.
    // Their ids show which rows the writes really changed.
    EXPECT_EQ(Walk(table, byGroup, u"id", byGroup.Find(100)), "2001 11 12");
}

TEST_P(Browsing, APositionCanBringItsFilterBack) {
    Table table = OpenPeople();
    Browse byId = table.By(u"id");
    byId.Filter({2}, {4});
    ASSERT_TRUE(byId.First());
    const host::Position position = byId.Save();

    byId.Filter({5}, {});
    // Row 2 lies outside the filter from 5 that is now set, so the position has to bring its own
    // bounds along. Keep::No gives the position up, and a second Restore is therefore refused.
    byId.Restore(position, host::Keep::No, RestoreOption::WithFilter);
    EXPECT_EQ(Walk(table, byId, u"id", true), "2 3 4");
    EXPECT_EQ(ErrorOf([&] { byId.Restore(position); }).id, Err::UnknownPosition);
}

TEST_P(Browsing, EachContextHasItsOwnRecordAndPlace) {
    Table first = OpenPeople();
    Table second = Db().Open(u"t");
    ASSERT_TRUE(first.By(u"id").First() && second.By(u"id").Last());
    // Deleting the last row through one context must neither move the other nor change its record,
    // though its next walk no longer meets row 6.
    second.Delete();
    EXPECT_EQ(first[u"id"].AsInteger(), 1);
    EXPECT_EQ(Forwards(first, first.By(u"id"), u"id"), "1 2 3 4 5");

    const host::Position position = first.By(u"id").Save();
    // A position belongs to the context that saved it, even when both have the same table open.
    EXPECT_EQ(ErrorOf([&] { second.By(u"id").Restore(position); }).id, Err::UnknownPosition);
}

TEST_P(Browsing, RefusesBadInput) {
    Table table = OpenPeople();
    Browse byId = table.By(u"id");
    EXPECT_EQ(ErrorOf([&] { byId.InRange(); }).id, Err::UnknownBrowse);
    EXPECT_EQ(ErrorOf([&] { byId.PerMille(); }).id, Err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { table.SaveRecord(); }).id, Err::NoCurrentRecord);
    table.Call(&ITable::bGoToPerMille, u"id", 500, host::kUnused, 0);

    // Making a browse by an unknown name raises nothing. The error comes with each use, whether a
    // move, a search or a filter.
    Browse unknown = table.By(u"nothing");
    EXPECT_EQ(ErrorOf([&] { unknown.First(); }).id, Err::UnknownItem);
    EXPECT_EQ(ErrorOf([&] { unknown.Next(); }).id, Err::UnknownItem);
    EXPECT_EQ(ErrorOf([&] { unknown.Find(1); }).id, Err::UnknownItem);
    EXPECT_EQ(ErrorOf([&] { unknown.Filter({1}, {}); }).id, Err::UnknownItem);
    EXPECT_EQ(ErrorOf([&] { table.Call(&ITable::bSetItemText, 0, u"file"); }).id, Err::UnknownItem);

    // A value that makes no condition must not search the whole table.
    ErrorOf([&] { byId.Find(u"no number"); });

    ASSERT_TRUE(byId.First());
    // This position is of the table's record and not of a browse, so a browse refuses it even
    // though it is still held.
    const host::Position ofFile = table.SaveRecord();
    EXPECT_EQ(ErrorOf([&] { byId.Restore(ofFile); }).id, Err::UnknownPosition);
    EXPECT_EQ(ErrorOf([&] { table.SameRecord(ofFile, host::Position{0}); }).id, Err::UnknownPosition);
    table.Free(ofFile);
    EXPECT_EQ(ErrorOf([&] { table.Call(&ITable::bDeleteRecord, 5, LockMode::None); }).id,
              Err::RecordNumberNotSupported);

    table.Call(&ITable::bEmptyTable);
    // Emptying the table closes it for this context, while the table itself stays in the database
    // without rows, as the query below shows.
    EXPECT_EQ(ErrorOf([&] { byId.First(); }).id, Err::TableNotOpen);
    EXPECT_EQ(Sql("SELECT * FROM t"), Rows());
}

// The fixture's own Walk hides the function of that name from walks.h. It is needed because a
// failed move here is part of the expected result and must not end the walk.
class UnreadableRows : public DatabaseTest {
protected:
    // The ids met, with "!" for a move that failed, and the last error. Stops at the end.
    std::string Walk(Table& table, Browse browse, Direction start, const std::function<void()>& between) {
        const Direction move = start == Direction::First ? Direction::Next : Direction::Previous;
        // A failed move does not end the loop, so a browse stuck on the bad row would go round for
        // ever. Three rows need four moves, and eight leave room to show the repeats.
        constexpr int kMostMoves = 8;
        std::string met;
        for (int moves = 0; moves < kMostMoves; ++moves) {
            try {
                if (!browse.Read(moves == 0 ? start : move)) break;
                met += (met.empty() ? "" : " ") + table[u"id"].ToString();
            } catch (const Error& error) {
                met += met.empty() ? "!" : " !";
                m_error = error;
            }
            // This runs after a failed move as well, so with Committing the browse must also find
            // its way on from the row that it could not read.
            between();
        }
        return met;
    }

    // What each of `moves` met: F first, L last, N next, P previous. A move that reaches no row is "-",
    // and one that fails is "!" with an error that names the item and the row's key.
    std::string Steps(Table& table, Browse browse, std::string_view moves,
                      const std::function<void()>& between) {
        std::string met;
        for (const char move : moves) {
            // Any letter but F, L and N counts as P.
            const Direction direction = move == 'F'   ? Direction::First
                                        : move == 'L' ? Direction::Last
                                        : move == 'N' ? Direction::Next
                                                      : Direction::Previous;
            // Unlike Walk, a move that reaches no row is recorded and the next one is still made,
            // so a string can run off the end and turn back.
            met += met.empty() ? "" : " ";
            try {
                met += browse.Read(direction) ? table[u"id"].ToString() : "-";
            } catch (const Error& error) {
                met += "!";
                EXPECT_EQ(error.id, Err::ConversionFailed);
                EXPECT_EQ(error.item, "v");
                EXPECT_THAT(error.fullText, testing::HasSubstr("key id = 2."));
            }
            between();
        }
        return met;
    }

    // The same moves over the rows in the database's order, which a move that reaches none leaves alone.
    static std::string Expected(const std::vector<std::string>& order, std::string_view moves) {
        // The size becomes a signed number because the places are compared with -1, which stands
        // for no row yet. N and P reach nothing from there.
        const auto last = static_cast<int>(order.size()) - 1;
        std::string met;
        int place = -1;
        for (const char move : moves) {
            const int next = move == 'F' ? 0 : move == 'L' ? last : move == 'N' ? place + 1 : place - 1;
            const bool reached = next >= 0 && next <= last && (place >= 0 || move == 'F' || move == 'L');
            // A row marked "!" counts as a place like any other. For the order ! 1 3 4, the moves
            // FNNPN give "! 1 3 1 3", and LPPPP gives "4 3 1 ! -".
            if (reached) place = next;
            met +=
                (met.empty() ? "" : " ") + (reached ? order[static_cast<size_t>(place)] : std::string("-"));
        }
        return met;
    }

    Error m_error{nullptr};
};
INSTANTIATE_TEST_SUITE_P(, UnreadableRows,
                         testing::Values(Route::Sqlite, Route::MySqlProvider, Route::PostgreSql),
                         testing::PrintToStringParamName());

// The move onto a row that the record cannot hold fails, and the next one goes past it.
TEST_P(UnreadableRows, AWalkGoesPastARowThatTheRecordCannotHold) {
    struct Case {
        std::string type;
        std::string value;
        bool onSqliteOnly;
    };
    // DECIMAL(38,10) leaves 28 digits before the point and 1e28 has 29. SQLite does not enforce
    // the declared precision and stores it, so that case runs there alone.
    const Case cases[] = {
        {Database().isPostgreSql() ? "TIMESTAMP" : "DATETIME", "'0050-06-01 10:00:00'", false},
        {"DECIMAL(38,10)", "1e28", true},
    };
    for (const Case& test : cases) {
        if (test.onSqliteOnly && !Database().isSqlite()) continue;
        SCOPED_TRACE(test.type);
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, v " + test.type + ")");
        Sql("INSERT INTO t VALUES (1, 0, NULL), (2, 0, " + test.value + "), (3, 0, NULL)");
        Table table = Db().Open(u"t");
        const Browse byId = table.By(u"id");
        for (const std::function<void()>& between : {std::function<void()>([] {}), Committing(Db())}) {
            EXPECT_EQ(Walk(table, byId, Direction::First, between), "1 ! 3");
            EXPECT_EQ(Walk(table, byId, Direction::Last, between), "3 ! 1");
        }
        const Browse once = table.By(u"id", ReadOption::AnyCursor | ReadOption::ForwardOnly);
        EXPECT_EQ(Walk(table, once, Direction::First, [] {}), "1 ! 3");
        EXPECT_EQ(m_error.id, Err::ConversionFailed);
        EXPECT_EQ(m_error.item, "v");
        EXPECT_THAT(m_error.fullText, testing::HasSubstr("key id = 2."));

        // The record stays that of the row before, and so does a write.
        Browse byIdAgain = table.By(u"id");
        ASSERT_TRUE(byIdAgain.First());
        // The error is expected and caught here, so that the record can be looked at after the
        // failed move onto row 2.
        ErrorOf([&] { byIdAgain.Next(); });
        EXPECT_EQ(RecordOf(table, {u"id", u"n", u"v"}), (Row{"1", "0", "NULL"}));
        // The write goes to row 1, whose record is still held. Had the browse's place been used
        // instead, row 2 would have got the 9.
        table.Modify({{u"n", 9}});
        EXPECT_EQ(Sql("SELECT id, n FROM t ORDER BY id"), (Rows{{"1", "9"}, {"2", "0"}, {"3", "0"}}));
    }
}

// Along the item that cannot be read, the browse seeks from the value as the database gives it: each move
// onto the row fails, and the next goes on past it, however the walk turns.
TEST_P(UnreadableRows, AWalkAlongTheUnreadableItemGoesPastIt) {
    struct Case {
        std::string type;
        std::string value;
        std::string before;
        std::string after;
        bool onSqliteOnly;
    };
    const Case cases[] = {
        {Database().isPostgreSql() ? "TIMESTAMP" : "DATETIME", "'0050-06-01 10:00:00'",
         "'1990-01-01 00:00:00'", "'2000-01-01 00:00:00'", false},
        {"DECIMAL(38,10)", "1e28", "-5", "7", true},
    };
    // Where NULL sorts depends on the database: PostgreSQL puts it after the values in an
    // ascending order, the other two before them.
    const bool nullsFirst = !Database().isPostgreSql();
    for (const Case& test : cases) {
        if (test.onSqliteOnly && !Database().isSqlite()) continue;
        SCOPED_TRACE(test.type);
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v " + test.type + ")");
        Sql("CREATE INDEX t_v ON t (v)");
        Sql("INSERT INTO t VALUES (1, " + test.before + "), (2, " + test.value + "), (3, " + test.after +
            "), (4, NULL)");
        // The decimal is the greatest value, the date the least.
        std::vector<std::string> order = test.value == "1e28" ? std::vector<std::string>{"1", "3", "!"}
                                                              : std::vector<std::string>{"!", "1", "3"};
        // Row 4 holds the NULL. The decimal on SQLite thus gives 4 1 3 !, and the date gives ! 1 3
        // 4 on PostgreSQL and 4 ! 1 3 elsewhere.
        order.insert(nullsFirst ? order.begin() : order.end(), "4");
        Table table = Db().Open(u"t");
        const Browse byValue = table.By(u"v");
        // The strings run off both ends, and turn back from an end and in the middle. For the
        // order 4 ! 1 3, FNNPNNPPP gives "4 ! 1 ! 1 3 1 ! 4", so the bad row is entered from both
        // sides.
        for (const std::string_view moves :
             {"FNNNN", "LPPPP", "FNNNPPPP", "LPPPNNNN", "FNNPNNPPP", "LPPNPPNN"}) {
            SCOPED_TRACE(moves);
            const std::string expected = Expected(order, moves);
            EXPECT_EQ(Steps(table, byValue, moves, [] {}), expected);
            EXPECT_EQ(Steps(table, byValue, moves, Committing(Db())), expected);
        }
        const Browse once = table.By(u"v", ReadOption::AnyCursor | ReadOption::ForwardOnly);
        EXPECT_EQ(Steps(table, once, "FNNNN", [] {}), Expected(order, "FNNNN"));
    }
}

// Without a unique key, the other columns tell the row from the rest: the walk goes past it all the same.
TEST_P(UnreadableRows, AWalkAlongTheUnreadableItemOfATableWithoutAKeyGoesPastIt) {
    // Here id is an ordinary column. Steps still expects the error to name it with its value, so
    // the row must be described without a declared key.
    Sql(std::string("CREATE TABLE t (id INTEGER, v ") +
        (Database().isPostgreSql() ? "TIMESTAMP" : "DATETIME") + ")");
    Sql("CREATE INDEX t_v ON t (v)");
    Sql("INSERT INTO t VALUES (1, '1990-01-01 00:00:00'), (2, '0050-06-01 10:00:00'), (3, '2000-01-01 "
        "00:00:00'), (4, NULL)");
    const std::vector<std::string> order = Database().isPostgreSql()
                                               ? std::vector<std::string>{"!", "1", "3", "4"}
                                               : std::vector<std::string>{"4", "!", "1", "3"};
    Table table = Db().Open(u"t");
    const Browse byValue = table.By(u"v");
    for (const std::string_view moves : {"FNNNN", "LPPPP", "FNNNPPPP", "LPPPNNNN", "FNNPNNPPP", "LPPNPPNN"}) {
        SCOPED_TRACE(moves);
        const std::string expected = Expected(order, moves);
        EXPECT_EQ(Steps(table, byValue, moves, [] {}), expected);
        EXPECT_EQ(Steps(table, byValue, moves, Committing(Db())), expected);
    }
}

// A first read that fails leaves no place of an earlier walk behind: the next move starts from the row.
TEST_P(UnreadableRows, AFailedFirstReadTakesNoPlaceFromTheRecord) {
    Sql(std::string("CREATE TABLE t (id INTEGER PRIMARY KEY, v ") +
        (Database().isPostgreSql() ? "TIMESTAMP" : "DATETIME") + ")");
    Sql("CREATE INDEX t_v ON t (v)");
    Sql("INSERT INTO t VALUES (1, '1990-01-01 00:00:00'), (2, '0050-06-01 10:00:00'), (3, '2000-01-01 "
        "00:00:00')");
    Table table = Db().Open(u"t");
    const Browse byId = table.By(u"id");
    // This walk leaves the record on row 1, the last that could be read, which sets up the check
    // below.
    EXPECT_EQ(Steps(table, byId, "LPPP", [] {}), "3 ! 1 -");
    // First fails on row 2, the earliest date. The next move must go on from that row and meet 1.
    // Starting from the record, which still holds row 1, it would skip to 3.
    EXPECT_EQ(Steps(table, table.By(u"v"), "FNNN", [] {}), "! 1 3 -");
}

// A date of the first thousand years is read, sought again, searched for and filtered on whole.
TEST_P(UnreadableRows, AnEarlyDateIsSentWhole) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, v DATE)");
    Sql("CREATE INDEX t_v ON t (v)");
    Sql("INSERT INTO t VALUES (1, '0001-01-01'), (2, '0050-06-01'), (3, '0999-12-31'), (4, '1000-01-01'), "
        "(5, '2000-02-29'), (6, NULL)");
    Table table = Db().Open(u"t");
    const Browse byDay = table.By(u"v");
    // The years are chosen around the point where four digits come by themselves: 0999-12-31 must
    // sort before 1000-01-01, and a year that lost its leading zeros would no longer match.
    const std::string order = Database().isPostgreSql() ? "1 2 3 4 5 6" : "6 1 2 3 4 5";
    EXPECT_EQ(Forwards(table, byDay, u"id", Committing(Db())), order);
    EXPECT_EQ(Backwards(table, byDay, u"id", Committing(Db())), Reversed(order));

    const struct {
        TextView digits;
        std::string id;
    } kDays[] = {{u"00010101", "1"}, {u"00500601", "2"}, {u"09991231", "3"}, {u"10000101", "4"}};
    host::SqlConnection sql = Library().ConnectSql(Parameters());
    for (const auto& [digits, id] : kDays) {
        SCOPED_TRACE(id);
        const Value day = CNatTypedValue::FromText(digits, TypeCode::WideDateText);
        Browse search = table.By(u"v");
        ASSERT_TRUE(search.Find(day));
        EXPECT_EQ(table[u"id"].ToString(), id);
        // The item's text is the eight digits of the date, so a year that came back shortened or
        // moved to another century would show.
        EXPECT_EQ(table[u"v"].ToString(), ToUtf8(digits));
        // The same day as both bounds leaves exactly the row of that day.
        search.Filter({day}, {day});
        EXPECT_EQ(Forwards(table, search, u"id"), id);
        search.FilterOff();

        // As a literal in a query's text, and as a parameter of a statement.
        Table literal = Db().Select(u"SELECT id FROM t WHERE v = {day}", {{u"day", day.typed()}});
        EXPECT_EQ(Forwards(literal, literal.By(u"", ReadOption::QueryOrder), u"id"), id);
        host::SqlResult parameter = sql.Execute(u"SELECT id FROM t WHERE v = ?", {day});
        ASSERT_TRUE(parameter.Next());
        EXPECT_EQ(parameter.Text(1).ToString(), id);
    }

    // And as the value of a write.
    ASSERT_TRUE(table.By(u"id").Find(5));
    // Row 5 moves from the year 2000 to the day after row 2's, so it is now expected between rows
    // 2 and 3.
    table.Modify({{u"v", CNatTypedValue::FromText(u"00500602", TypeCode::WideDateText)}});
    EXPECT_EQ(Forwards(table, byDay, u"id", Committing(Db())),
              Database().isPostgreSql() ? "1 2 5 3 4 6" : "6 1 2 5 3 4");
}

}  // namespace
}  // namespace zdoldb::test
