// Creating, opening, emptying and dropping a table.
#include <limits>

#include "tests/e2e/fixture.h"
#include "tests/support/descriptions.h"

namespace zdoldb::test {
namespace {

using enum ColumnType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// The catalog makes no column of this type, so a table that has one is created by SQL.
constexpr ColumnType kOnlyBySql = Double13;

// Create tries the catalog first and SQL when that fails. A column that the catalog cannot make
// forces the second.
enum class Way { Catalog, Sql };

class Creating : public DatabaseTest {
protected:
    // The extra column goes in last, after all that the caller declared, and into the caller's own
    // builder, so one builder is good for one call.
    static HostRef<ITableDesc> Build(TableBuilder& table, Way way) {
        if (way == Way::Sql) table.Column(u"bySql", kOnlyBySql);
        return table.Build();
    }

    static HostRef<ITableDesc> Simple(Way way = Way::Catalog) {
        return Build(TableBuilder(u"t").Column(u"id", Int32).PrimaryKey().Column(u"name", UnicodeText, 20),
                     way);
    }

    void OnBothWays(auto check) {
        for (const Way way : {Way::Catalog, Way::Sql}) {
            SCOPED_TRACE(way == Way::Catalog ? "through the catalog" : "by SQL");
            Sql("DROP TABLE IF EXISTS t");
            check(way);
        }
    }
};
ON_EACH_DATABASE(Creating);

// Byte i is i times 17, cut to eight bits: 00, 11, 22 up to FF for the first sixteen. As 17 is
// odd, 256 bytes in a row hold every value once, zero included.
host::Bytes Counting(size_t count) {
    host::Bytes bytes;
    while (bytes.size() < count) bytes.push_back(static_cast<std::byte>(bytes.size() * 17));
    return bytes;
}

template <class Number>
std::vector<Value> LimitsOf() {
    return {std::numeric_limits<Number>::lowest(), std::numeric_limits<Number>::max()};
}

// A length of 0 stands for a type that gets none, and an empty list of values for a table whose
// creation must fail.
struct TypeCase {
    ColumnType type;
    uint32_t length;
    std::vector<Value> values;
};

std::vector<TypeCase> TypeCases() {
    // Whole numbers sit at the ends of their ranges, except UInt64, which stops at INT64_MAX.
    // Dates are written as digits: 20240229235959999 is 29 February 2024, 23:59:59 and 999
    // milliseconds, and a time alone has nine digits. The memos of 70000 go beyond 65535, where a
    // 16-bit length would end.
    return {
        {Boolean, 0, {0, 1}},
        {Int8, 0, LimitsOf<int8_t>()},
        {UInt8, 0, LimitsOf<uint8_t>()},
        {Int16, 0, LimitsOf<int16_t>()},
        {UInt16, 0, LimitsOf<uint16_t>()},
        {Int32, 0, LimitsOf<int32_t>()},
        {UInt32, 0, LimitsOf<uint32_t>()},
        {Int64, 0, LimitsOf<int64_t>()},
        {UInt64, 0, {uint64_t{0}, uint64_t{INT64_MAX}}},
        {Float, 0, {-1.5f, 1024.25f}},
        {Double, 0, {-0.1, 1.0 / 3, 1.7e308}},
        {Currency, 0, {u"-123456789.000001", u"0.5"}},
        {Decimal, 0, {u"-12345678901.0001", u"0.25"}},
        {Character, 0, {u"x"}},
        {Text, 10, {u"l'été \\ 10", u"a"}},
        {FixedText, 4, {u"abcd"}},
        {UnicodeText, 6, {u"Ωμέγα!", u"名前"}},
        {TextMemo, 0, {CNatString(70000, u'é')}},
        {UnicodeMemo, 0, {CNatString(70000, u'語') + u"😀"}},
        {Binary, 16, {Counting(16)}},
        {CountedBinary, 300, {Counting(300), Counting(2)}},
        {BinaryMemo, 0, {Counting(70000)}},
        {Date, 0, {u"18991229", u"20240229", u"99991231"}},
        {Time, 0, {u"000001000", u"235959999"}},
        {DateTime, 0, {u"18991229060000000", u"20240229235959999"}},
        {Uuid, 0, {u"{00112233-4455-6677-8899-AABBCCDDEEFF}"}},
        {Uuid256, 0, {Counting(32)}},
    };
}

// SQL creates the standard types, and in MariaDB some of those hold less. Without values it has none.
std::vector<TypeCase> NarrowerInMariaDb() {
    // Unsigned types lose their upper half and times their milliseconds. In UTF-8, 30000 times é
    // makes 60000 bytes, which stays below the 65535 of a MariaDB TEXT column.
    return {
        {UInt16, 0, {0, INT16_MAX}}, {UInt32, 0, {0, INT32_MAX}}, {TextMemo, 0, {CNatString(30000, u'é')}},
        {UnicodeMemo, 0, {}},        {Time, 0, {u"235959000"}},   {DateTime, 0, {u"20240229235959000"}},
    };
}

// What the record held before each add is what a fresh read gives, and so is NULL.
void ExpectRoundTrip(Connection& db, const HostRef<ITableDesc>& description, std::vector<Value> values) {
    values.push_back(nullptr);
    Rows written;
    {
        // The table is closed at the end of this block, so the read below comes from a table
        // opened anew.
        Table table = db.Create(description);
        for (int32_t id = 0; const Value& value : values) {
            // Ids count up in the order of the values, so reading by id gives the rows in the
            // order written. The record is noted before the add, in the form that the table itself
            // shows.
            table.Set({{u"id", ++id}, {u"v", value}});
            written.push_back(RecordOf(table, {u"v"}));
            EXPECT_EQ(table[u"v"].isNull(), value.isNull());
            table.Add();
        }
    }
    Table table = db.Open(description);
    EXPECT_EQ(ReadAll(table, table.By(u"id"), {u"v"}), written);
}

TEST_P(Creating, EveryTypeKeepsItsValues) {
    OnBothWays([&](Way way) {
        for (TypeCase c : TypeCases()) {
            SCOPED_TRACE("type " + std::to_string(nValueOf(c.type)));
            for (const TypeCase& narrower : NarrowerInMariaDb()) {
                if (narrower.type == c.type && way == Way::Sql && !Database().isSqlite()) c = narrower;
            }
            TableBuilder table(u"t");
            table.Column(u"id", Int32).PrimaryKey();
            // The two numbers are the digits before and after the point: -12345678901.0001 has
            // eleven and four.
            c.type == Decimal ? table.Decimal(u"v", 11, 4) : table.Column(u"v", c.type, c.length);
            if (c.values.empty()) {
                EXPECT_THROW(Db().Create(Build(table, way)), Error);
            } else {
                EXPECT_NO_THROW(ExpectRoundTrip(Db(), Build(table, way), c.values));
            }
        }
    });
}

// A database of a kind that the library does not know gives its binary columns the type of the provider's
// that holds the most.
class CreatingOnAGenericSource : public Creating {};
INSTANTIATE_TEST_SUITE_P(, CreatingOnAGenericSource, testing::ValuesIn(kEachGenericSource),
                         testing::PrintToStringParamName());

TEST_P(CreatingOnAGenericSource, BinaryItemsKeepEveryByte) {
    const TypeCase kCases[] = {{Binary, 16, {Counting(16)}}, {BinaryMemo, 0, {Counting(70000)}}};
    OnBothWays([&](Way way) {
        for (const TypeCase& c : kCases) {
            SCOPED_TRACE("type " + std::to_string(nValueOf(c.type)));
            TableBuilder table(u"t");
            table.Column(u"id", Int32).PrimaryKey().Column(u"v", c.type, c.length);
            EXPECT_NO_THROW(ExpectRoundTrip(Db(), Build(table, way), c.values));
            // The database counts the bytes itself, which would show padding or loss that a write
            // and a read could hide between them. It has to find 16 and 70000.
            EXPECT_EQ(Sql("SELECT OCTET_LENGTH(v) FROM t WHERE id = 1"),
                      Rows{{std::to_string(c.values[0].AsBytes().size())}});
        }
    });
}

TEST_P(Creating, AutomaticValuesAreFilledIn) {
    for (const ColumnType type : {AutoId32, AutoId64}) {
        Table table = Db().Create(TableBuilder(u"t")
                                      .Column(u"id", type)
                                      .PrimaryKey()
                                      .Column(u"short", AutoUuid)
                                      .Column(u"long", AutoUuid256)
                                      .Build());
        // Two adds with no values set. The ids 1 and 2 make the sum 3, and each of the other
        // columns holds two different values. The table's record shows the last id, 2.
        table.Add();
        table.Add();
        EXPECT_EQ(table[u"id"].AsInteger(), 2);
        EXPECT_EQ(Sql(R"(SELECT SUM(id), COUNT(DISTINCT "short"), COUNT(DISTINCT "long") FROM t)"),
                  (Rows{{"3", "2", "2"}}));
    }
}

TEST_P(Creating, TheAutomaticIdentifierNeedNotComeFirst) {
    Table table =
        Db().Create(TableBuilder(u"t").Column(u"name", Text, 5).Column(u"id", AutoId32).PrimaryKey().Build());
    table.Add({{u"name", u"one"}});
    table.Add({{u"name", u"two"}});
    EXPECT_EQ(RecordOf(table), (Row{"two", "2"}));
    EXPECT_EQ(Sql("SELECT * FROM t ORDER BY id"), (Rows{{"one", "1"}, {"two", "2"}}));
}

TEST_P(Creating, KeysBecomeIndexes) {
    OnBothWays([&](Way way) {
        // UniqueKey and DuplicateKey apply to the column or composite key named just before them;
        // city_a is followed by neither and allows duplicates.
        Table table = Db().Create(Build(TableBuilder(u"t")
                                            .Column(u"id", Int32)
                                            .PrimaryKey()
                                            .Column(u"code", Text, 8)
                                            .UniqueKey()
                                            .Column(u"city", UnicodeText, 20)
                                            .DuplicateKey()
                                            .Column(u"a", Int16)
                                            .CompositeKey(u"a_code", {u"a", u"code"})
                                            .UniqueKey()
                                            .CompositeKey(u"city_a", {u"city", u"a"}),
                                        way));
        // The primary key comes back as a unique one when the catalog made the table, and as
        // primary when SQL did.
        EXPECT_THAT(
            KeysOf(*Db().Describe(u"t")),
            UnorderedElementsAre(way == Way::Sql ? "id primary" : "id unique", "code unique",
                                 "city duplicates", "a_code(a,code) unique", "city_a(city,a) duplicates"));

        table.Add({{u"id", 1}, {u"code", u"A"}, {u"city", u"Lyon"}, {u"a", 1}});
        table.Add({{u"id", 2}, {u"code", u"B"}});
        EXPECT_EQ(ErrorOf([&] { table.Add({{u"id", 2}, {u"code", u"C"}}); }).code, ErrorCode::DuplicateKey);
        EXPECT_EQ(ErrorOf([&] { table.Add({{u"id", 3}, {u"code", u"A"}}); }).code, ErrorCode::DuplicateKey);
    });
}

// In SQLite the names of indexes are shared by the whole database, so two tables can only have a
// key called code if the library keeps the stored names apart.
TEST_P(Creating, TwoTablesMayHaveKeysOfOneName) {
    for (const char16_t* name : {u"one", u"other"}) {
        Db().Create(TableBuilder(name).Column(u"code", Int32).UniqueKey().Build());
        EXPECT_THAT(KeysOf(*Db().Describe(name)), ElementsAre("code unique"));
    }
}

TEST_P(Creating, UsesTheNamesAsTheyAre) {
    const CNatString stored = u"l'été \"à\" `Köln`; --";
    for (const Way way : {Way::Catalog, Way::Sql}) {
        // The program calls the table summer, while its name in the database holds quotes of three
        // kinds, a semicolon and a comment mark. Were one of them not quoted, the statements would
        // break or do something else.
        const HostRef<ITableDesc> description =
            Build(TableBuilder(u"summer").StoredAs(stored).Column(u"order \"by\"", Int32).UniqueKey(), way);
        Db().Create(description).Add({{u"order \"by\"", 7}});
        EXPECT_EQ(Db().ListTables(), stored);
        EXPECT_EQ(Sql(R"(SELECT "order ""by""" FROM "l'été ""à"" `Köln`; --")"), (Rows{{"7"}}));

        Db().Drop(description);
        EXPECT_EQ(Db().ListTables(), u"");
    }
}

TEST_P(Creating, ReplacesATableAndOpensOrCreatesOne) {
    OnBothWays([&](Way way) {
        // The first call creates, the second finds the record that was added, and Create replaces
        // the table, so the count falls from 1 to 0.
        Db().OpenOrCreate(Simple(way)).Add({{u"id", 1}});
        EXPECT_EQ(Db().OpenOrCreate(Simple(way)).Count(), 1);
        EXPECT_EQ(Db().Create(Simple(way)).Count(), 0);
    });
}

TEST_P(Creating, CreatesTheDatabaseWithItsFirstTable) {
    Database().Drop();
    // The table object is asked for by description alone, with no connection opened first, since
    // its database is gone. Opening or creating the table has to make both.
    const HostRef<IConnectionDesc> missing = host::MakeConnectionDesc(Parameters());
    ITable* object =
        host::Call(Library().component(), &IComponent::bGetTableObject, missing.get(), Simple().get());
    Table(HostRef<ITable>::Adopt(object), missing, host::TableContext(0))
        .Call(&ITable::bOpenOrCreate, missing.get(), host::kUnused, host::kUnused);
    EXPECT_EQ(Db().ListTables(), u"t");
}

TEST_P(Creating, NeverCreatesAgainATableThatDiffers) {
    Sql("CREATE TABLE t (id INTEGER)");
    Sql("INSERT INTO t VALUES (1)");
    const Error error = ErrorOf([&] { Db().OpenOrCreate(Simple()); });
    // The table there has no name column. Opening fails on that, and its row must survive: only a
    // missing table may be created, not one that does not fit.
    EXPECT_EQ(error.id, Err::ItemMissing);
    EXPECT_EQ(Sql("SELECT * FROM t"), (Rows{{"1"}}));
}

// The last attempt is told first, by SQL, and the catalog's below it.
TEST_P(Creating, AFailureLeavesNoTableAndNothingToOpen) {
    // Type 8 is a column that both the catalog and SQL refuse, so both attempts leave their
    // message.
    const HostRef<ITableDesc> impossible =
        TableBuilder(u"t").Column(u"id", Int32).Column(u"v", Type8, 1).Build();
    const Error error = ErrorOf([&] { Db().Create(impossible); });
    EXPECT_EQ(error.id, Err::ItemTypeNotSupported);
    EXPECT_THAT(error.what(), StartsWith("The table 't' could not be created through SQL."));
    const size_t catalog = error.fullText.find("SQL was used for a second attempt at creating 't'.");
    ASSERT_NE(catalog, std::string::npos);
    EXPECT_LT(error.fullText.find("could not be created through SQL"), catalog);
    EXPECT_THAT(error.fullText.substr(catalog), HasSubstr("Column 'v', type 8."));
    EXPECT_FALSE(Db().Exists(u"t"));
    EXPECT_THROW(Db().Open(impossible), Error);
}

// The test for the table fails while a view of its name has lost its own table.
TEST_P(Creating, AFailureNeverDeletesWhatWasThere) {
    // Without base, t still stands in the catalog but cannot be read. A failed read taken for a
    // missing table could lead to a drop; once base is back, the view gives its row only if it was
    // left alone.
    Sql("CREATE TABLE base (id INTEGER, name VARCHAR(20))");
    Sql("CREATE VIEW t AS SELECT * FROM base");
    Sql("DROP TABLE base");
    EXPECT_THROW(Db().OpenOrCreate(Simple()), Error);

    Sql("CREATE TABLE base (id INTEGER, name VARCHAR(20))");
    Sql("INSERT INTO base VALUES (1, 'kept')");
    EXPECT_EQ(Sql("SELECT name FROM t"), (Rows{{"kept"}}));
}

TEST_P(Creating, ARefusedDropIsNotTakenForACreation) {
    // Each needs its own way to make the drop fail: SQLite refuses DROP TABLE for a view, and the
    // servers refuse it while a foreign key refers to the table.
    if (GetParam() == Route::Sqlite) {
        Sql("CREATE TABLE base (id INTEGER PRIMARY KEY)");
        Sql("CREATE VIEW t AS SELECT * FROM base");
    } else {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
        Sql("CREATE TABLE child (id INTEGER, FOREIGN KEY (id) REFERENCES t (id))");
    }
    const Error error = ErrorOf([&] { Db().Drop(Simple()); });
    EXPECT_EQ(error.id, Err::TableDefinitionFailed);
    EXPECT_THAT(error.fullText, Not(HasSubstr("created")));
    EXPECT_THAT(error.fullText, Not(HasSubstr("creating")));
}

TEST_P(Creating, EmptiesATableAndGoesOnWithIt) {
    Table table = Db().Create(Simple());
    for (const int32_t id : {1, 2, 3}) table.Add({{u"id", id}});
    ASSERT_TRUE(table.By(u"id").First());

    table.Empty();
    EXPECT_THAT(Sql("SELECT * FROM t"), IsEmpty());
    EXPECT_FALSE(table.By(u"id").First());

    // Id 2 was there before, so the add works only if the old record is really gone.
    table.Add({{u"id", 2}, {u"name", u"again"}});
    EXPECT_EQ(ReadAll(table, table.By(u"id")), (Rows{{"2", "again"}}));
}

TEST_P(Creating, DropsATableThatIsOpenOrMissing) {
    const HostRef<ITableDesc> description = Simple();
    {
        Table table = Db().Create(description);
        table.Add({{u"id", 1}});
        ASSERT_TRUE(table.By(u"id").First());

        table.Drop();
        EXPECT_FALSE(Db().Exists(u"t"));
        EXPECT_THROW(table.By(u"id").First(), Error);
        EXPECT_THROW(table.Call(&ITable::bOpen, Db().description(), host::kUnused, host::kUnused), Error);
    }
    // The block above has closed the table. What is dropped already may be dropped again without
    // an error.
    EXPECT_NO_THROW(Db().Drop(description));
}

}  // namespace
}  // namespace zdoldb::test
