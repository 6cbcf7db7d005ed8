// The catalog's wrappers, and the lists that are read through them.
#include "oledb/adox/schema_catalog.h"
#include "tests/oledb/posix/catalog_fixture.h"

namespace zdoldb::test {
namespace {

using enum ListFlag;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The table refers to itself, which gives the tests a foreign key without a second table. The view
// adds one object that is no table. Column 1, boss, is a decimal, so reading it also asks for a
// scale.
class Catalog : public CatalogTest {
protected:
    Catalog() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY, boss DECIMAL(9,2) REFERENCES t)");
        Sql("CREATE VIEW v AS SELECT * FROM t");
    }

    Ref<CNatOleDbConnection> m_connection = MakeRef<CNatOleDbConnection>(
        u"key", *host::MakeConnectionDesc({.provider = kSqlServer, .source = u"shop"}));
};

// The results are ignored: the calls exist to reach each provider member named in the next test.
// Dropping one here would leave its rule unused, and that row would fail because nothing was
// refused.
void ReadEverything(CAdoxCatalog& catalog) {
    catalog.EnsureCatalog(MissingDatabase::Fail);
    catalog.nGetTableCount();
    catalog.nGetViewCount();
    catalog.piGetViewByIndex(0)->GetOwner();

    const Ref<CAdoxTableEntry> table = catalog.piGetTableByIndex(0);
    table->GetTypeText();
    table->nGetColumnCount();
    table->piGetColumn(1)->MapAdoTypeToItemType();
    table->piGetColumnByName(u"boss")->bIsNullableColumn();
    table->nGetIndexCount();

    const Ref<CAdoxIndexInfo> index = table->piGetIndex(0);
    index->pszGetIndexName();
    index->bIsPrimaryKeyIndex();
    index->bIsUniqueIndex();
    index->piGetIndexColumn(0)->pszGetColumnName();
}

TEST_F(Catalog, AFailureSaysWhereItHappenedAndOnWhat) {
    const struct {
        const char* member;
        const char* site;
        TextView table = {};
        TextView item = {};
    } kCases[] = {
        {"Catalog.New", "106.4"},
        {"Catalog.put_ActiveConnection", "106.5"},
        {"Catalog.get_Tables", "106.6"},
        {"Tables.get_Item", "106.7"},
        {"Views.get_Item", "106.9"},
        {"Views.get_Count", "106.11"},
        {"Catalog.GetObjectOwner", "106.12"},
        {"View.get_Name", "108.1"},
        {"Table.get_Name", "107.1"},
        {"Columns.get_Count", "107.19", u"t"},
        {"Columns.get_Item", "107.20", u"t"},
        {"Table.get_Indexes", "107.26", u"t"},
        {"Indexes.get_Item", "107.27", u"t"},
        {"Column.get_Name", "109.2", u"t"},
        {"Column.get_Type", "109.3", u"t", u"boss"},
        {"Column.get_NumericScale", "109.6", u"t", u"boss"},
        {"Column.get_Attributes", "109.8", u"t", u"boss"},
        {"Index.get_Name", "116.2", u"t"},
        {"Index.get_Unique", "116.4", u"t"},
        {"Index.get_Columns", "116.6", u"t"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.member);
        // Rules persist until cleared, so the refusal of the row before would otherwise stop the
        // walk ahead of the member under test.
        provider.ClearRules();
        provider.On(c.member).Refuse(E_ACCESSDENIED);

        CNatErrorInfo error;
        CAdoxCatalog catalog(m_connection->AdoConnection());
        ASSERT_FALSE(bCatchErrors(nullptr, &error, [&] { ReadEverything(catalog); }));
        EXPECT_EQ(error.nGetLastErrorId(), Err::StructureReadFailed);
        EXPECT_EQ(error.nGetAdoCode(), E_ACCESSDENIED);
        // The line break closes the site's number. Without it, 107.1 would also be found in
        // 107.19.
        EXPECT_THAT(ToUtf8(error.error().pszGetExtraText()),
                    HasSubstr(std::string("IEZDOLDB=") + c.site + "\r\n"));
        // The error names only what was known by then. When Column.get_Name fails, just the table
        // is reported, but when Column.get_Type fails, "boss" is too.
        EXPECT_EQ(CNatString(error.pszGetTableName()), c.table);
        EXPECT_EQ(CNatString(error.pszGetItemName()), c.item);
    }
}

TEST_F(Catalog, AsksForTheOwnerOfATableOrOfAView) {
    CAdoxCatalog catalog(m_connection->AdoConnection());
    catalog.EnsureCatalog(MissingDatabase::Fail);
    for (const auto& [type, owner] : {std::pair(adPermObjTable, u"ann"), std::pair(adPermObjView, u"bob")}) {
        // Each rule answers for one object type only, so a table that asks with the view's type,
        // or the reverse, gets the wrong owner.
        provider.On("Catalog.GetObjectOwner")
            .When([type = type](const ProviderCall& call) { return call.number(1) == type; })
            .Answer(Variant::Text(owner));
    }
    EXPECT_EQ(catalog.piGetTableByName(u"t")->GetOwner(), u"ann");
    EXPECT_EQ(catalog.piGetViewByIndex(0)->GetOwner(), u"bob");
}

TEST_F(Catalog, TellsTheOutcomesOfADropApart) {
    CAdoxSchemaCatalog catalog(*m_connection);
    ASSERT_TRUE(catalog.bOpenSchemaCatalog(MissingDatabase::Fail, nullptr));

    constexpr HRESULT kBareItemNotFound = HRESULT(0x80000CC1);
    for (const auto& [refusal, result] :
         {std::pair<HRESULT, DropResult>{DB_E_NOTABLE, DropResult::NoSuchTable},
          {kBareItemNotFound, DropResult::NoSuchTable},
          {adErrFeatureNotAvailable, DropResult::NotOffered},
          {E_FAIL, DropResult::Failed}}) {
        CNatErrorInfo error;
        // Each refusal serves a single call. The two drops after the loop therefore reach the
        // database: the first removes the table, the second no longer finds it.
        provider.On("Tables.Delete").Once().Refuse(refusal);
        EXPECT_EQ(catalog.nDropCatalogTable(u"t", &error), result);
        // A missing table is an outcome and not an error, so the error must stay empty for it.
        EXPECT_EQ(error.bHasError(), result != DropResult::NoSuchTable);
    }
    EXPECT_EQ(catalog.nDropCatalogTable(u"t", nullptr), DropResult::Dropped);
    EXPECT_EQ(catalog.nDropCatalogTable(u"t", nullptr), DropResult::NoSuchTable);
}

TEST_F(Catalog, CreatesAMissingDatabaseOnlyWhenAskedTo) {
    database.Drop();
    CAdoxSchemaCatalog catalog(*m_connection);
    CNatErrorInfo error;
    EXPECT_FALSE(catalog.bOpenSchemaCatalog(MissingDatabase::Fail, &error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::ConnectFailed);

    // A refused login does not mean that the database is missing, so it must not lead to an
    // attempt to create one.
    provider.On("Connection.Open").Once().Refuse(DB_SEC_E_AUTH_FAILED);
    EXPECT_FALSE(catalog.bOpenSchemaCatalog(MissingDatabase::Create, nullptr));
    EXPECT_THAT(provider.CallsOf("Catalog.Create"), testing::IsEmpty());

    provider.On("Catalog.Create").Once().Refuse(E_FAIL);
    // bConnect takes no mode of its own, yet after the open with MissingDatabase::Create it too
    // tries to create the database, and reports that failure by its own id.
    EXPECT_FALSE(m_connection->bConnect(&error));
    EXPECT_EQ(error.nGetLastErrorId(), Err::CreateDatabaseFailed);

    ASSERT_TRUE(catalog.bOpenSchemaCatalog(MissingDatabase::Create, nullptr));
    EXPECT_EQ(catalog.nGetTableCount(), 0u);
}

// ---- Lists ----

TEST_F(Catalog, EachFurtherTableCostsTheSameCallsToList) {
    host::Connection db = Connect(kSqlServer);
    std::vector<size_t> costs;
    for (int table = 0; table < 30; ++table) {
        Sql("CREATE TABLE t" + std::to_string(table) + " (a INTEGER REFERENCES t)");
        // Leaves only this round's calls to be counted.
        provider.calls.clear();
        db.ListTables(Tables | Views | SystemTables | Sorted | Extended);
        db.ListForeignKeys(u"*", Extended);
        costs.push_back(provider.calls.size());
    }
    // Compares what the thirtieth table added with what the second did. If each table caused
    // another pass over all the others, the later step would be larger.
    EXPECT_EQ(costs[29] - costs[28], costs[1] - costs[0]);

    // Counting is what asks the database for all its tables.
    EXPECT_LE(provider.CallsOf("Tables.get_Count").size(), 3u);
}

TEST_F(Catalog, AListThatFailsKeepsWhatCameBefore) {
    host::Connection db = Connect(kSqlServer);
    CNatTypedValue list;
    const auto listAll = [&] {
        // Called on the component directly, so that the list filled before a failure can still be
        // examined after the exception.
        host::Call(db.component(), &IComponent::bListTables, &list, db.description(),
                   (Tables | Views).bits());
    };

    // Tables are listed before views, so "t" is already in the list when the first view fails.
    provider.On("Views.get_Item").Refuse(E_FAIL);
    EXPECT_THAT(ErrorOf(listAll).what(), StartsWith("Cannot list the views."));
    EXPECT_EQ(CNatString(list.text()), u"t");

    // This failure comes before anything is listed, and the "t" of the previous call must be gone
    // as well.
    provider.On("Catalog.put_ActiveConnection").Refuse(E_FAIL);
    EXPECT_EQ(ErrorOf(listAll).id, Err::StructureReadFailed);
    EXPECT_EQ(CNatString(list.text()), u"");
    EXPECT_EQ(ErrorOf([&] { db.ListForeignKeys(u"*"); }).id, Err::StructureReadFailed);
}

TEST_F(Catalog, ListsOnlyForeignKeysAndReportsOneThatCannotBeRead) {
    host::Connection db = Connect(kSqlServer);
    provider.On("Key.get_UpdateRule").Answer(Variant::Int32(adRISetDefault));
    EXPECT_THAT(ToUtf8(db.ListForeignKeys(u"t", Extended)), EndsWith("\t0,1\t2023\t2021"));

    // The table's one key passes for a primary key in this call alone and must be skipped, which
    // leaves the list empty.
    provider.On("Key.get_Type").Once().Answer(Variant::Int32(adKeyPrimary));
    EXPECT_EQ(db.ListForeignKeys(u"t"), u"");

    provider.On("Column.get_RelatedColumn").Once().Refuse(E_FAIL);
    const host::Error refused = ErrorOf([&] { db.ListForeignKeys(u"t"); });
    EXPECT_EQ(refused.id, Err::ForeignKeysFailed);
    EXPECT_THAT(refused.fullText, HasSubstr("IEZDOLDB=124.1"));

    // A crash inside the provider has to arrive as an ordinary error with an id of its own.
    provider.On("Table.get_Keys").Crash();
    EXPECT_EQ(ErrorOf([&] { db.ListForeignKeys(u"t"); }).id, Err::ProviderFault);
}

TEST_F(Catalog, ListsDataSourcesAndTheFormatsOfTheNewestJet) {
    const std::string longText(80, 'x');
    // Enumerators are left out, the byte 0xE9 is read as é, and a description of 80 characters is
    // cut to 63.
    provider.sources = {{"A", "Caf\xE9"}, {"Finder", "", DBSOURCETYPE_ENUMERATOR}, {"B", longText}};
    EXPECT_EQ(client.ListProviders(), Concat(u"Café\tA\r\n", CNatString(63, u'x'), u"\tB"));

    provider.sources = {{"Microsoft.Jet.OLEDB.3.51", "Old"}};
    EXPECT_THAT(
        ToUtf8(client.ListProviders()),
        EndsWith("\r\nMS Exchange / Outlook\tMicrosoft.Jet.OLEDB.3.51;Extended Properties=Exchange 4.0;"));

    // The formats now move to version 4.0, although its name has blanks around it and is in lower
    // case.
    provider.sources.push_back({" microsoft.jet.oledb.4.0 ", "New"});
    const std::string list = ToUtf8(client.ListProviders());
    EXPECT_THAT(list,
                HasSubstr("4.0 \r\nMS Excel\tMicrosoft.Jet.OLEDB.4.0;Extended Properties=Excel 8.0;\r\n"));
    // Each line has one tab: two providers and eight formats make ten. Listing the formats for
    // both versions would give eighteen.
    EXPECT_EQ(std::ranges::count(list, '\t'), 2 + 8);

    // Without an enumerator the list is simply empty, and no error reaches the caller.
    provider.On("Enumerator.New").Refuse(E_FAIL);
    EXPECT_EQ(client.ListProviders(), u"");
}

}  // namespace
}  // namespace zdoldb::test
