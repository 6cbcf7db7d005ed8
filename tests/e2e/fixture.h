// What every test of the built library starts from: the library loaded by name, and an empty database.
//
//     class Search : public DatabaseTest {};
//     ON_EACH_DATABASE(Search);
//
//     TEST_P(Search, FindsARecord) {
//         Sql("CREATE TABLE t (id INTEGER PRIMARY KEY)");
//         EXPECT_FALSE(Db().Open(u"t").By(u"id").Find(1));
//     }
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/client/client.h"
#include "platform/utf8.h"
#include "tests/support/databases.h"
#include "tests/support/error_of.h"
#include "tests/support/printers.h"

namespace zdoldb::test {

using host::Browse;
using host::Connection;
using host::ConnectionParameters;
using host::Error;
using host::Table;
using host::TableBuilder;
using host::Value;

// The record's values as plain ODBC would give them, and those of every record along a browse. No
// `items` stands for all the columns.
Row RecordOf(Table& table, const std::vector<TextView>& items = {});
Rows ReadAll(Table& table, Browse browse, const std::vector<TextView>& items = {});

// Messages are in English. A test fails when it leaves a host string behind.
class DatabaseTest : public testing::TestWithParam<Route> {
protected:
    DatabaseTest();
    ~DatabaseTest() override;

    const host::Runtime& TheRuntime() const { return m_runtime; }
    host::Client& Library() { return *m_client; }
    TestDatabase& Database() { return m_database; }
    ConnectionParameters Parameters() const { return ParametersOf(m_database); }

    // A connection that is opened at its first use.
    Connection& Db();

    // Goes around the library.
    Rows Sql(const std::string& sql, const Row& parameters = {}) { return m_database.Run(sql, parameters); }

private:
    TestDatabase m_database{GetParam()};
    host::Runtime m_runtime;
    int64_t m_hostStrings;
    std::optional<host::Client> m_client;
    std::optional<Connection> m_connection;
};

}  // namespace zdoldb::test

#define ON_EACH_DATABASE(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kEachDatabase), testing::PrintToStringParamName())
#define ON_EACH_ROUTE(Suite) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(kEachRoute), testing::PrintToStringParamName())
