// Creating a table where providers differ or fail.
#include "platform/clock.h"
#include "tests/oledb/posix/catalog_fixture.h"
#include "tests/support/show_variant.h"

namespace zdoldb::test {
namespace {

using enum ColumnType;
using host::TableBuilder;
using testing::AllOf;
using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// Creates tables through a provider that refuses chosen steps, and checks which types, indexes and
// SQL are tried instead and what remains after a failure. Rules in `provider` decide where the
// catalog or the SQL fails; Given() and the recorded calls show the attempts, and Sql() and
// Tables() show what the database really holds. The fixture is also the clock for the length of
// each test, so waiting costs no time and adds up in `slept`.
class TableCreation : public CatalogTest, private IClock {
protected:
    // Puts the former clock back; otherwise gpClock would point to a destroyed fixture.
    ~TableCreation() override { gpClock = m_systemClock; }

    // One column for each kind of key: primary on an automatic number, duplicates allowed on a
    // text, unique on an amount.
    static HostRef<ITableDesc> Staff() {
        return TableBuilder(u"t")
            .Column(u"id", AutoId32)
            .PrimaryKey()
            .Column(u"name", Text, 20)
            .DuplicateKey()
            .Column(u"pay", Currency)
            .UniqueKey()
            .Build();
    }

    // The first argument of each call of a column's member.
    std::vector<int64_t> Given(const char* member, const char* column) const {
        std::vector<int64_t> numbers;
        for (const ProviderCall& call : provider.CallsOf(member)) {
            if (call.subject == column) numbers.push_back(call.number(0));
        }
        return numbers;
    }

    // Covers both members through which a statement can be sent, so it does not matter which one
    // the library picks. The member is compared first, as the rule sees other calls too.
    void RefuseSql(std::string start) {
        provider.On()
            .When([=](const ProviderCall& call) {
                return (call.member == "Recordset.Open" || call.member == "Command.Execute") &&
                       call.statement->text.starts_with(start);
            })
            .Refuse(E_FAIL);
    }

    // Leaves out the tables that SQLite keeps for itself, so an empty answer means that nothing
    // was left behind.
    Rows Tables() {
        return Sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    }

    std::chrono::milliseconds slept{0};

private:
    // Fixed, so that names built from the time can be predicted, such as the index name in the
    // Oracle test.
    std::chrono::seconds Now() override { return std::chrono::seconds(1700000000); }
    void Sleep(std::chrono::milliseconds time) override { slept += time; }

    // Installs this object as the clock and keeps the previous one in a single step, before the
    // test body runs.
    IClock* m_systemClock = std::exchange(gpClock, static_cast<IClock*>(this));
};

TEST_F(TableCreation, AColumnGetsTheFirstTypeThatIsAccepted) {
    // Three refusals at three stages. A refused put_Type moves "pay" on to adDecimal, and a
    // refused Columns.Append moves "name" on to adVarWChar. The refusal of the whole table names
    // no column; there "id" moves on to adBigInt, and the others keep the types they had reached.
    provider.On("Tables.Append").Once().Refuse(DB_E_BADPRECISION);
    provider.On("Column.put_Type").Of("pay").Once().Refuse(E_FAIL);
    provider.On("Columns.Append")
        .When([](const ProviderCall& call) { return call.number(1) == adVarChar; })
        .Refuse(DB_E_BADTYPE);
    Connect(kSqlServer).Create(Staff());

    EXPECT_THAT(Given("Column.put_Type", "id"), ElementsAre(adInteger, adBigInt));
    EXPECT_THAT(Given("Column.put_Type", "name"), ElementsAre(adVarChar, adVarWChar));
    EXPECT_THAT(Given("Column.put_Type", "pay"), ElementsAre(adCurrency, adDecimal));
    EXPECT_EQ(Sql("SELECT name, type FROM pragma_table_info('t')"),
              (Rows{{"id", "INTEGER"}, {"name", "VARCHAR(20)"}, {"pay", "DECIMAL(24,6)"}}));
    // No CREATE was sent, so the catalog alone made the table in spite of the refusals.
    EXPECT_THAT(provider.StatementTexts(), testing::Not(Contains(StartsWith("CREATE"))));
}

// Each column takes the size of its values, and the digits only with a type that has them; each index
// names its columns in order, with what the table gave them.
TEST_F(TableCreation, GivesEachColumnItsShapeAndEachIndexItsColumns) {
    const auto isTried = [](DataTypeEnum type) {
        return [=](const ProviderCall& call) { return call.number(0) == type; };
    };
    provider.On("Column.put_Type").Of("id").When(isTried(adUnsignedBigInt)).Refuse(E_FAIL);
    // Leaves adVarNumeric as the numeric type for "approx", so that its digits can be compared
    // with those of "exact", which gets its first choice.
    for (const DataTypeEnum type : {adDecimal, adNumeric}) {
        provider.On("Column.put_Type").Of("approx").When(isTried(type)).Refuse(E_FAIL);
    }
    // clang-format off
    Connect(kSqlServer).Create(TableBuilder(u"t")
        .Column(u"id", AutoId64).PrimaryKey()
        .Column(u"name", Text, 50).DuplicateKey()
        .Column(u"code", UnicodeText, 8)
        .Decimal(u"exact", 12, 4)
        .Decimal(u"approx", 12, 4)
        .CompositeKey(u"trio", {u"code", u"name", u"id"}).UniqueKey()
        .Build());
    // clang-format on

    EXPECT_THAT(Given("Column.put_Type", "id"), ElementsAre(adUnsignedBigInt, adBigInt));
    ASSERT_THAT(provider.CallsOf("Property.put_Value"), testing::SizeIs(1));
    // The value is a 16-bit -1, the number that VARIANT_TRUE has.
    EXPECT_EQ(Show(provider.CallsOf("Property.put_Value")[0].arguments[0]), "I2:-1");
    EXPECT_THAT(Given("Column.put_DefinedSize", "name"), ElementsAre(50));
    EXPECT_THAT(Given("Column.put_DefinedSize", "code"), ElementsAre(8));
    // Twelve digits before the point and four after it make a precision of 12 + 4 = 16.
    EXPECT_THAT(Given("Column.put_Precision", "exact"), ElementsAre(16));
    EXPECT_THAT(Given("Column.put_NumericScale", "exact"), ElementsAre(4));
    EXPECT_THAT(Given("Column.put_Type", "approx"), Contains(adVarNumeric));
    // adVarNumeric is accepted for "approx" without being given any digits.
    EXPECT_THAT(Given("Column.put_Precision", "approx"), IsEmpty());

    std::vector<std::string> indexColumns;
    // Tables and indexes both append columns through this member. A string as first argument marks
    // those of an index: "id" and "name" for the single keys, then the three of "trio" in the
    // order in which the key lists them.
    for (const ProviderCall& call : provider.CallsOf("Columns.Append")) {
        if (call.arguments[0].vt == VT_BSTR) indexColumns.push_back(Show(call.arguments[0]));
    }
    EXPECT_THAT(indexColumns, ElementsAre("BSTR:id", "BSTR:name", "BSTR:code", "BSTR:name", "BSTR:id"));
    std::vector<std::string> unique;
    for (const ProviderCall& call : provider.CallsOf("Index.put_Unique")) unique.push_back(call.subject);
    EXPECT_THAT(unique, ElementsAre("id", "trio"));
    EXPECT_THAT(KeysOf(*Connect(kSqlServer).Describe(u"t")),
                ElementsAre("id primary", "name duplicates", "trio(code,name,id) unique"));
}

TEST_F(TableCreation, ATypeRefusedInEveryFormIsReportedForItsBest) {
    // Both ways are closed, the catalog at its last step and SQL at its first, so that the error
    // has to report the two.
    provider.On("Tables.Append").Refuse(DB_E_BADTYPE);
    RefuseSql("CREATE");
    const host::Error error =
        ErrorOf([&] { Connect(kSqlServer).Create(TableBuilder(u"t").Column(u"v", Type25).Build()); });

    // Nine types are tried in turn, and then the first once more. The error therefore speaks of
    // the best type, adDBTimeStamp, which is ADO type 135, and not of the last resort.
    EXPECT_THAT(Given("Column.put_Type", "v"),
                ElementsAre(adDBTimeStamp, adDate, adDBDate, adDouble, adVarChar, adVarWChar, adBSTR,
                            adLongVarChar, adLongVarWChar, adDBTimeStamp));
    // The SQL attempt's error comes first, and the catalog's below it.
    EXPECT_EQ(error.id, Err::RecordsetOpenFailed);
    // Cuts off the SQL part, so that the texts checked next must come from the catalog's error.
    const std::string catalog =
        error.fullText.substr(error.fullText.find("could not be created through ADOX"));
    EXPECT_THAT(catalog, AllOf(HasSubstr("IEZDOLDB=106.19"), HasSubstr("item type 25, ADO type 135")));
}

TEST_F(TableCreation, DoesWithoutWhatTheProviderLacks) {
    // Without the properties the key on "id" cannot be marked as primary and remains merely
    // unique. The second index, on "name", is refused and left out, but the third is still
    // created.
    provider.On("Properties.get_Item").Refuse(adErrItemNotFound);
    provider.On("Indexes.Append").After(1).Once().Refuse(E_FAIL);
    host::Connection db = Connect(kSqlServer);
    db.Create(Staff());
    EXPECT_THAT(KeysOf(*db.Describe(u"t")), ElementsAre("id unique", "pay unique"));
}

TEST_F(TableCreation, SqlStartsAfreshWhereTheCatalogGaveUp) {
    // Two columns get their names and the third does not, so the catalog stops halfway. SQL must
    // then create all three columns and not just the missing one.
    provider.On("Column.put_Name").After(2).Refuse(E_FAIL);
    Connect(kSqlServer).Create(Staff());
    EXPECT_EQ(Sql("SELECT id, name, pay FROM t"), Rows());
    EXPECT_THAT(provider.StatementTexts(), Contains(ContainsRegex("^CREATE TABLE .* INTEGER  IDENTITY")));
}

TEST_F(TableCreation, AFailureDeletesOnlyWhatItHasCreated) {
    host::Connection db = Connect(kSqlServer);
    // The catalog fails at the third column and SQL at once, so nothing may remain of the attempt.
    provider.On("Column.put_Name").After(2).Once().Refuse(E_FAIL);
    RefuseSql("CREATE");
    EXPECT_THROW(db.OpenOrCreate(Staff()), host::Error);
    EXPECT_THAT(Tables(), IsEmpty());

    // The test for the table fails, and so the table is taken to be missing.
    Sql("CREATE TABLE t (id INTEGER, name VARCHAR(20), pay INTEGER)");
    Sql("INSERT INTO t VALUES (1, 'kept', 2)");
    // CREATE is allowed again, so this time creation fails because the table exists. The old row
    // must survive, as the clean-up may remove only a table that this attempt has made.
    provider.ClearRules();
    RefuseSql("SELECT");
    EXPECT_THROW(db.OpenOrCreate(Staff()), host::Error);
    // Sql() goes past the provider's rules and can read the table although SELECT is refused.
    EXPECT_EQ(Sql("SELECT name FROM t"), (Rows{{"kept"}}));
}

TEST_F(TableCreation, ATableThatCannotBeOpenedIsTakenBack) {
    // The table is created, but opening it afterwards fails. Create() then removes it, so that a
    // failed call leaves no table.
    RefuseSql("SELECT");
    EXPECT_THROW(Connect(kSqlServer).Create(Staff()), host::Error);
    EXPECT_THAT(Tables(), IsEmpty());
}

TEST_F(TableCreation, AFailedReplacementLeavesNothingToOpen) {
    host::Connection db = Connect(kSqlServer);
    host::Table table = db.Create(Staff());
    // Closes the catalog's way and the SQL way of creating. The object had an open table before,
    // so the error from bOpen shows that the failed replacement did not leave the old one in
    // reach.
    provider.On("Table.New").Refuse(E_FAIL);
    RefuseSql("CREATE");
    EXPECT_THROW(table.Call(&ITable::bCreateTable, db.description(), host::kUnused), host::Error);
    EXPECT_THROW(table.Call(&ITable::bOpen, db.description(), host::kUnused, host::kUnused), host::Error);
}

TEST_F(TableCreation, SqlDropsWhatTheCatalogCannot) {
    host::Connection db = Connect(kSqlServer);
    db.Create(Staff());
    // The catalog's refusal must not end the removal; a DROP statement has to follow it.
    provider.On("Tables.Delete").Refuse(adErrFeatureNotAvailable);
    db.Drop(Staff());
    EXPECT_THAT(Tables(), IsEmpty());
}

TEST_F(TableCreation, OracleGetsSqlAndIndexNamesOfItsOwn) {
    // The scripted database is SQLite, which does not know this clause, so the provider is told to
    // accept it.
    provider.Can("CASCADE CONSTRAINT", {});
    Connect(kOracle).Create(Staff());
    EXPECT_THAT(provider.CallsOf("Catalog.New"), IsEmpty());
    // The index name consists of a fixed prefix, the clock's 1700000000 and further digits.
    EXPECT_THAT(provider.StatementTexts(),
                AllOf(Contains("DROP TABLE t CASCADE CONSTRAINT"),
                      Contains(ContainsRegex(
                          R"(^CREATE TABLE t\( id NUMERIC\(10,0\) +PRIMARY KEY , name VARCHAR2\(20\))")),
                      Contains(ContainsRegex(R"(^CREATE  INDEX ZDIDX1700000000[0-9]+ ON t \( name \))"))));
}

TEST_F(TableCreation, WaitsAMinuteForJetToShowTheTable) {
    host::Connection db = Connect(kJet);
    // Each rule answers one lookup, so the table is missing twice and found the third time. With a
    // second of sleep after each miss that makes two seconds.
    for (int poll = 0; poll < 2; ++poll) provider.On("Tables.get_Item").Once().Refuse(adErrItemNotFound);
    db.Create(Staff()).Add();
    EXPECT_EQ(slept, std::chrono::seconds(2));

    // Starts the count afresh, so that the minute below belongs to the second Create() alone. When
    // the time is up, the error names the table and the table is deleted.
    slept = {};
    provider.On("Tables.get_Item").Refuse(adErrItemNotFound);
    EXPECT_THAT(ErrorOf([&] { db.Create(Staff()); }).what(), HasSubstr("'t'"));
    EXPECT_EQ(slept, std::chrono::minutes(1));
    EXPECT_THAT(Tables(), IsEmpty());
}

// The catalog cannot show a table by a name that only SQL reads, so none is waited for.
TEST_F(TableCreation, WaitsForNoTableThatOnlySqlNames) {
    // The lookup would fail each time, so any waiting would show in `slept` and end in an error.
    provider.On("Tables.get_Item").Refuse(adErrItemNotFound);
    Connect(kJet).Create(TableBuilder(u"`t`").Column(u"id", Int32).PrimaryKey().Build()).Add();
    EXPECT_EQ(slept, std::chrono::seconds(0));
    EXPECT_EQ(Tables(), (Rows{{"t"}}));
}

}  // namespace
}  // namespace zdoldb::test
