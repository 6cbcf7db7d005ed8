// Writing, where the model does not reach: generated values, memos, refusals, and rows that others change.
#include "tests/e2e/walks.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

class Writing : public DatabaseTest {
protected:
    // Row 2 holds NULL in both memos, and `n` is 0 in all three rows, so that a changed `n` tells
    // which row was written. The table comes back with no record read: a test has to move a browse
    // before it can modify a stored row.
    Table OpenNotes() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, note TEXT, data BLOB)");
        Sql("INSERT INTO t VALUES (1, 0, 'one', X'01'), (2, 0, NULL, NULL), (3, 0, 'six', X'06')");
        return Db().Open(u"t");
    }
};
ON_EACH_DATABASE(Writing);

TEST_P(Writing, TheRecordReceivesItsIdentifierAndDefaults) {
    Sql("CREATE TABLE t (id " + Database().AutomaticKey() + ", n INTEGER, city VARCHAR(9) DEFAULT 'Lyon')");
    Table table = Db().Open(u"t");
    table.Add({{u"n", 1}});
    // The call gave `n` alone; the identifier 1 and the city came back from the database into the
    // record.
    EXPECT_EQ(RecordOf(table), (Row{"1", "1", "Lyon"}));
    table.Add({{u"n", 2}});
    // No browse has moved, so this goes to the row just added: id 2 gets `n` = 3.
    table.Modify({{u"n", 3}});
    // `n` is not given here and is still 3 in the record from the Modify before, which is why row
    // 40 is expected to hold 3.
    table.Add({{u"id", 40}}, WriteOption::FixIdentifier);
    EXPECT_EQ(Sql("SELECT id, n FROM t ORDER BY id"), (Rows{{"1", "1"}, {"2", "3"}, {"40", "3"}}));
}

TEST_P(Writing, ComputesAnIdentifierThatTheDatabaseDoesNotGive) {
    Sql("CREATE TABLE t (id INT NOT NULL, n INTEGER)");
    // The column in the database has no generator and refuses NULL, while the definition built
    // here calls it AutoId32. The identifier therefore has to be worked out before the insert: 1
    // and 2 for the first two records.
    Table table = Db().Open(
        TableBuilder(u"t").Column(u"id", ColumnType::AutoId32).Column(u"n", ColumnType::Int32).Build());
    table.Add({{u"n", 7}});
    table.Add({{u"n", 8}});
    table.Add({{u"id", 50}}, WriteOption::ForceIdentifier);
    // The forced 50 is now the highest identifier, so the computed one is 51 and not 3.
    table.Add({}, WriteOption::ComputeIdentifier);
    EXPECT_EQ(Sql("SELECT id FROM t ORDER BY id"), (Rows{{"1"}, {"2"}, {"50"}, {"51"}}));
}

TEST_P(Writing, GeneratesUuidsUnlessTheyAreFixed) {
    Table table = Db().Create(TableBuilder(u"t")
                                  .Column(u"small", ColumnType::AutoUuid)
                                  .Column(u"big", ColumnType::AutoUuid256)
                                  .Build());
    table.Add();
    table.Add();
    // With the identifier fixed, the third record goes in with the two values that the second left
    // in the record. Three rows thus hold two distinct values in either column.
    table.Add({}, WriteOption::FixIdentifier);
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(DISTINCT small), COUNT(DISTINCT big) FROM t"),
              (Rows{{"3", "2", "2"}}));
}

TEST_P(Writing, NamesWhatIsWrongWithARefusedRecord) {
    Sql("CREATE TABLE t (id " + Database().AutomaticKey() +
        ", code INTEGER UNIQUE, name VARCHAR(9) NOT NULL, n INTEGER CHECK (n > 0), a INTEGER, b INTEGER, "
        "UNIQUE (a, b))");
    Sql("INSERT INTO t VALUES (1, 10, 'a', 1, 1, 1), (2, 20, 'b', 1, 1, 2), (3, 30, 'c', 1, 1, 3)");
    const Rows before = Sql("SELECT * FROM t");
    Table table = Db().Open(u"t");

    // An empty `item` means that the name in the error is not compared. That is so for the check
    // on `n` and for the key over `a` and `b`, which is no single column.
    const struct {
        host::Field change;
        ErrorCode code;
        std::string item;
    } kCases[] = {
        {{u"code", 30}, ErrorCode::DuplicateKey, "code"},
        {{u"name", nullptr}, ErrorCode::MandatoryValueMissing, "name"},
        {{u"n", -1}, ErrorCode::ConstraintViolated, ""},
        {{u"b", 3}, ErrorCode::DuplicateKey, ""},
    };
    for (const auto& [change, code, item] : kCases) {
        // Both writes have the same signature, so one loop serves them. A call through a member
        // pointer knows no default arguments, hence the two empty braces below.
        for (const auto write : {&Table::Modify, &Table::Add}) {
            SCOPED_TRACE(ToUtf8(change.item));
            Browse byId = table.By(u"id");
            ASSERT_TRUE(byId.First());
            // The 99s keep `code` and the pair (a, b) clear of the stored rows, so that the change
            // under test is the one thing to refuse. It stands last and so replaces a 99 for the
            // same item: with {b, 3} the record has a = 1, b = 3, which row 3 already holds.
            table.Set({{u"code", 99}, {u"b", 99}, change});
            const Row record = RecordOf(table);

            const Error error = ErrorOf([&] { (table.*write)({}, {}); });
            EXPECT_EQ(error.code, code) << error.fullText;
            EXPECT_TRUE(item.empty() || error.item == item) << error.item;
            // A refusal leaves the edited values in the record, and the browse at row 1: its next
            // moves meet 2 and 3.
            EXPECT_EQ(RecordOf(table), record);
            EXPECT_EQ(Walk(table, byId, u"id", byId.Next()), "2 3");
        }
    }
    EXPECT_EQ(Sql("SELECT * FROM t"), before);
}

TEST_P(Writing, ARefusedDeleteLeavesTheRecordStored) {
    Table table = OpenNotes();
    // SQLite gets a trigger that aborts the delete. Elsewhere a child table is created together
    // with a row that refers to id 1, so that the foreign key holds the parent back.
    Sql(Database().isSqlite()
            ? "CREATE TRIGGER guard BEFORE DELETE ON t BEGIN SELECT RAISE(ABORT, 'constraint'); END"
            : "CREATE TABLE child (id INTEGER REFERENCES t (id)) SELECT 1 AS id");
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    EXPECT_EQ(ErrorOf([&] { table.Delete(); }).code, ErrorCode::ConstraintViolated);
    // The record must still be tied to row 1 after the refusal; otherwise this write would fail or
    // miss, and the walk would not begin with 5.
    table.Modify({{u"n", 5}});
    EXPECT_EQ(Forwards(table, byId, u"n"), "5 0 0");
}

TEST_P(Writing, AnEditedMemoSurvivesTheSearchForItsRow) {
    Table table = OpenNotes();
    const TempFolder folder;
    ASSERT_TRUE(table.By(u"id").Find(2));
    // The browse loses its result here, so Modify has to seek row 2 again. That search reads the
    // row, whose memos are still NULL, and must not put them over the values set below.
    Committing(Db())();
    table.Set(u"note", u"two");
    table.SetFromFile(u"data", folder.Write(u"in", "\2\3"));
    table.Modify();
    EXPECT_EQ(Sql("SELECT note, data FROM t ORDER BY id"),
              (Rows{{"one", "01"}, {"two", "0203"}, {"six", "06"}}));
}

TEST_P(Writing, AMemoThatWasNotStoredDoesNotReachTheNextRow) {
    Table table = OpenNotes();
    const TempFolder folder;
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First() && byId.Next());
    table.SetFromFile(u"data", folder.Write(u"in", "x"));
    table.Set(u"note", u"lost");
    // Both memos were set while on row 2 and not written. Leaving the row has to drop them, the
    // pending file included, or the Modify of `n` would carry them into row 1.
    ASSERT_TRUE(byId.Previous());
    table.Modify({{u"n", 1}});
    EXPECT_EQ(Sql("SELECT * FROM t WHERE id = 1"), (Rows{{"1", "1", "one", "01"}}));
}

TEST_P(Writing, SavesTheMemoOfTheRecordWhereverTheRecordsetStands) {
    Table table = OpenNotes();
    const TempFolder folder;
    const auto saved = [&](TextView memo) {
        table.SaveToFile(memo, folder.PathOf(u"out"));
        return folder.Read(u"out");
    };
    // The text "one" as three little-endian units of two bytes. The length is given because the
    // constructor would otherwise stop at the first zero byte.
    const std::string units("o\0n\0e\0", 6);
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    EXPECT_EQ(saved(u"note"), units);
    // From row 1 two on to row 3, then back to row 2, whose NULL memo has to give an empty file in
    // place of the bytes saved before.
    ASSERT_TRUE(byId.Move(Direction::Next, 2) && byId.Previous());
    EXPECT_EQ(saved(u"note"), "");
    ASSERT_TRUE(byId.Previous());
    EXPECT_EQ(saved(u"data"), "\1");
    EXPECT_EQ(saved(u"note"), units);

    // `out` holds the note of row 1 since the last check, so the new row 4 gets "one" by way of
    // the file.
    table.SetFromFile(u"note", folder.PathOf(u"out"));
    table.Add({{u"id", 4}});
    EXPECT_EQ(Sql("SELECT note FROM t WHERE id = 4"), (Rows{{"one"}}));

    // The file does not exist, so row 5 must not be stored: the count stays at the three first
    // rows and row 4.
    table.SetFromFile(u"data", folder.PathOf(u"missing"));
    ErrorOf([&] { table.Add({{u"id", 5}}); });
    EXPECT_EQ(table.Count(), 4);
}

// An empty memo is stored as NULL: in a new record, in one just added, and in one read.
TEST_P(Writing, AnEmptyMemoIsStoredAsNull) {
    Table table = Db().Create(TableBuilder(u"t")
                                  .Column(u"id", ColumnType::Int32)
                                  .PrimaryKey()
                                  .Column(u"note", ColumnType::TextMemo)
                                  .Column(u"wide", ColumnType::UnicodeMemo)
                                  .Build());
    const host::Fields kEmpty = {{u"note", u""}, {u"wide", u""}};
    table.Add({{u"id", 1}, {u"note", u""}, {u"wide", u""}});
    table.Add({{u"id", 2}, {u"note", u"x"}, {u"wide", u"y"}});
    // The row was just added with text in both memos, so a NULL in it can come from this write
    // alone.
    table.Modify(kEmpty);
    Sql("INSERT INTO t VALUES (3, 'x', 'y')");
    ASSERT_TRUE(table.By(u"id").Last());
    table.Modify(kEmpty);
    EXPECT_EQ(RecordOf(table), (Row{"3", "NULL", "NULL"}));
    EXPECT_EQ(Sql("SELECT * FROM t ORDER BY id"),
              (Rows{{"1", "NULL", "NULL"}, {"2", "NULL", "NULL"}, {"3", "NULL", "NULL"}}));
}

TEST_P(Writing, TellsRowsApartThatOnlyTheirMemoOrTheirCaseDoes) {
    Sql("CREATE TABLE t (name VARCHAR(9), note TEXT)");
    Sql("INSERT INTO t VALUES ('a', 'x'), ('A', 'x'), ('a', 'y'), ('a', 'z')");
    Table table = Db().Open(u"t");
    Browse byName = table.By(u"name");
    for (const Row& sought : {Row{"a", "y"}, Row{"A", "x"}}) {
        // How 'a' and 'A' sort, and in what order ties come, depends on the database, so the loop
        // looks at whole records. The assertion ends the test if the browse runs out first.
        for (byName.First(); RecordOf(table) != sought;) ASSERT_TRUE(byName.Next());
        // Delete now has to find the row again without a key. A match on the name alone, or one
        // that ignores case, could take ('a', 'x') for ('A', 'x'), or ('a', 'z') for ('a', 'y').
        Committing(Db())();
        table.Delete();
    }
    EXPECT_THAT(Sql("SELECT * FROM t"), testing::UnorderedElementsAre(Row{"a", "x"}, Row{"a", "z"}));
}

TEST_P(Writing, FindsARowWhoseRealsDoNotEqualThemselves) {
    Sql("CREATE TABLE t (x FLOAT, n INTEGER)");
    Sql("INSERT INTO t VALUES (0.1, 1), (0.2, 2)");
    Table table = Db().Open(u"t");
    ASSERT_TRUE(table.By(u"n").Last());
    // Modify must search for the row by its values. Where FLOAT has single precision, the stored
    // 0.2 is not equal to the decimal 0.2, so a plain comparison of `x` would find no row.
    Committing(Db())();
    table.Modify({{u"n", 3}});
    EXPECT_EQ(Sql("SELECT n FROM t ORDER BY x"), (Rows{{"1"}, {"3"}}));
}

TEST_P(Writing, ADeletedRecordIsNeverTakenForAnotherRow) {
    Table table = OpenNotes();
    EXPECT_EQ(ErrorOf([&] { table.Modify({{u"n", 9}}); }).id, Err::RecordsetNotOpen);

    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.Last());
    const host::Position position = byId.Save();
    table.Delete();
    // A new row takes the identifier of the deleted one. Neither the repeated Delete, nor the
    // Modify, nor the Delete after Restore may touch it, so its 7 has to be there at the end.
    Sql("INSERT INTO t (id, n) VALUES (3, 7)");
    table.Delete();
    EXPECT_EQ(ErrorOf([&] { table.Modify({{u"n", 9}}); }).code, ErrorCode::RowLost);
    byId.Restore(position);
    EXPECT_EQ(ErrorOf([&] { table.Delete(); }).code, ErrorCode::RowLost);
    EXPECT_EQ(Sql("SELECT n FROM t ORDER BY id"), (Rows{{"0"}, {"0"}, {"7"}}));
}

TEST_P(Writing, ASecondDeleteSparesTheTwinOfTheRecord) {
    Sql("CREATE TABLE t (n INTEGER)");
    Sql("INSERT INTO t VALUES (1), (1), (2)");
    Table table = Db().Open(u"t");
    Browse ones = table.By(u"n", ReadOption::StayOnKey);
    // The browse stands on the later of the two ones and is bound to that key. After the delete,
    // Next finds nothing: the other 1 lies behind, and 2 is another key.
    ASSERT_TRUE(ones.FindLast(1));
    table.Delete();
    Committing(Db())();
    EXPECT_FALSE(ones.Next());
    // The remaining 1 equals the deleted record in its one column, so a search by values would
    // match it. It must stay.
    table.Delete();
    EXPECT_EQ(Sql("SELECT n FROM t ORDER BY n"), (Rows{{"1"}, {"2"}}));
}

TEST_P(Writing, SeesWhatOthersHaveDoneToTheRow) {
    Table table = OpenNotes();
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    Sql("UPDATE t SET n = 5 WHERE id = 1");
    ASSERT_TRUE(table.Reread());
    EXPECT_EQ(table[u"n"].AsInteger(), 5);

    ASSERT_TRUE(byId.Next());
    Sql("DELETE FROM t WHERE id = 2");
    const Error lost = ErrorOf([&] { table.Modify({{u"n", 9}}); });
    EXPECT_EQ(lost.id, Err::RowLost);
    EXPECT_EQ(lost.code, ErrorCode::RowLost);
    EXPECT_FALSE(table.Reread());
    // The record shows the 0 that was read, not the 9 of the write that failed. The browse also
    // keeps its place at the lost row 2 and goes on to 3.
    EXPECT_EQ(table[u"n"].AsInteger(), 0);
    EXPECT_EQ(Walk(table, byId, u"id", byId.Next()), "3");
}

TEST_P(Writing, AFilePositionChoosesTheRowToWrite) {
    Table table = OpenNotes();
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    const host::Position first = table.SaveRecord();
    // The position was saved under id 1, and the row now has id 0. RestoreRecord has to lead to
    // the row under its new id, so that Delete removes 0 and leaves 2 and 3.
    table.Modify({{u"id", 0}});
    ASSERT_TRUE(byId.Last());
    table.RestoreRecord(first);
    table.Delete();
    // RestoreRecord changed the record and not the browse, which is still at row 3: going back it
    // meets 2, and 0 is gone.
    EXPECT_EQ(Walk(table, byId, u"id", byId.Previous(), Direction::Previous), "2");
}

TEST_P(Writing, APositionKeepsAnAddedRecordBesideThePlace) {
    Table table = OpenNotes();
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    table.Add({{u"id", 9}});
    // Here the record is row 9 while the browse is still at row 1, and the position has to keep
    // both. After Restore, Modify writes to 9, but Next goes on from 1 and meets 2, 3 and 9: "0 0
    // 4".
    const host::Position position = byId.Save();
    ASSERT_TRUE(byId.Last() && byId.Previous());
    byId.Restore(position);
    table.Modify({{u"n", 4}});
    EXPECT_EQ(Walk(table, byId, u"n", byId.Next()), "0 0 4");
}

TEST_P(Writing, WritesWhileReadingOnceForwards) {
    Table table = OpenNotes();
    const Browse once = table.By(u"id", ReadOption::AnyCursor | ReadOption::ForwardOnly);
    // Row 2 is deleted while the browse stands on it, and a forward-only browse cannot go back to
    // find its place. It still has to come to row 3.
    const auto write = [&] { table[u"id"].AsInteger() == 2 ? table.Delete() : table.Modify({{u"n", 8}}); };
    EXPECT_EQ(Forwards(table, once, u"id", write), "1 2 3");
    EXPECT_EQ(Sql("SELECT id, n FROM t ORDER BY id"), (Rows{{"1", "8"}, {"3", "8"}}));
}

class WritingByEachRoute : public DatabaseTest {};
ON_EACH_ROUTE(WritingByEachRoute);
INSTANTIATE_TEST_SUITE_P(Generic, WritingByEachRoute, testing::Values(Route::PostgreSql),
                         testing::PrintToStringParamName());

TEST_P(WritingByEachRoute, RefusesToDeleteWhenNoRowWasRead) {
    Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER)");
    Sql("INSERT INTO t VALUES (1, 0), (2, 0)");
    Table table = Db().Open(u"t");
    // The error has to name the table, and no row may go. Once Last has read row 2, the same call
    // deletes that row.
    const Error refused = ErrorOf([&] { table.Delete(); });
    EXPECT_EQ(refused.id, Err::NoCurrentRecord);
    EXPECT_EQ(refused.table, "t");
    EXPECT_EQ(Sql("SELECT id FROM t ORDER BY id"), (Rows{{"1"}, {"2"}}));

    ASSERT_TRUE(table.By(u"id").Last());
    table.Delete();
    EXPECT_EQ(Sql("SELECT id FROM t ORDER BY id"), (Rows{{"1"}}));
}

// The database stores a default that the record cannot hold, so the row cannot be read back.
TEST_P(WritingByEachRoute, AnAddThatFailsLeavesNoRow) {
    // PostgreSQL has no type called DATETIME.
    const std::string dateTime = Database().isPostgreSql() ? "TIMESTAMP" : "DATETIME";
    std::vector<std::string> defaults = {dateTime + " DEFAULT '0050-06-01 10:00:00'"};
    // SQLite does not enforce the declared precision. 1e28 has 29 digits before the point, and
    // DECIMAL(38,10) leaves room for 28.
    if (Database().isSqlite()) defaults.push_back("DECIMAL(38,10) DEFAULT 1e28");
    for (const std::string& column : defaults) {
        SCOPED_TRACE(column);
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, x " + column + ")");
        Table table = Db().Open(u"t");
        // `x` is not given, so the database fills in its default, and the failure comes when the
        // stored row is read back. By then the insert has happened and has to be undone, as the
        // count of 0 shows.
        const Error refused = ErrorOf([&] { table.Add({{u"id", 1}, {u"n", 1}}); });
        EXPECT_EQ(refused.id, Err::ConversionFailed);
        EXPECT_EQ(refused.item, "x");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM t"), (Rows{{"0"}}));
    }
}

}  // namespace
}  // namespace zdoldb::test
