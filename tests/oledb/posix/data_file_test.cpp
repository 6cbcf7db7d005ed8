// Reading and writing through a recordset, where a provider has ways of its own or fails.
#include "tests/oledb/posix/catalog_fixture.h"

namespace zdoldb::test {
namespace {

using host::Browse;
using host::Table;

// Works through the catalog interface on a table with three real rows, while rules make the
// provider refuse or fail at chosen calls.
class DataFile : public CatalogTest {
protected:
    DataFile() {
        Sql("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER)");
        Sql("INSERT INTO t VALUES (1, 10), (2, 20), (3, 30)");
    }

    Table Open(TextView providerName) {
        // A new connection replaces the one before it, so a Table from an earlier Open must be
        // gone by then.
        return m_connection.emplace(Connect(providerName))
            .Open(host::TableBuilder(u"t")
                      .Column(u"id", ColumnType::AutoId32)
                      .Column(u"n", ColumnType::Int32)
                      .Build());
    }

private:
    std::optional<host::Connection> m_connection;
};

// State and native number are the same in each case, so the code can come only from the ORA number
// in the text, in capitals or not.
TEST_F(DataFile, ReadsOraclesReasonForARefusal) {
    const std::pair<std::string, ErrorCode> kCases[] = {
        {"ora-00001: unique constraint violated", ErrorCode::DuplicateKey},
        {"ORA-02290: check constraint violated", ErrorCode::ConstraintViolated},
        {"ORA-01400: cannot insert NULL", ErrorCode::MandatoryValueMissing},
        {"ORA-01653: unable to extend table", ErrorCode::Failure},
    };
    Table table = Open(kOracle);
    for (const auto& [text, code] : kCases) {
        provider.On("Recordset.Update").Once().Refuse(E_FAIL, {{text, "HY000", 1}});
        EXPECT_EQ(ErrorOf([&] { table.Add({{u"n", 5}}); }).code, code) << text;
    }
    EXPECT_EQ(table.Count(), 3);
}

TEST_F(DataFile, RefusesAnOwnIdentifierWhereTheProviderWould) {
    const auto errorOf = [](Table& table, auto write) {
        // Moves to the first record, so that Modify has a current one to work on.
        EXPECT_TRUE(table.By(u"id").First());
        return ErrorOf([&] { (table.*write)({{u"id", 9}}, WriteOption::FixIdentifier); }).id;
    };
    {
        // The block ends the life of this table before Open replaces its connection.
        Table server = Open(kSqlServer);
        EXPECT_EQ(errorOf(server, &Table::Add), Err::ForcedIdentityOnSqlServer);
        EXPECT_EQ(errorOf(server, &Table::Modify), Err::ForcedIdentityOnSqlServer);
    }
    Table jet = Open(kJet);
    EXPECT_EQ(errorOf(jet, &Table::Modify), Err::ForcedIdentityOnJet);
    // Both providers are known to refuse this, so the library raises the error itself before any
    // Update goes out. Adding with an own identifier does work on Jet, as the next line shows.
    EXPECT_THAT(provider.CallsOf("Recordset.Update"), testing::IsEmpty());
    jet.Add({}, WriteOption::FixIdentifier);
}

TEST_F(DataFile, LocksAsTheReadAsks) {
    Table table = Open(kSqlServer);
    for (const LockMode lock : {LockMode::None, LockMode::Write}) {
        table.Call(&ITable::bBrowseRead, u"id", Direction::First, true, lock, host::kUnused, 0);
        // Without a lock the recordset is still opened as optimistic, so that it can be written
        // through.
        EXPECT_EQ(provider.statements.back().lockType,
                  lock == LockMode::Write ? adLockPessimistic : adLockOptimistic);
    }
}

TEST_F(DataFile, CountsTheRecordsetWhenSqlCannotCount) {
    Table table = Open(kSqlServer);
    provider.On("Recordset.Open")
        .When(
            [](const ProviderCall& call) { return call.statement->text.find("COUNT(") != std::string::npos; })
        .Refuse(E_FAIL);
    table.By(u"n").Filter({20}, {});
    // With COUNT refused, the records have to be counted through a recordset. The plain count
    // ignores the filter and gives 3; KeepBrowse counts from 20 upward and gives 2.
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Count(ReadOption::KeepBrowse), 2);
}

TEST_F(DataFile, ARowThatFailsToArriveIsNeitherSkippedNorMixedIntoTheRecord) {
    Table table = Open(kSqlServer);
    Browse byId = table.By(u"id");
    ASSERT_TRUE(byId.First());
    // Fails on n while the second row arrives, when its id may already have been read.
    provider.On("Field.get_Value").Of("n").Once().Refuse(E_FAIL);
    ErrorOf([&] { byId.Next(); });
    EXPECT_EQ(table[u"id"].AsInteger(), 1);

    // The write has to land on row 1, the record still shown. The following Next must then give
    // row 2, which failed to arrive before.
    table.Modify({{u"n", 11}});
    ASSERT_TRUE(byId.Next());
    EXPECT_EQ(table[u"n"].AsInteger(), 20);
    EXPECT_EQ(Sql("SELECT n FROM t"), (Rows{{"11"}, {"20"}, {"30"}}));
}

TEST_F(DataFile, ModifyingEveryRowTakesOneSelect) {
    Table table = Open(kSqlServer);
    provider.statements.clear();
    Browse byId = table.By(u"id");
    for (bool more = byId.First(); more; more = byId.Next()) table.Modify({{u"n", 0}});
    // The one statement is the browse itself: each change is written through its open recordset,
    // with no further read of the row.
    EXPECT_EQ(provider.statements.size(), 1u);
    EXPECT_EQ(Sql("SELECT DISTINCT n FROM t"), Rows{{"0"}});
}

}  // namespace
}  // namespace zdoldb::test
