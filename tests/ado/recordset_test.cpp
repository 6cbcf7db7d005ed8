#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using ado::Recordset;

class Reading : public AdoTest {
protected:
    Reading() {
        db.Run("CREATE TABLE t (id INTEGER PRIMARY KEY, name VARCHAR(9))");
        std::string rows;
        for (int id = 1; id <= 50; ++id) rows += (id > 1 ? ", (" : "(") + std::to_string(id) + ", 'x')";
        db.Run("INSERT INTO t VALUES " + rows);
    }

    // "BOF", "EOF", both, or the id.
    static std::string Place(const Records& records) {
        const std::string ends = std::string(records.bIsAt(&Recordset::get_BOF) ? "BOF" : "") +
                                 (records.bIsAt(&Recordset::get_EOF) ? "EOF" : "");
        return ends.empty() ? records.Shown("id").substr(3) : ends;
    }
};
ON_ROUTES(Reading, kEachKnownRoute);

TEST_P(Reading, MovesAndRunsOffBothEnds) {
    const Records records = ado.Select("SELECT id FROM t ORDER BY id");
    VARIANT_BOOL supported = VARIANT_FALSE;
    Must(records->Supports(static_cast<CursorOptionEnum>(0x82200), &supported));
    EXPECT_TRUE(supported);

    const std::tuple<int, const char*, int> kSteps[] = {
        {0, "1", 1},    {-1, "BOF", adPosBOF}, {1, "1", 1},   {39, "40", 40},        {11, "EOF", adPosEOF},
        {-1, "50", 50}, {1, "EOF", adPosEOF},  {-50, "1", 1}, {-7, "BOF", adPosBOF}, {2, "2", 2},
    };
    for (const auto& [rows, place, position] : kSteps) {
        Must(records->Move(rows, Variant::Missing()));
        EXPECT_EQ(Place(records), place) << rows;
        EXPECT_EQ(Get(records, &Recordset::get_AbsolutePosition), position);
    }
    Must(records->Move(99, Variant::Missing()));
    EXPECT_EQ(records->MoveNext(), adErrNoCurrentRecord);
    EXPECT_EQ(records.piField("id")->get_Value(Variant().put()), adErrNoCurrentRecord);
}

TEST_P(Reading, CountsExactlyAndHonoursTheMaximum) {
    const std::tuple<const char*, int, int> kCases[] = {
        {"SELECT id FROM t", 0, 50},
        {"SELECT id FROM t -- all", 20, 20},
        {"SELECT id FROM t;", 1, 1},
        {"SELECT id FROM t LIMIT 30", 20, 20},
        {"SELECT id FROM t UNION SELECT 99", 60, 51},
        {"WITH x AS (SELECT id FROM t) SELECT id FROM x", 3, 3},
        {"SELECT id FROM t WHERE id < 0", 0, 0},
    };
    for (const auto& [sql, maximum, count] : kCases) {
        const Records records = ado.Select(sql, {}, maximum);
        EXPECT_EQ(Get(records, &Recordset::get_RecordCount), count) << sql;
        EXPECT_EQ(Place(records) == "BOFEOF", count == 0) << sql;
        EXPECT_EQ(Items(*Get(records, &Recordset::get_Fields)).size(), 1u) << sql;
    }
}

TEST_P(Reading, AStatementWithoutRowsRunsOnceAndLeavesItClosed) {
    EXPECT_EQ(Get(ado.Select("UPDATE t SET id = id + 100 WHERE id = 1"), &Recordset::get_State),
              adStateClosed);
    EXPECT_EQ(Get(ado.Select("CREATE TABLE u (a INTEGER)"), &Recordset::get_State), adStateClosed);
    EXPECT_EQ(db.Run("SELECT MAX(id) FROM t"), Rows{{"101"}});

    for (const int last : {0, 5}) {
        Variant affected;
        ComPtr<Recordset> rows;
        Must(ado.piCommand("UPDATE t SET name = 'x' WHERE id <= ?", {Int(last)})
                 ->Execute(affected.put(), nullptr, adOptionUnspecified, rows.put()));
        EXPECT_EQ(Show(affected), last == 0 ? "I4:0" : "I4:4");
    }
}

TEST_P(Reading, ACommandRunsAgainWithTheValuesThatItsParametersHaveThen) {
    const ComPtr<ado::Command> command = ado.piCommand("SELECT id FROM t WHERE id = ?", {Int(0)});
    const ComPtr<ado::Parameter> parameter = piItem(*Get(command, &ado::Command::get_Parameters), Int(0));
    for (const int id : {3, 8}) {
        Must(parameter->put_Value(Int(id)));
        Records rows;
        Must(command->Execute(nullptr, nullptr, adOptionUnspecified, rows.put()));
        EXPECT_EQ(rows.FirstColumn(), Row{"I4:" + std::to_string(id)});
    }
}

TEST_P(Reading, SeveralAreOpenAtOnceAndOutliveACommit) {
    const char* sql = "SELECT id, name FROM t WHERE id > ? ORDER BY id";
    ado.nBegin();
    const Records first = ado.Select(sql, {Int(0)});
    Must(first->AddNew(Variant::Missing(), Variant::Missing()));
    const Records second = ado.Select(sql, {Int(10)});
    Must(first.Change({{"id", Int(77)}}));
    Must(ado->CommitTrans());

    EXPECT_EQ(first.FirstColumn().size(), 51u);
    EXPECT_EQ(second.FirstColumn().size(), 40u);
    EXPECT_EQ(ado.Select(sql, {Int(49)}).FirstColumn(), (Row{"I4:50", "I4:77"}));
}

TEST_P(Reading, PassesOverDeletedRowsWhoseBookmarksStayGood) {
    const Records records = ado.Select("SELECT id FROM t WHERE id <= 4 ORDER BY id");
    std::vector<Variant> bookmarks;
    for (; Place(records) != "EOF"; Must(records->MoveNext()))
        bookmarks.push_back(Get(records, &Recordset::get_Bookmark));
    const auto erase = [&](size_t index) {
        Must(records->put_Bookmark(bookmarks[index]));
        Must(records->Delete(adAffectCurrent));
        Must(records->put_Bookmark(Get(records, &Recordset::get_Bookmark)));
        EXPECT_EQ(Get(records, &Recordset::get_Status), adRecDeleted);
        EXPECT_EQ(records->Delete(adAffectCurrent), DB_E_DELETEDROW);
    };
    erase(2);
    Must(records->MoveNext());
    EXPECT_EQ(Get(records, &Recordset::get_AbsolutePosition), 3);
    erase(0);
    Must(records->MovePrevious());
    EXPECT_EQ(Place(records), "BOF");
    EXPECT_EQ(records.FirstColumn(), (Row{"I4:2", "I4:4"}));
    EXPECT_EQ(Get(records, &Recordset::get_RecordCount), 2);

    erase(3);
    erase(1);
    Must(records->MoveFirst());
    EXPECT_EQ(Place(records), "BOFEOF");
    Must(records.Add({{"id", Int(0)}}));
    EXPECT_EQ(records.FirstColumn(), Row{"I4:0"});

    EXPECT_EQ(ado.Select("SELECT id FROM t")->put_Bookmark(bookmarks[0]), DB_E_BADBOOKMARK);
}

// The statements are prepared, and their table is remembered.
TEST_P(Reading, FollowsATableThatAnotherConnectionChanges) {
    const char* kNamed = "SELECT id, name FROM t WHERE id = ?";
    const char* kStatements[] = {"SELECT * FROM t, (SELECT 0 AS one) u WHERE id = ?",
                                 "SELECT * FROM t WHERE id = ?"};
    const auto firstRow = [&](const char* sql) {
        std::string row;
        const Records records = ado.Select(sql, {Int(1)});
        for (const auto& field : Items(*Get(records, &Recordset::get_Fields))) {
            if (Get(field, &ado::Field::get_Name) != "one")
                row += Show(Get(field, &ado::Field::get_Value)) + " ";
        }
        return row;
    };
    // The named columns' row, or nothing where the table has lost one of them.
    const std::tuple<const char*, const char*, const char*> kShapes[] = {
        {"id INTEGER PRIMARY KEY, name VARCHAR(9) DEFAULT 'x'", "I4:1 BSTR:x ", "I4:1 BSTR:x "},
        {"id INTEGER PRIMARY KEY, name DOUBLE DEFAULT 1.5", "I4:1 R8:1.5 ", "I4:1 R8:1.5 "},
        {"more SMALLINT DEFAULT 2, id INTEGER, name VARCHAR(9) DEFAULT 'y'", "I2:2 I4:1 BSTR:y ",
         "I4:1 BSTR:y "},
        {"id INTEGER", "I4:1 ", nullptr},
        {"id INTEGER, name SMALLINT DEFAULT 7", "I4:1 I2:7 ", "I4:1 I2:7 "},
    };
    for (const auto& [columns, row, named] : kShapes) {
        db.Run("DROP TABLE t");
        db.Run(std::string("CREATE TABLE t (") + columns + ")");
        db.Run("INSERT INTO t (id) VALUES (1)");
        if (named != nullptr)
            EXPECT_EQ(firstRow(kNamed), named) << columns;
        else
            EXPECT_NE(ado.TryRun(kNamed, {Int(1)}), S_OK) << columns;
        for (const char* sql : kStatements) EXPECT_EQ(firstRow(sql), row) << columns << ": " << sql;
    }
}

TEST_P(Reading, DescribingATableAlwaysAsksTheDatabase) {
    for (const bool isMandatory : {false, true}) {
        db.Run("DROP TABLE t");
        db.Run(std::string("CREATE TABLE t (a INTEGER") + (isMandatory ? " NOT NULL)" : ")"));
        const LONG attributes =
            Get(ado.Select("SELECT * FROM t WHERE 0=1").piField("a"), &ado::Field::get_Attributes);
        EXPECT_EQ((attributes & adFldIsNullable) == 0, isMandatory);
    }
}

}  // namespace
}  // namespace zdoldb::test
