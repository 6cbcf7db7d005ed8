/*
 * Writes to tables through ADO, mainly by editing the rows of a recordset, and checks what the
 * database holds afterwards. In the recordset tests a table is made, a Select opens Records over
 * it, and changes, additions and deletions go through that object. The outcome is read back
 * through db or a fresh Select, which shows what was stored, or from the same Records, which shows
 * what its user sees. Position matters: a change or a deletion acts on the current row, and an
 * added row becomes the current one.
 */
#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

class Writing : public AdoTest {
protected:
    // The index counts from zero. A recordset opens on its first row and a missing start means the
    // current row, so 1 leads to the second row.
    Records AtRow(std::string_view sql, int index, const Parameters& parameters = {}) {
        Records records = ado.Select(sql, parameters);
        Must(records->Move(index, Variant::Missing()));
        return records;
    }
};
ON_ROUTES(Writing, kEachKnownRoute);

TEST_P(Writing, ANewRowIsCurrentAndShowsItsIdentifierAndDefaults) {
    db.Run("CREATE TABLE t (id " + db.AutomaticKey() +
           ", a INTEGER NOT NULL DEFAULT 7, b VARCHAR(9), twice INTEGER GENERATED ALWAYS AS (a * 2))");
    // The added column is computed by the query from a parameter, so showing it for a new row
    // needs the 100 again: 7 + 100 gives 107, and after the change 2 + 100 gives 102.
    const Records records = ado.Select("SELECT t.*, a + ? AS more FROM t", {Int(100)});
    const auto row = [&] {
        return Row{records.Shown("id"), records.Shown("a"), records.Shown("twice"), records.Shown("more")};
    };
    // Only the end is compared, which leaves the type in front of the colon open. The colon keeps
    // a longer number such as 1107 from passing for 107.
    const auto more = [&](int n) { return testing::EndsWith(":" + std::to_string(n)); };

    Must(records.Add({}));
    EXPECT_THAT(row(), testing::ElementsAre("I4:1", "I4:7", "I4:14", more(107)));
    // An identifier given by the caller has to win over the automatic one, and the row must then
    // be found under 40 for the change that follows.
    Must(records.Add({{"id", Int(40)}, {"a", Int(1)}}));
    Must(records.Change({{"a", Int(2)}}));
    EXPECT_THAT(row(), testing::ElementsAre("I4:40", "I4:2", "I4:4", more(102)));
    EXPECT_EQ(db.Run("SELECT id, a FROM t ORDER BY id"), (Rows{{"1", "7"}, {"40", "2"}}));

    const std::pair<const char*, LONG> kAttributes[] = {{"id", 0},
                                                        {"a", adFldUpdatable},
                                                        {"b", adFldUpdatable | adFldIsNullable},
                                                        {"twice", adFldIsNullable}};
    for (const auto& [name, attributes] : kAttributes) {
        // The bit adFldMayBeNull is masked out, so it may be set or not. The rest must match
        // exactly: neither the automatic key nor the generated column counts as updatable.
        EXPECT_EQ(Get(records.piField(name), &ado::Field::get_Attributes) & ~adFldMayBeNull, attributes)
            << name;
        const auto property =
            piItem(*Get(records.piField(name), &ado::Field::get_Properties), Text("ISAUTOINCREMENT"));
        EXPECT_EQ(Show(Get(property, &ado::Property::get_Value)),
                  name == std::string("id") ? "true" : "false");
    }
    // Neither column can be stored to: the table computes the first, the query the second.
    EXPECT_TRUE(FAILED(records.Change({{"twice", Int(0)}})));
    EXPECT_TRUE(FAILED(records.Change({{"more", Int(0)}})));
}

TEST_P(Writing, AStatementThatRunsAgainKeepsNothingOfItsLastValues) {
    db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT)");
    // The order matters. Long texts come before short ones, and an empty text and a null stand
    // between others, so a buffer, length or null mark left from the previous run would show in
    // the next row.
    const Row kTexts = {
        "a longer one",       "short", "other", "", "x", "NULL", "y", std::string(5000, 'z'), "again",
        std::string(100, 'w')};
    Rows expected;
    for (const std::string& text : kTexts) {
        // The size before the new entry is added serves as the key, so the rows are numbered from
        // 0 and ORDER BY id returns them in the order of the list.
        const auto id = static_cast<int32_t>(expected.size());
        // The word NULL in the list is sent as a real null, but stays as it is in the expected
        // rows, where it is compared with how db shows a null.
        ado.Run("INSERT INTO t (id, a) VALUES (?, ?)",
                {Int(id), text == "NULL" ? Variant::Null() : Text(text)});
        expected.push_back({text});
    }
    EXPECT_EQ(db.Run("SELECT a FROM t ORDER BY id"), expected);
}

TEST_P(Writing, ANewRowShowsWhatATriggerMadeOfIt) {
    db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER)");
    // SQLite triggers cannot assign to NEW, so there the row is updated after it was inserted. The
    // other form alters the value before it is stored.
    ado.Run(db.isSqlite()
                ? "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE t SET a = 9 WHERE id = NEW.id; END;"
                : "CREATE TRIGGER g BEFORE INSERT ON t FOR EACH ROW SET NEW.a = 9");
    const Records records = ado.Select("SELECT * FROM t");
    // The caller sends 1 and the table ends up with 9, so the shown value has to be read back
    // after the insert, not taken from what was sent.
    Must(records.Add({{"id", Int(1)}, {"a", Int(1)}}));
    EXPECT_EQ(records.Shown("a"), "I4:9");
}

// The second row is changed twice and the third is deleted. No list holds what tells the rows apart.
TEST_P(Writing, TouchesExactlyTheCurrentRow) {
    // The values are SQL expressions pasted into the INSERT as they stand, hence the quotes inside
    // the strings.
    struct Case {
        const char* key;
        Row values;
    };
    // The values lie so close that a loose comparison takes one for another. A collation may
    // equate 'a' with 'A' or 'a ', 0.1 + 0.2 differs from 0.3 only in the last bits of a double,
    // and 9007199254740993 is 2^53 + 1, which a double rounds to its neighbour. Nulls are there
    // because = never matches them.
    const Case kCases[] = {
        {"k INTEGER PRIMARY KEY", {"1", "2", "3", "4"}},
        {"k VARCHAR(9) PRIMARY KEY", {"'1'", "'2'", "'3'", "'4'"}},
        {"k INTEGER UNIQUE", {"1", "NULL", "3", "4"}},
        {"k VARCHAR(9)", {"'a'", "'A'", "'á'", "'a '"}},
        {"k TEXT", {"'a'", "'A'", "''", "NULL"}},
        {"k BLOB", {"X'00'", "X'0000'", "X'41'", "X'61'"}},
        {"k DOUBLE", {"0.3e0", "0.1e0 + 0.2e0", "1e0 / 3", "0.333333333333333e0"}},
        {"k DOUBLE NOT NULL PRIMARY KEY", {"0.3e0", "0.1e0 + 0.2e0", "1e0 / 3", "0.333333333333333e0"}},
        {"k FLOAT", {"0.1", "0.1234567", "0.1234568", "2"}},
        {"k BIGINT", {"9007199254740992", "9007199254740993", "9007199254740994", "9007199254740995"}},
        {"k DECIMAL(19,0) NOT NULL UNIQUE",
         {"9007199254740992", "9007199254740993", "9007199254740994", "9007199254740995"}},
        {"k DATETIME(6)",
         {"'2024-03-01 10:00:00.000001'", "'2024-03-01 10:00:00.000002'", "'2024-03-01 10:00:00'", "NULL"}},
    };
    for (const auto& [key, values] : kCases) {
        SCOPED_TRACE(key);
        ado.Run("DROP TABLE IF EXISTS t");
        ado.Run(std::string("CREATE TABLE t (") + key + ", v VARCHAR(9))");
        for (const std::string& value : values) db.Run("INSERT INTO t VALUES (" + value + ", 'old')");

        // Rows that differ only by a collation's measure come in any order, so the order is read as well.
        const Row keys = ado.Select("SELECT k FROM t ORDER BY k").FirstColumn();
        // The key is left out of the select list and v appears under another name, so the row must
        // be identified by something the caller did not ask for, and k2 traced back to v.
        const Records records = AtRow("SELECT x.v AS k2 FROM t AS x ORDER BY x.k", 1);
        Must(records.Change({{"k2", Text("first")}}));
        // The first change has already replaced 'old', so a search by the value originally read
        // would find nothing here.
        Must(records.Change({{"k2", Text("new")}}));
        Must(records->MoveNext());
        Must(records->Delete(adAffectCurrent));

        // With the second row changed and the third deleted, 'new' must belong to keys[1] alone
        // and 'old' to the first and fourth. One row too many or too few breaks one of the two
        // comparisons.
        EXPECT_EQ(ado.Select("SELECT k FROM t WHERE v = 'new'").FirstColumn(), Row{keys[1]});
        EXPECT_THAT(ado.Select("SELECT k FROM t WHERE v = 'old'").FirstColumn(),
                    testing::UnorderedElementsAre(keys[0], keys[3]));
    }
}

TEST_P(Writing, OfIdenticalRowsTouchesOne) {
    db.Run("CREATE TABLE t (a INTEGER, b DECIMAL(5,2) DEFAULT 1.5)");
    db.Run("INSERT INTO t (a) VALUES (1), (1), (1)");
    const Records records = ado.Select("SELECT * FROM t");
    Must(records.Change({{"b", Variant::Double(2.339)}}));
    // The column has two decimals, so the stored value may be 2.34 where 2.339 was sent. The row
    // must still be found after that.
    Must(records.Change({{"a", Int(2)}}));
    Must(records->MoveNext());
    Must(records->Delete(adAffectCurrent));
    Must(records.Add({{"a", Int(1)}}));
    // Writing the value that is already there may count as no row changed. That must not be taken
    // for a row that is gone.
    Must(records.Change({{"a", Int(1)}}));
    Must(records.Change({{"a", Int(3)}}));
    // One of the three rows became (2, 2.34 or 2.339), one was deleted, one stayed, and the added
    // one went from 1 to 3. Comparing b with 2.335 accepts both the rounded and the unrounded
    // value.
    EXPECT_EQ(db.Run("SELECT a, b > 2.335 FROM t ORDER BY a"), (Rows{{"1", "0"}, {"2", "1"}, {"3", "0"}}));
}

TEST_P(Writing, FailsWhenTheRowIsGoneEvenIfAnotherHasItsPlace) {
    // Without the key, SQLite gives the new row the same rowid 1 that the deleted one had, so the
    // rowid alone would lead to the wrong row.
    for (const char* key : {" PRIMARY KEY", ""}) {
        ado.Run("DROP TABLE IF EXISTS t");
        ado.Run(std::string("CREATE TABLE t (a INTEGER") + key + ", b INTEGER)");
        db.Run("INSERT INTO t VALUES (1, 1)");
        const Records records = ado.Select("SELECT b FROM t");
        db.Run("DELETE FROM t");
        db.Run("INSERT INTO t VALUES (2, 1)");

        EXPECT_EQ(records.Change({{"b", Int(5)}}), DB_E_CONCURRENCYVIOLATION);
        EXPECT_EQ(records->Delete(adAffectCurrent), DB_E_CONCURRENCYVIOLATION);
        // The failed change must not linger: the old 1 is shown, not the 5.
        EXPECT_EQ(records.Shown("b"), "I4:1");
        EXPECT_EQ(db.Run("SELECT * FROM t"), (Rows{{"2", "1"}}));
    }
}

TEST_P(Writing, ARefusedOrCancelledEditLeavesTheRowAndThePosition) {
    db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER NOT NULL)");
    db.Run("INSERT INTO t VALUES (1, 10), (2, 20)");
    const Records records = AtRow("SELECT * FROM t ORDER BY id", 1);

    EXPECT_EQ(records.Change({{"id", Int(1)}}), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(records.Change({{"a", Variant::Null()}}), DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(records.Add({{"id", Int(3)}}), DB_E_INTEGRITYVIOLATION);
    // The value is set but not yet sent, so the record shows 0 until the cancellation brings back
    // 20. That it is 20 and not 10 also proves that the refused addition did not move the
    // position.
    Must(records.piField("a")->put_Value(Int(0)));
    EXPECT_EQ(records.Shown("a"), "I4:0");
    Must(records->CancelUpdate());
    EXPECT_EQ(records.Shown("a"), "I4:20");

    // Only the fields that were set are written, and a changed key is followed.
    db.Run("UPDATE t SET a = 21 WHERE id = 2");
    Must(records.Change({{"id", Int(5)}}));
    // The row has to be looked for under 5, the key just written, and no longer under 2. That a is
    // still 21 at the end shows that the 20 read earlier was not sent along.
    Must(records.Change({{"id", Int(6)}}));
    EXPECT_EQ(db.Run("SELECT * FROM t ORDER BY id"), (Rows{{"1", "10"}, {"6", "21"}}));
    EXPECT_EQ(records.FirstColumn(), (Row{"I4:1", "I4:6"}));
}

TEST_P(Writing, OnlyPlainRowsOfOneTableAreWritten) {
    db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY, a INTEGER)");
    // The refused queries give rows that are not plainly rows of t, though their columns are named
    // id and a. In the derived table, 3 - id shows row 1 as 2, so writing by the shown id would
    // hit the other row. The UNION yields a made-up row whose id 1 does exist. Subqueries,
    // comments and misleading aliases alone do not prevent writing.
    const std::pair<const char*, bool> kCases[] = {
        {"select /* FROM u */ x.a, id + 1 from t x where id > 0 order by 2 limit 5", true},
        {"SELECT id AS a2, a, (SELECT MAX(id) FROM t) FROM t WHERE id IN (SELECT id FROM t GROUP BY id)",
         true},
        {"SELECT a AS id, a FROM t ORDER BY id", true},
        {"SELECT t.id, u.a FROM t JOIN t u ON u.id <> t.id", false},
        {"SELECT t.id, t.a FROM t, t u", false},
        {"SELECT DISTINCT a FROM t", false},
        {"SELECT id, a FROM t GROUP BY a", false},
        {"SELECT id, a, 1 + COUNT(*) FROM t", false},
        {"SELECT id, a, ROW_NUMBER() OVER () FROM t", false},
        {"SELECT id, a FROM t WHERE id < 0 UNION SELECT 1, 0", false},
        {"SELECT id, a FROM (SELECT 3 - id AS id, a FROM t) t", false},
        {"WITH u AS (SELECT * FROM t) SELECT id, a FROM u", false},
    };
    for (const auto& [sql, isWritable] : kCases) {
        db.Run("DELETE FROM t");
        db.Run("INSERT INTO t VALUES (1, 1), (2, 2)");
        const Records records = ado.Select(sql);
        EXPECT_EQ(SUCCEEDED(records.Change({{"a", Int(0)}})), isWritable) << sql;
        EXPECT_EQ(db.Run("SELECT a FROM t ORDER BY id"), (Rows{{isWritable ? "0" : "1"}, {"2"}})) << sql;
        EXPECT_EQ(SUCCEEDED(records->Delete(adAffectCurrent)), isWritable) << sql;
        // An empty addition may fail on a writable query too, as no key is given. Only a success
        // on a query that is not writable counts as an error.
        EXPECT_EQ(SUCCEEDED(records.Add({})) && !isWritable, false) << sql;
    }
}

TEST_P(Writing, NamesMayHoldAnything) {
    // The names hold quotes, statement separators, comment marks, a parameter marker and an escape
    // brace. Each serves as table and column name at once.
    for (const std::string name :
         {"a b", "it's", "q\"q", "b`b", "why?", "{d x}", "a;b", "a.b", "100%s", "é\\", "-- /*"}) {
        SCOPED_TRACE(name);
        const std::string quoted = ado.Quoted(name);
        ado.Run("CREATE TABLE " + quoted + " (" + quoted + " VARCHAR(20), d DOUBLE)");
        // The one real marker is the last. A question mark inside a quoted name must not be
        // counted, or the 1 would be bound to the wrong place.
        const Records records =
            ado.Select("SELECT " + quoted + " FROM " + quoted + " WHERE d IS NULL OR d = ?", {Int(1)});
        Must(records.Add({{name, Text("x")}}));
        Must(records.Change({{name, Text("{'?'}")}}));
        EXPECT_EQ(ado.Select("SELECT * FROM " + quoted + " WHERE " + quoted + " = '{''?''}'").Shown(name),
                  "BSTR:{'?'}");
    }
}

}  // namespace
}  // namespace zdoldb::test
