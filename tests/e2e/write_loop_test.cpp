// Loops that write the records that they read: each record is met once, in the browse's own order.
#include "tests/e2e/walks.h"

namespace zdoldb::test {
namespace {

class WritingLoop : public DatabaseTest {
protected:
    // `n` comes first, so that in a table without a key it breaks the ties of `d` before `tag` does.
    void CreateTable(bool keyed) {
        Sql("DROP TABLE IF EXISTS t");
        Sql(std::string("CREATE TABLE t (n INTEGER, tag VARCHAR(9), d VARCHAR(9)") +
            (keyed ? ", id INTEGER PRIMARY KEY)" : ")"));
        Sql("CREATE INDEX t_d ON t (d)");
        Sql(keyed ? "INSERT INTO t VALUES (1, 'w', 'a', 1), (2, 'x', 'a', 2), (3, 'y', 'a', 3), (4, 'z', "
                    "'b', 4)"
                  : "INSERT INTO t VALUES (1, 'w', 'a'), (2, 'x', 'a'), (3, 'y', 'a'), (4, 'z', 'b')");
    }

    // Rows of a table without a key, whose memo comes last.
    void CreateGroups(const std::string& rows) {
        Sql("CREATE TABLE t (grp INTEGER NOT NULL, qty INTEGER, note TEXT)");
        Sql("CREATE INDEX by_grp ON t (grp)");
        Sql("INSERT INTO t VALUES " + rows);
    }
};
ON_EACH_DATABASE(WritingLoop);
// A database that is taken for one of a kind that the library does not know, which sorts no memo.
INSTANTIATE_TEST_SUITE_P(Generic, WritingLoop, testing::Values(Route::GenericMariaDb),
                         testing::PrintToStringParamName());

TEST_P(WritingLoop, ModifiesEachRecordOnceAlongADuplicateKey) {
    CreateTable(false);
    Sql("UPDATE t SET tag = NULL");
    Table table = Db().Open(u"t");
    Browse byD = table.By(u"d");
    const auto bump = [&] { table.Modify({{u"n", table[u"n"].AsInteger() + 1}}); };
    EXPECT_EQ(Forwards(table, byD, u"n", bump), "1 2 3 4");
    EXPECT_EQ(Sql("SELECT n FROM t ORDER BY n"), (Rows{{"2"}, {"3"}, {"4"}, {"5"}}));
}

TEST_P(WritingLoop, GoesOnPastTheWrittenRecord) {
    enum class Road { Table, Blocks, ClientIndex };
    for (const bool keyed : {false, true}) {
        for (const Road road : {Road::Table, Road::Blocks, Road::ClientIndex}) {
            for (const Direction move : {Direction::Next, Direction::Previous}) {
                for (const bool commit : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "keyed " << keyed << ", road " << int(road) << ", "
                                                    << (move == Direction::Next ? "forwards" : "backwards")
                                                    << (commit ? ", committing" : ""));
                    CreateTable(keyed);
                    ConnectionParameters parameters = Parameters();
                    if (road == Road::Blocks) parameters.cacheSize = 2;
                    Connection db = Library().Connect(parameters);
                    Table table = road == Road::ClientIndex ? db.Select(u"SELECT * FROM t") : db.Open(u"t");
                    const Browse byD =
                        table.By(u"d", road == Road::ClientIndex ? ReadOptions(ReadOption::KeepBrowse)
                                                                 : ReadOptions());
                    const auto bump = [&] {
                        table.Modify({{u"n", table[u"n"].AsInteger() + 10}});
                        if (commit) Committing(db)();
                    };
                    const bool forwards = move == Direction::Next;
                    EXPECT_EQ((forwards ? Forwards : Backwards)(table, byD, u"tag", bump),
                              forwards ? "w x y z" : "z y x w");
                    EXPECT_EQ(Sql("SELECT n FROM t ORDER BY n"), (Rows{{"11"}, {"12"}, {"13"}, {"14"}}));
                }
            }
        }
    }
}

// Rows that tie on every column that can be sorted, and differ in their memo alone.
TEST_P(WritingLoop, TellsRowsApartByTheirMemo) {
    Sql("CREATE TABLE t (n INTEGER, note TEXT)");
    Sql("CREATE INDEX t_n ON t (n)");
    Sql("INSERT INTO t VALUES (1, 'p'), (1, 'q'), (1, 'r')");
    Table table = Db().Open(u"t");
    const Browse byN = table.By(u"n");
    const std::string forwards = Forwards(table, byN, u"note", Committing(Db()));
    EXPECT_EQ(forwards.size(), std::string("p q r").size()) << forwards;
    std::string backwards = Backwards(table, byN, u"note", Committing(Db()));
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards);

    const auto append = [&] {
        table.Modify({{u"note", FromUtf8(table[u"note"].ToString() + "+")}});
        Committing(Db())();
    };
    EXPECT_EQ(Forwards(table, byN, u"note", append), forwards);
    EXPECT_EQ(Sql("SELECT note FROM t ORDER BY note"), (Rows{{"p+"}, {"q+"}, {"r+"}}));
}

// Rows that tie on every column but their memo, and identical rows beside them, in a table without a
// key: a walk that seeks at each row meets each once, also where it writes the memo.
TEST_P(WritingLoop, MeetsEachRowOnceWhereRowsDifferInTheirMemoAlone) {
    const auto set = [](Table& table) { table.Modify({{u"note", u"set"}}); };
    const auto append = [](Table& table) {
        table.Modify({{u"note", FromUtf8(table[u"note"].ToString() + "+")}});
    };
    const struct {
        const char* rows;
        std::function<void(Table&)> write;
        const char* written;
    } kCases[] = {
        {"(1, 1, 'p'), (1, 1, 'q'), (1, 1, 'r')", {}, "p q r"},
        {"(1, 1, NULL), (1, 1, NULL), (1, 1, NULL), (2, 2, NULL)", set, "set set set set"},
        {"(1, 1, 'p'), (1, 1, 'q'), (1, 1, NULL), (2, 2, NULL)", append, "NULL+ p+ q+ NULL+"},
    };
    for (const auto& test : kCases) {
        for (const bool forwards : {true, false}) {
            SCOPED_TRACE(std::string(test.rows) + (forwards ? " forwards" : " backwards"));
            Sql("DROP TABLE IF EXISTS t");
            CreateGroups(test.rows);
            Table table = Db().Open(u"t");
            int met = 0;
            const auto step = [&] {
                ++met;
                if (test.write) test.write(table);
                Committing(Db())();
            };
            (forwards ? Forwards : Backwards)(table, table.By(u"grp"), u"note", step);
            const Rows all = Sql("SELECT note FROM t");
            EXPECT_EQ(met, std::ssize(all));
            std::string notes;
            for (const Row& row : Sql("SELECT COALESCE(note, 'NULL') FROM t ORDER BY grp, note"))
                notes += (notes.empty() ? "" : " ") + row[0];
            if (test.write) {
                EXPECT_EQ(notes, test.written);
            }
        }
    }
    // Read-only, the walk meets each row in turn.
    Sql("DROP TABLE IF EXISTS t");
    CreateGroups("(1, 1, 'p'), (1, 1, 'q'), (1, 1, 'r')");
    Table table = Db().Open(u"t");
    const std::string forwards = Forwards(table, table.By(u"grp"), u"note", Committing(Db()));
    EXPECT_EQ(forwards, "p q r");
    EXPECT_EQ(Backwards(table, table.By(u"grp"), u"note", Committing(Db())), "r q p");
}

TEST_P(WritingLoop, GivesEachOfIdenticalRowsItsMemo) {
    for (const bool commit : {false, true}) {
        Sql("DROP TABLE IF EXISTS t");
        Sql("CREATE TABLE t (n INTEGER, note TEXT)");
        Sql("CREATE INDEX t_n ON t (n)");
        Sql("INSERT INTO t VALUES (1, NULL), (1, NULL), (1, NULL)");
        Table table = Db().Open(u"t");
        const auto mark = [&] {
            table.Modify({{u"note", u"seen"}});
            if (commit) Committing(Db())();
        };
        Forwards(table, table.By(u"n"), u"n", mark);
        EXPECT_EQ(Sql("SELECT note FROM t"), (Rows{{"seen"}, {"seen"}, {"seen"}})) << commit;
    }
}

// Rows that tie on every column but their memo, and rows identical in every column, along an item that
// is no key: each write moves the row elsewhere among those that tie on the item.
TEST_P(WritingLoop, PassesOverWrittenRowsAmongIdenticalOnes) {
    CreateGroups(
        "(4, 2, 'cbaa'), (4, 2, 'acacc'), (3, 2, 'bcacbab'), (3, 2, NULL), (3, 2, NULL), (4, 1, 'bbbccb')");
    Table table = Db().Open(u"t");
    int step = 0;
    const auto write = [&] {
        switch (step++) {
            case 1: table.Modify({{u"grp", 3}}); break;
            case 2: table.Modify({{u"note", nullptr}}); break;
            case 4: table.Modify({{u"grp", 4}}); break;
            default: break;
        }
    };
    EXPECT_EQ(Backwards(table, table.By(u"qty"), u"note", write), "cbaa acacc bcacbab NULL NULL bbbccb");
}

// A program that changes the browse's own item meets the record again in its new place, also through a
// browse that took its place from the record and never read.
TEST_P(WritingLoop, MeetsARecordAgainWhoseItemChanged) {
    Sql("CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, n INTEGER)");
    Table table = Db().Select(u"SELECT * FROM t");
    Browse byId = table.By(u"id", ReadOption::KeepBrowse | ReadOption::ThroughDeferredResult);
    table.Add({{u"id", 31}, {u"n", 1}});
    byId.AlignWithRecord();
    table.Modify({{u"id", 5}});
    table.Add({{u"id", 43}, {u"n", 2}}, WriteOption::MoveBrowse);
    table.Modify({{u"id", 50}});
    EXPECT_EQ(Walk(table, byId, u"id", byId.Next()), "50");
}

// Identical rows on either side of a block's end: the move counts those that the block has passed.
TEST_P(WritingLoop, CountsIdenticalRowsWithAMemoAcrossBlocks) {
    CreateGroups("(1, NULL, NULL), (1, 1, 'ac'), (1, 1, 'ac'), (1, 4, NULL)");
    ConnectionParameters parameters = Parameters();
    parameters.cacheSize = 3;
    Connection db = Library().Connect(parameters);
    Table table = db.Open(u"t");
    Browse byGrp = table.By(u"grp");
    EXPECT_EQ(Forwards(table, byGrp, u"qty"), "NULL 1 1 4");
    ASSERT_TRUE(byGrp.First() && byGrp.Move(Direction::Next, 2));
    EXPECT_EQ(Walk(table, byGrp, u"qty", byGrp.Next()), "4");
}

// A saved place goes with its row through every write, where rows differ from it in their memo alone.
TEST_P(WritingLoop, KeepsAPlaceApartFromRowsThatDifferInTheirMemo) {
    CreateGroups("(1, NULL, 'x'), (2, NULL, 'y')");
    Table table = Db().Open(u"t");
    Browse byGrp = table.By(u"grp");
    ASSERT_TRUE(byGrp.Find(Value(1)));
    const host::Position saved = byGrp.Save();
    table.Modify({{u"grp", 2}});
    ASSERT_TRUE(byGrp.Find(Value(2)));
    const host::Position other = byGrp.Save();
    ASSERT_TRUE(byGrp.Next());
    EXPECT_FALSE(table.SameRecord(other, byGrp.Save())) << table[u"note"].ToString();

    ASSERT_TRUE(byGrp.Find(Value(2)));
    ASSERT_EQ(table[u"note"].ToString(), "x");
    table.Modify({{u"grp", 4}});
    byGrp.Restore(saved);
    EXPECT_EQ(table[u"grp"].ToString() + " " + table[u"note"].ToString(), "4 x");
}

// A walk that the program leaves for a saved place has ended: the rows that it wrote count again.
TEST_P(WritingLoop, CountsWrittenRowsAgainFromARestoredPlace) {
    Sql("CREATE TABLE t (n INTEGER, tag VARCHAR(9))");
    Sql("CREATE INDEX t_n ON t (n)");
    Sql("INSERT INTO t VALUES (1, 'b'), (2, 'x')");
    Table table = Db().Open(u"t");
    Browse byN = table.By(u"n");
    ASSERT_TRUE(byN.First());
    table.Modify({{u"tag", u"a"}});
    ASSERT_TRUE(byN.Next());
    byN.Restore(byN.Save());
    EXPECT_EQ(Walk(table, byN, u"tag", byN.Previous(), Direction::Previous), "a");
}

// A write to a row that differs from a browse's place only in its memo is no write to the place.
TEST_P(WritingLoop, TellsThePlaceFromARowThatDiffersInItsMemo) {
    CreateGroups("(4, 2, 'a'), (4, 2, 'b'), (4, 2, 'c')");
    Table table = Db().Open(u"t");
    Browse byGrp = table.By(u"grp");
    ASSERT_TRUE(byGrp.First());
    Browse byQty = table.By(u"qty");
    ASSERT_TRUE(byQty.Last());
    const std::string written = table[u"note"].ToString();
    ASSERT_NE(written, "a");
    table.Modify({{u"note", u"d"}});
    const std::string other = written == "b" ? "c" : "b";
    const std::string walk = Walk(table, byGrp, u"note", byGrp.Next());
    EXPECT_TRUE(walk == other + " d" || walk == "d " + other) << walk;
}

}  // namespace
}  // namespace zdoldb::test
