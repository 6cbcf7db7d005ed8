// A table that is not there, whatever its name holds.
#include <cstdlib>

#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

using host::SqlConnection;

// The database names a missing table in its message, where these would be conversions of printf.
const TextView kNames[] = {u"%s%s%s%s%s", u"%n%n%n%n", u"%p %x %d %%", u"100%"};

class MissingTables : public DatabaseTest {
protected:
    std::u16string QuotedForTheDatabase(TextView name) {
        const std::u16string quote = Database().isSqlite() ? u"\"" : u"`";
        return quote + std::u16string(name) + quote;
    }

    void LookForEach() {
        SqlConnection sql = Library().ConnectSql(Parameters());
        for (const TextView name : kNames) {
            SCOPED_TRACE(ToUtf8(name));
            EXPECT_FALSE(Db().Exists(CNatString(name)));
            EXPECT_NE(ErrorOf([&] { Db().Open(CNatString(name)); }).id, Err::None);
            EXPECT_NE(ErrorOf([&] { sql.Execute(u"SELECT * FROM " + QuotedForTheDatabase(name)); }).id,
                      Err::None);
            EXPECT_NE(ErrorOf([&] { sql.Execute(u"DELETE FROM " + QuotedForTheDatabase(name)); }).id,
                      Err::None);
        }
    }
};
ON_EACH_ROUTE(MissingTables);

// In a process of its own, so that a crash fails this test rather than ending the run.
TEST_P(MissingTables, AreReportedWhateverTheirNamesHold) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LookForEach();
            std::exit(HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "");
}

// MariaDB gives no table a name of more than 64 characters, or one that ends in a blank, and refuses
// to look for one; SQLite takes both. A table that cannot exist is not there, and creating it is refused
// in the database's own words.
TEST_P(MissingTables, AreNotThereWhereTheDatabaseCannotHaveThem) {
    constexpr size_t kLongerThanMariaDbAllows = 65;
    const std::u16string longName(kLongerThanMariaDbAllows, u'n');
    for (const CNatString& name : {CNatString(longName), CNatString(u"t ")}) {
        SCOPED_TRACE(ToUtf8(name));
        EXPECT_FALSE(Db().Exists(name));

        const HostRef<ITableDesc> description = TableBuilder(name).Column(u"id", ColumnType::Int32).Build();
        if (Database().isSqlite()) {
            Db().Create(description);
            EXPECT_TRUE(Db().Exists(name));
        } else {
            EXPECT_THAT(ErrorOf([&] { Db().Create(description); }).fullText,
                        testing::HasSubstr("Incorrect table name"));
            EXPECT_FALSE(Db().Exists(name));
        }
    }
}

}  // namespace
}  // namespace zdoldb::test
