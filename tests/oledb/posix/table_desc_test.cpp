// Describing a table where providers differ or fail.
#include "tests/oledb/posix/catalog_fixture.h"

namespace zdoldb::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;

// Each test starts from one table t whose three indexes are a primary key on id, a unique index on
// a alone and a plain index on the pair b and c. Expected keys are written as text: a key of one
// column goes by the column's name, a key of several by the index's name and its columns.
class TableDescription : public CatalogTest {
protected:
    TableDescription() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, a BIGINT NOT NULL, b DECIMAL(9,2), c VARCHAR(5))");
        Sql("CREATE UNIQUE INDEX by_a ON t (a)");
        Sql("CREATE INDEX b_c ON t (b, c)");
    }

    struct IndexRow {
        TextView index;
        TextView column;
        TextView uniqueness;
    };

    // Each row is given COLUMN_POSITION 1, so the order of the rows alone decides the order of a
    // key's columns. One row stands for one column, so an index of two columns takes two rows that
    // share a name.
    void CanOracleIndexes(std::initializer_list<IndexRow> rows) {
        CannedResult result = {
            {{"INDEX_NAME"}, {"COLUMN_NAME"}, {"COLUMN_POSITION", adInteger}, {"UNIQUENESS"}}};
        for (const IndexRow& row : rows) {
            result.rows.push_back({Variant::Text(row.index), Variant::Text(row.column), Variant::Int32(1),
                                   Variant::Text(row.uniqueness)});
        }
        provider.Can("SYS.ALL_IND_COLUMNS", result);
    }
};

TEST_F(TableDescription, OracleKeysComeFromTheDictionary) {
    // B before A in I1 yields I1(b,a). I2 and I3 name SYS_NC columns that t does not have, and the
    // whole index is dropped: keeping only the A of I2 would claim that a is unique by itself. ID
    // comes out as unique, not primary, because these rows say nothing of a primary key.
    CanOracleIndexes({{u"I1", u"B", u"UNIQUE"},
                      {u"I1", u"A", u"UNIQUE"},
                      {u"I2", u"A", u"UNIQUE"},
                      {u"I2", u"SYS_NC1$", u"UNIQUE"},
                      {u"I3", u"SYS_NC2$", u"UNIQUE"},
                      {u"I4", u"C", u"NONUNIQUE"},
                      {u"I5", u"ID", u"UNIQUE"}});
    EXPECT_THAT(KeysOf(*Connect(kOracle).Describe(u"t")),
                ElementsAre("id unique", "c duplicates", "I1(b,a) unique"));
    // The keys above come from the canned rows alone, so no catalog object may be created on the
    // way.
    EXPECT_THAT(provider.CallsOf("Catalog.New"), IsEmpty());
}

TEST_F(TableDescription, OracleIsAskedForTheOwnersTableInUpperCase) {
    CanOracleIndexes({});
    // These names are not tables of the fixture, so the query for the columns needs a canned
    // answer too.
    provider.Can("WHERE 0=1", {{{"A"}}});
    // The name splits at its last dot, so a.b.it's means owner A.B and table IT'S, with the quote
    // doubled in the literal. Without an owner the condition falls back on O'HARA. A dot in front
    // splits nothing off and stays in the table's name.
    for (const auto& [name, condition] : {
             std::pair(u"emp", "='O''HARA' AND ALL_IND_COLUMNS.TABLE_NAME='EMP'"),
             std::pair(u"a.b.it's", "='A.B' AND ALL_IND_COLUMNS.TABLE_NAME='IT''S'"),
             std::pair(u".emp", "='O''HARA' AND ALL_IND_COLUMNS.TABLE_NAME='.EMP'"),
         }) {
        Connect(kOracle).Describe(name);
        EXPECT_THAT(provider.StatementTexts().back(),
                    EndsWith(std::string("ALL_IND_COLUMNS.TABLE_OWNER") + condition +
                             " ORDER BY INDEX_NAME, COLUMN_POSITION"));
    }
}

TEST_F(TableDescription, AnOracleIndexThatIsHalfReadIsNoKey) {
    // Rows count from one here, so the refusal strikes the second row of I2. Keeping what was read
    // by then would report a as unique when only the pair is. I1 was complete and stays.
    CanOracleIndexes({{u"I1", u"C", u"NONUNIQUE"}, {u"I2", u"A", u"UNIQUE"}, {u"I2", u"B", u"UNIQUE"}});
    provider.On("Field.get_Value")
        .When([](const ProviderCall& call) { return call.row == 3; })
        .Refuse(E_FAIL);
    EXPECT_THAT(KeysOf(*Connect(kOracle).Describe(u"t")), ElementsAre("c duplicates"));
}

TEST_F(TableDescription, AnOracleNumberWithoutAScaleKeepsItsFraction) {
    constexpr int32_t kFloatingScale = 255;
    // Column b is declared DECIMAL(9,2), but a reported scale of 255 makes it an eight-byte
    // Double, since there is no fixed count of fraction digits to keep.
    provider.On("Field.get_NumericScale").Of("b").Answer(Variant::Int32(kFloatingScale));
    EXPECT_EQ(ColumnShape::Of(*piItemOf(*Connect(kOracle).Describe(u"t"), u"b")),
              (ColumnShape{ColumnType::Double, sizeof(double)}));
}

TEST_F(TableDescription, TwoProvidersFallBackOnTheCatalog) {
    CanOracleIndexes({{u"I1", u"A", u"UNIQUE"}, {u"I1", u"B", u"UNIQUE"}});
    const struct {
        TextView provider;
        HRESULT refusal;
        std::vector<std::string> keys;
    } kCases[] = {
        {kMySql, DB_E_NOTABLE, {"id primary", "a unique", "b_c(b,c) duplicates"}},
        {kMsOracle, E_FAIL, {"I1(a,b) unique"}},
    };
    // Opening the recordset for the columns is refused in both rounds, each with its own code, so
    // the description has to come from the catalog. The first round also takes its keys there,
    // while the second takes them from the canned index rows.
    for (const auto& c : kCases) {
        // This drops the refusals of the previous round, including the one on Tables.get_Item. The
        // canned index rows must outlast it, as the second round reads them.
        provider.ClearRules();
        provider.On("Recordset.Open")
            .When([](const ProviderCall& call) { return call.statement->text.ends_with("WHERE 0=1"); })
            .Refuse(c.refusal);
        host::Connection db = Connect(c.provider);
        EXPECT_TRUE(db.Exists(u"t"));
        EXPECT_FALSE(db.Exists(u"nowhere"));
        EXPECT_THROW(db.Describe(u"nowhere"), host::Error);

        const HostRef<ITableDesc> table = db.Describe(u"t");
        EXPECT_EQ(KeysOf(*table), c.keys);
        EXPECT_EQ(ColumnShape::Of(*piItemOf(*table, u"b")), (ColumnShape{ColumnType::Decimal, 4, 7, 2}));
        // In the second round the only key is the pair I1(a,b), yet a reports no duplicates while
        // b, second in the same index, allows them.
        EXPECT_FALSE(piItemOf(*table, u"a")->bAllowsDuplicates());
        EXPECT_TRUE(piItemOf(*table, u"b")->bAllowsDuplicates());

        // Being denied the lookup must surface as an error, not as an answer of false. The rule
        // stays in force until ClearRules, so it has to come last in the round.
        provider.On("Tables.get_Item").Refuse(E_ACCESSDENIED);
        EXPECT_THROW(db.Exists(u"t"), host::Error);
    }
}

TEST_F(TableDescription, ARefusalIsNotTakenForAMissingTable) {
    // Table t exists, but a permission error neither leads to the catalog nor counts as absence:
    // the caller gets the failure to open.
    provider.On("Recordset.Open").Refuse(DB_SEC_E_PERMISSIONDENIED);
    EXPECT_EQ(ErrorOf([&] { Connect(kSqlServer).Exists(u"t"); }).id, Err::RecordsetOpenFailed);
}

TEST_F(TableDescription, OneColumnOfAnUnknownTypeFailsIt) {
    // Column b is not left out of the description; the whole call fails.
    provider.On("Field.get_Type").Of("b").Answer(Variant::Int32(adChapter));
    EXPECT_EQ(ErrorOf([&] { Connect(kSqlServer).Describe(u"t"); }).id, Err::UnsupportedAdoType);
}

TEST_F(TableDescription, OpensWithTheKeysThatCanBeRead) {
    host::Connection db = Connect(kSqlServer);
    // Rules add up from here on, and each one costs only what depends on it. An unreadable table
    // type becomes UNKNOWN, and a catalog column named hidden matches nothing in t, which removes
    // the key on b and c.
    provider.On("Table.get_Type").Refuse(E_FAIL);
    provider.On("Column.get_Name").Of("c").Answer(Variant::Text(u"hidden"));
    EXPECT_EQ(CNatString(db.Describe(u"t")->pszGetTableType()), u"UNKNOWN");
    EXPECT_THAT(KeysOf(*db.Describe(u"t")), ElementsAre("id primary", "a unique"));

    provider.On("Index.get_Unique").Of("by_a").Refuse(E_FAIL);
    EXPECT_THAT(KeysOf(*db.Describe(u"t")), ElementsAre("id primary"));

    // The refusal takes effect although earlier calls succeeded, so each Describe creates its own
    // catalog. Without one the description still opens, with no keys.
    provider.On("Catalog.New").Refuse(E_FAIL);
    EXPECT_THAT(KeysOf(*db.Describe(u"t")), IsEmpty());
}

TEST_F(TableDescription, TheCatalogMarksUniqueColumnsThatCountUp) {
    Sql("CREATE TABLE u (narrow INT UNIQUE, wide BIGINT UNIQUE, tiny SMALLINT UNIQUE, loose INT)");
    Sql("CREATE INDEX by_loose ON u (loose)");
    provider.On("Field.get_Properties").Refuse(E_FAIL);
    // Each property now reads as true, as a 16-bit -1 and not as a Bool. Only unique columns of 32
    // or 64 bits turn into AutoId types: tiny is unique but too narrow, and loose has an index
    // that allows duplicates.
    provider.On("Property.get_Value").Answer(Variant::Int16(VARIANT_TRUE));

    const HostRef<ITableDesc> table = Connect(kJet).Describe(u"u");
    EXPECT_EQ(piItemOf(*table, u"narrow")->nGetTypeCode(), ColumnType::AutoId32);
    EXPECT_EQ(piItemOf(*table, u"wide")->nGetTypeCode(), ColumnType::AutoId64);
    EXPECT_EQ(piItemOf(*table, u"tiny")->nGetTypeCode(), ColumnType::Int16);
    EXPECT_EQ(piItemOf(*table, u"loose")->nGetTypeCode(), ColumnType::Int32);
}

}  // namespace
}  // namespace zdoldb::test
