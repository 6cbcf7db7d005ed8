// The listings that a provider may replace by its own. OLE DB does, so they are reached as linked code.
#include "component/listing/foreign_keys.h"
#include "component/listing/information_schema.h"
#include "oledb/component.h"
#include "tests/e2e/fixture.h"
#include "tests/support/services.h"

namespace zdoldb::test {
namespace {

using enum ListFlag;

// Calls the listing functions directly on a connection of its own, without the client that
// `DatabaseTest` would supply.
class GenericListing : public testing::Test {
protected:
    GenericListing() {
        // The order matters: `staff` refers to `region` and to the Boss table, and the view reads
        // `staff`. `region` has no primary key, so `c_region` refers to its unique key `place`.
        for (const char* sql : {
                 "CREATE TABLE region (country INT NOT NULL, code INT NOT NULL, UNIQUE KEY place (country, "
                 "code))",
                 R"(CREATE TABLE "Boss `é`" ("my id" INT PRIMARY KEY))",
                 R"(CREATE TABLE staff (boss INT, mate INT, country INT, code INT CHECK (code > 0),)"
                 R"( CONSTRAINT "a `boss`" FOREIGN KEY (boss) REFERENCES "Boss `é`" ("my id"))"
                 R"( ON DELETE SET NULL ON UPDATE NO ACTION,)"
                 R"( CONSTRAINT b_mate FOREIGN KEY (mate) REFERENCES "Boss `é`" ("my id"),)"
                 R"( CONSTRAINT c_region FOREIGN KEY (country, code) REFERENCES region (country, code))"
                 R"( ON DELETE CASCADE))",
                 "CREATE VIEW all_staff AS SELECT * FROM staff",
             }) {
            m_database.Run(sql);
        }
        // Not an `ASSERT_TRUE`, since a fatal assertion cannot be used in a constructor; a failure
        // is recorded and the test body still runs.
        EXPECT_TRUE(m_connection->bOpen(nullptr));
    }

    // Its records, with the name of the test's database written as "db".
    CNatString ListTables(ListFlags flags) {
        CNatTypedValue list;
        EXPECT_TRUE(
            bListTablesWithSchema(list, *m_connection, u"AND TABLE_SCHEMA = DATABASE()", flags, nullptr));
        CNatString records = list.text();
        records.ReplaceAll(m_database.settings().database, u"db");
        return records;
    }

    // Nothing after a failure.
    std::optional<CNatString> ListForeignKeys(TextView table, ListFlags flags) {
        // The starting text tells a call that succeeds without writing a list from one that writes
        // an empty list.
        CNatTypedValue list = CNatTypedValue::FromText(u"untouched");
        if (!bListForeignKeysOnConnection(list, *m_connection, table, nullptr, flags, nullptr))
            return std::nullopt;
        return list.text();
    }

private:
    // Members are built in this order and destroyed in reverse: the database must be there when
    // `ParametersOf` reads it, and the connection goes before the component.
    TestDatabase m_database{Route::MySqlProvider};
    HostRef<IComponent> m_component = HostRef<IComponent>::Adopt(CNatOleDbComponent::piCreate());
    ConnectionUse m_connection =
        gpComponent->piGetConnection(*host::MakeConnectionDesc(ParametersOf(m_database)));
};

TEST_F(GenericListing, ListsTablesWithTheirSchema) {
    // `Sorted` alone selects neither tables nor views, so nothing is listed.
    EXPECT_EQ(ListTables(Sorted), u"");
    EXPECT_EQ(ListTables(Views), u"db.all_staff");
    EXPECT_EQ(ListTables(Tables | Sorted), u"db.Boss `é`\r\ndb.region\r\ndb.staff");
    // With `Extended` the schema is a field of its own and not a prefix of the name. `all_staff`
    // comes before "Boss", so the order is not that of the character codes.
    EXPECT_EQ(ListTables(Tables | Views | Sorted | Extended),
              u"all_staff\tdb\t\tVIEW\r\nBoss `é`\tdb\t\tTABLE\r\nregion\tdb\t\tTABLE\r\nstaff\tdb\t\tTABLE");
}

TEST_F(GenericListing, ReadsForeignKeysFromTheDefinition) {
    // The last two fields are the update rule and then the delete rule. `c_region` has only ON
    // DELETE CASCADE and gives 2021 and 2022: an omitted rule reads as 2021, the same as RESTRICT
    // in the parser's test below. A key over two columns is shown by the names `place` and
    // `c_region`, not by its columns.
    EXPECT_EQ(ListForeignKeys(u"staff", Extended),
              u"a `boss`\tBoss `é`\tmy id\t0,N\tstaff\tboss\t0,1\t2020\t2023\r\n"
              u"b_mate\tBoss `é`\tmy id\t0,N\tstaff\tmate\t0,1\t2021\t2021\r\n"
              u"c_region\tregion\tplace\t0,N\tstaff\tc_region\t0,1\t2021\t2022");
    EXPECT_EQ(ListForeignKeys(u"staff", {}), u"");
    EXPECT_EQ(ListForeignKeys(u"Boss `é`", Extended), u"");
    // A view succeeds but leaves the result alone, unlike a table without foreign keys, which
    // gives an empty list, and a missing table, which fails.
    EXPECT_EQ(ListForeignKeys(u"all_staff", Extended), u"untouched");
    EXPECT_EQ(ListForeignKeys(u"nowhere", Extended), std::nullopt);
}

// `broken` lacks the parenthesis after its column and `cut` ends inside its name; both are dropped
// without losing `k` between them. `k` itself has a tab, doubled blanks, lower-case keywords and
// no blank before REFERENCES.
TEST(ParseForeignKeys, PassesOverWhatItDoesNotKnow) {
    const std::vector<ForeignKeyEntry> keys = ParseForeignKeys(
        u"CONSTRAINT `broken` FOREIGN KEY (`a` REFERENCES `p` (`a`),\n"
        u"CONSTRAINT\t`k`  foreign  key ( `a` , `b` )REFERENCES `p`(`x`,`y`) ON DELETE RESTRICT ON UPDATE "
        u"cascade,\n"
        u"CONSTRAINT `cut",
        u"t");
    // Fatal, because `front()` needs an entry.
    ASSERT_EQ(keys.size(), 1u);
    CNatString record;
    AppendForeignKeyEntry(record, keys.front(), Extended);
    // From the text alone the columns are joined by commas, "x,y" and "a,b", where the listing
    // above shows key names.
    EXPECT_EQ(record, u"k\tp\tx,y\t0,N\tt\ta,b\t0,1\t2022\t2021");
}

}  // namespace
}  // namespace zdoldb::test
