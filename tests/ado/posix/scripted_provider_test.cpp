#include "tests/support/posix/scripted_provider.h"

#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using ado::Recordset;

TEST(ScriptedProvider, RecordsCansAndRefusesUnderAnyProviderName) {
    ScriptedProvider provider;
    provider.Can("ALL_TABLES",
                 {{{"a", adCurrency, 8}, {"b", adLongVarBinary}},
                  {{Variant::Currency({15000}), Bytes("xyz")}, {Variant::Null(), Variant::Null()}}});
    provider.On("Recordset.get_Status")
        .When([](const auto& call) { return call.row == 2; })
        .Answer(Int(adRecDeleted));
    provider.On("Recordset.MoveLast").Once().Refuse(E_ABORT, {{"first ", "HY000", 1}, {"second", {}, 0}});
    provider.On("Recordset.Close").Crash();
    provider.RefuseBindings(DB_E_BADTYPE, "BSTR:");

    const Client ado;
    Must(ado.Open(u"Provider=MSDAORA"));
    const Records records = ado.Select("SELECT * FROM ALL_TABLES WHERE n = ?", {Int(7)}, 3);
    EXPECT_EQ(Get(records.piField("a"), &ado::Field::get_Type), adCurrency);
    Variant chunk;
    Must(records.piField("b")->GetChunk(2, chunk.put()));
    EXPECT_EQ(Show(chunk), "BYTES:xy");
    EXPECT_EQ(records.FirstColumn(), (Row{"CY:1.5", "NULL"}));

    EXPECT_EQ(records->MoveLast(), E_ABORT);
    EXPECT_EQ(ado.ErrorText(), "first second");
    Must(records->MoveLast());
    EXPECT_EQ(Get(records, &Recordset::get_Status), adRecDeleted);
    EXPECT_ANY_THROW(records->Close());

    EXPECT_EQ(ado.TryRun("SELECT ?", {Text("a")}), DB_E_BADTYPE);
    EXPECT_EQ(ado.Select("SELECT ? AS a", {Int(1)}).Shown("a"), "DECIMAL:1");
    ASSERT_EQ(provider.statements.size(), 3u);
    EXPECT_EQ(provider.statements[0].parameters, Row{"I4:7"});
    EXPECT_EQ(provider.statements[0].maxRecords, 3);
    EXPECT_EQ(provider.CallsOf("Connection.Open").at(0).arguments[0].text(), u"Provider=MSDAORA");
}

TEST(ScriptedProvider, FailsEachCallInTurnOverARealDatabase) {
    TestDatabase db(Route::Sqlite);
    db.Run("CREATE TABLE t (a INTEGER)");
    int failed = 0;
    for (bool came = true; came; failed += came) {
        ScriptedProvider provider(ScriptedProvider::kAsGiven);
        const ProviderRule& rule = provider.FailCall(failed + 1);
        try {
            const Client ado(db);
            const auto catalog = piCreate(adox::kCatalogClass);
            Must(catalog->put_ActiveConnection(Variant::Object(ado.get())));
            const auto table = piItem(*Get(catalog, &adox::Catalog::get_Tables), Int(0));
            Must(ado.Select("SELECT a FROM " + Get(table, &adox::Table::get_Name)).Add({{"a", Int(1)}}));
            came = false;
        } catch (const std::runtime_error& error) {
            ASSERT_STREQ(error.what(), "Refused by the script.");
        }
        EXPECT_EQ(rule.nTimesApplied(), came);
    }
    EXPECT_GT(failed, 10);
    EXPECT_EQ(db.Run("SELECT a FROM t"), Rows{{"1"}});
}

}  // namespace
}  // namespace zdoldb::test
