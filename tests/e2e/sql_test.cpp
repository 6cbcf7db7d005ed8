// The SQL functions: connecting, running texts and reading results, and what they refuse.
#include "host/parameter_list.h"
#include "tests/e2e/fixture.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

using host::Call;
using host::ErrorOut;
using host::kUnused;
using host::SqlConnection;
using host::SqlResult;
using testing::HasSubstr;

// Checks the SQL functions from connecting to freeing, mostly through the SqlConnection and
// SqlResult wrappers. The fixture fills a table of three people, a test runs texts on a connection
// of its own, and Sql() then looks at what was stored apart from that connection. A result starts
// before its first row, so Next() has to succeed before a value can be read. The last test goes
// past the wrappers and hands the interface plain numbers, to fix what a caller gets for one that
// names nothing.
constexpr uint32_t kUnknownNumber = 0x7FFFFFFF;

// The tests count on these exact rows: ids 1 to 3 without a gap, and a NULL name in row 2 to tell
// a null from an empty text.
class SqlFunctions : public DatabaseTest {
protected:
    SqlFunctions() {
        Sql("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(40), city VARCHAR(40))");
        Sql("INSERT INTO people VALUES (1, 'Ann', 'Lyon'), (2, NULL, 'Oslo'), (3, 'Cy', 'Lima')");
    }

    // Opens another connection at each call, so a test can hold several or let one go at once.
    SqlConnection Connect() { return Library().ConnectSql(Parameters()); }
};
ON_EACH_ROUTE(SqlFunctions);

// Before the first row and after the last, no value can be read, and each way of reading says so.
void ExpectNoCurrentRow(SqlResult& rows) {
    // Pairs each way of reading with a name for the trace, so a failure tells which of the three
    // it was.
    const struct {
        const char* read;
        std::function<void()> run;
    } kReads[] = {
        {"row", [&] { rows.RowText(); }},
        {"text", [&] { rows.Text(1); }},
        {"bytes", [&] { rows.Binary(1); }},
    };
    for (const auto& [read, run] : kReads) {
        SCOPED_TRACE(read);
        EXPECT_EQ(ErrorOf(run).id, Err::NoCurrentRecord);
    }
}

TEST_P(SqlFunctions, ReadsAResultRowByRow) {
    SqlConnection db = Connect();
    // With 3 bound, the condition leaves rows 1 and 2: one with a name, one without.
    SqlResult rows = db.Execute(u"SELECT id, name AS who, city FROM people WHERE id < ? ORDER BY id", {3});
    ASSERT_EQ(rows.ColumnCount(), 3u);
    EXPECT_EQ(rows.ColumnName(1), u"id");
    EXPECT_EQ(rows.ColumnName(2), u"who");
    ExpectNoCurrentRow(rows);

    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.Text(2).AsText(), u"Ann");
    // The second argument ends the row after two columns, so Lyon is missing here.
    EXPECT_EQ(rows.RowText(u"|", 2), u"1|Ann");
    ASSERT_TRUE(rows.Next());
    EXPECT_TRUE(rows.Text(2).isNull());
    // A null leaves nothing between its separators, so the row text alone cannot tell it from an
    // empty text; isNull() can.
    EXPECT_EQ(rows.RowText(u"|"), u"2||Oslo");

    EXPECT_FALSE(rows.Next());
    // Asking again after the end must neither fail nor start over.
    EXPECT_FALSE(rows.Next());
    ExpectNoCurrentRow(rows);
    // Column names belong to the result and not to a row, so they can still be read after the end.
    EXPECT_EQ(rows.ColumnName(3), u"city");
}

TEST_P(SqlFunctions, OnlyAStatementWithColumnsHasAResult) {
    SqlConnection db = Connect();
    // Number 0 stands for no result. The change is stored all the same, as the read by Sql() below
    // shows.
    EXPECT_EQ(db.Execute(u"UPDATE people SET city = ? WHERE id = ?", {u"Rome", 2}).number(), 0u);
    EXPECT_EQ(db.Execute(u"CREATE TABLE other (id INTEGER)").number(), 0u);
    EXPECT_EQ(Sql("SELECT city FROM people WHERE id = 2"), Rows{{"Rome"}});

    // A query that finds no row still has a result with columns, unlike the two statements above.
    SqlResult none = db.Execute(u"SELECT id, name FROM people WHERE id > 3");
    EXPECT_EQ(none.ColumnCount(), 2u);
    EXPECT_FALSE(none.Next());
}

TEST_P(SqlFunctions, ResultsAreReadSideBySideAndOutliveTheirConnection) {
    // Optional, so that the connection can be ended while both results are still being read.
    std::optional<SqlConnection> db = Connect();
    SqlResult up = db->Execute(u"SELECT id FROM people ORDER BY id");
    SqlResult down = db->Execute(u"SELECT id FROM people ORDER BY id DESC");
    CNatString read;
    while (up.Next() && down.Next()) {
        // The passes add "13", "22" and "31", which make "132231".
        read += up.RowText() + down.RowText();
        // The first pass ends the connection and the later ones find it empty, so two of the three
        // rows are read from each result without it.
        db.reset();
    }
    EXPECT_EQ(read, u"132231");
}

TEST_P(SqlFunctions, DescribesAResult) {
    SqlConnection db = Connect();
    // The result is a temporary that ends with this statement, so the description must stand
    // without it.
    const HostRef<ITableDesc> description = db.Execute(u"SELECT id, name FROM people").Describe();
    ASSERT_EQ(description->nGetItemCount(), 2u);

    // Items of a description count from 0, so 1 is the second column, whereas Text(1) of a result
    // is the first.
    const auto name = HostRef<IItemDesc>::Adopt(description->piGetItem(1));
    EXPECT_EQ(CNatString(name->pszGetName()), u"name");
    EXPECT_EQ(name->nGetTypeCode(), ColumnType::UnicodeText);
    // The size is in bytes and has room for one character more than the column: 41 times 2 makes
    // 82.
    EXPECT_EQ(name->nGetElementSize(), (40 + 1) * sizeof(char16_t));
}

TEST_P(SqlFunctions, TakesAParameterFromAFile) {
    const TempFolder folder;
    SqlConnection db = Connect();
    const auto setName = [&](TextView path) {
        const CNatString sql = u"UPDATE people SET name = {file} WHERE id = 1";
        host::ParameterList parameters;
        // The place and length mark the six characters of {file}. The flags make the value a path,
        // whose file supplies the text to store.
        parameters.Add(CNatTypedValue::FromText(path), sql.nFind(u"{file}"), TextView(u"{file}").size(),
                       ParameterFlag::FromFile | ParameterFlag::FileIsText);
        uint32_t result = 0;
        Call(db.api(), &ISqlFunctions::nExecute, &result, db.number(), sql.psz(), parameters.get(), kUnused);
    };

    setName(folder.Write(u"name.txt", "Bea"));
    // A missing file must leave the row alone, so the name stays Bea and becomes neither null nor
    // empty.
    ErrorOf([&] { setName(folder.PathOf(u"missing.txt")); });
    EXPECT_EQ(Sql("SELECT name FROM people WHERE id = 1"), Rows{{"Bea"}});
}

TEST_P(SqlFunctions, ReportsARefusedStatementAndGoesOn) {
    SqlConnection db = Connect();
    const struct {
        const char16_t* sql;
        std::vector<Value> values;
        const char* shown;
    } cases[] = {
        {u"SELEKT 1", {}, "SELEKT 1"},
        {u"SELECT * FROM nowhere", {}, "nowhere"},
        {u"SELECT nothing_here FROM people WHERE name = ?", {u"Ann"}, "nothing_here"},
        {u"INSERT INTO people VALUES (?, ?, NULL)", {1, u"Twin"}, "Twin"},
    };
    for (const auto& refused : cases) {
        const Error error = ErrorOf([&] { db.Execute(refused.sql, refused.values); });
        EXPECT_EQ(error.id, Err::RecordsetOpenFailed) << refused.shown;
        // The last case breaks the primary key, yet it too is reported as a plain failure here.
        EXPECT_EQ(error.code, ErrorCode::Failure);
        // Twin is a bound value and does not occur in the statement's text, so the message must
        // show values as well.
        EXPECT_THAT(error.fullText, HasSubstr(refused.shown));
        EXPECT_THAT(error.fullText, HasSubstr("SQL State = "));
    }

    // Runs on the connection that was refused four times, and the count shows that Twin was not
    // stored.
    SqlResult count = db.Execute(u"SELECT COUNT(*) FROM people");
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.RowText(), u"3");
}

TEST_P(SqlFunctions, RefusesAColumnThatTheResultLacks) {
    SqlConnection db = Connect();
    SqlResult rows = db.Execute(u"SELECT id, name FROM people");
    // Standing on a row rules out NoCurrentRecord, so the column alone is the reason for each
    // refusal.
    ASSERT_TRUE(rows.Next());

    // Columns count from 1 and there are two, so 3 is the first too large, and 0 is refused like a
    // negative one.
    const std::pair<int32_t, Err> cases[] = {{3, Err::ColumnIndexTooLarge},
                                             {INT32_MAX, Err::ColumnIndexTooLarge},
                                             {0, Err::ColumnIndexNegative},
                                             {INT32_MIN, Err::ColumnIndexNegative}};
    for (const auto& [column, id] : cases) {
        EXPECT_EQ(ErrorOf([&] { rows.ColumnName(column); }).id, id) << column;
        EXPECT_EQ(ErrorOf([&] { rows.Text(column); }).id, id) << column;
        EXPECT_EQ(ErrorOf([&] { rows.Binary(column); }).id, id) << column;
    }
}

TEST_P(SqlFunctions, AReadOnlyConnectionWritesNothing) {
    ConnectionParameters parameters = Parameters();
    parameters.access = AccessMode::ReadOnly;
    SqlConnection db = Library().ConnectSql(parameters);

    EXPECT_TRUE(db.Execute(u"SELECT id FROM people").Next());
    ErrorOf([&] { db.Execute(u"DELETE FROM people"); });
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM people"), Rows{{"3"}});
}

TEST_P(SqlFunctions, AnswersForANumberThatItDoesNotKnow) {
    SqlConnection db = Connect();
    ISqlFunctions& api = db.api();
    // Both wrappers are temporaries that end with their statement, which leaves numbers that were
    // good once.
    const uint32_t freed = db.Execute(u"SELECT id FROM people").number();
    const uint32_t closed = Connect().number();
    CNatTypedValue value;
    uint32_t number = 1;

    // A refusal either leaves the error pointer null or hands out an error object whose id is 0.
    enum class Leaves { ErrorAlone, EmptyError };
    // Each call gets a fresh ErrorOut, so nothing remains from the one before. ASSERT_EQ leaves
    // just this lambda, and the calls after it still run.
    const auto expectRefusal = [&](Leaves leaves, auto operation, auto... arguments) {
        ErrorOut error;
        EXPECT_FALSE((api.*operation)(arguments..., error));
        ASSERT_EQ(error.get() != nullptr, leaves == Leaves::EmptyError);
        EXPECT_TRUE(!error.get() || error.get()->nGetErrorId() == 0);
    };
    using enum Leaves;
    using Api = ISqlFunctions;

    for (const uint32_t connection : {0u, closed, kUnknownNumber}) {
        SCOPED_TRACE(connection);
        // Disconnecting what is not connected counts as done, so a caller may do it twice.
        EXPECT_TRUE(api.bDisconnect(connection));
        expectRefusal(EmptyError, &Api::nExecute, &number, connection, u"SELECT 1", nullptr, kUnused);
        expectRefusal(EmptyError, &Api::bListColumns, &value, connection, u"people", kUnused);
        expectRefusal(EmptyError, &Api::bStartTransaction, kUnused, connection, kUnused);
        expectRefusal(EmptyError, &Api::bCommitTransaction, connection, kUnused, kUnused);
        expectRefusal(EmptyError, &Api::bRollbackTransaction, connection, kUnused, kUnused);
        expectRefusal(ErrorAlone, &Api::bListTables, &value, connection, nullptr, 1u);
        expectRefusal(ErrorAlone, &Api::piDescribeTable, connection, u"people", kUnused);
        expectRefusal(ErrorAlone, &Api::bGetProviderTypes, &value, connection, kUnused);
        expectRefusal(ErrorAlone, &Api::bLockTableInTransaction, connection, u"people", kUnused);
        expectRefusal(ErrorAlone, &Api::bSelectForUpdateInTransaction, connection, u"SELECT 1", kUnused);
    }
    for (const uint32_t result : {0u, freed, kUnknownNumber}) {
        SCOPED_TRACE(result);
        EXPECT_TRUE(api.bFreeResult(kUnused, result));
        // The count succeeds with 0 columns, the same answer that a statement without a result
        // would suggest.
        EXPECT_TRUE(api.nGetColumnCount(&number, kUnused, result));
        EXPECT_EQ(number, 0u);
        // No row and no error: a caller sees the same as at the end of a real result.
        expectRefusal(ErrorAlone, &Api::bFetchNext, kUnused, result, kUnused);
        expectRefusal(EmptyError, &Api::piDescribeResult, kUnused, result, kUnused);
        expectRefusal(EmptyError, &Api::bGetColumnText, &value, kUnused, result, 1, kUnused);
        expectRefusal(EmptyError, &Api::bGetRowText, &value, kUnused, result, u"\t", 0, kUnused);
        expectRefusal(EmptyError, &Api::bGetColumnValueText, &value, kUnused, result, 1, kUnused);
        expectRefusal(EmptyError, &Api::bGetColumnValueBytes, &value, kUnused, result, 1, kUnused);
    }
}

}  // namespace
}  // namespace zdoldb::test
