// The library's linked code on a scripted provider. Whichever provider a test names, SQLite answers.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/client/client.h"
#include "tests/support/databases.h"
#include "tests/support/descriptions.h"
#include "tests/support/error_of.h"
#include "tests/support/posix/scripted_provider.h"
#include "tests/support/services.h"

namespace zdoldb::test {

class CatalogTest : public testing::Test {
protected:
    static constexpr TextView kSqlServer = u"SQLOLEDB";
    static constexpr TextView kOracle = u"oraOLEDB.Oracle";
    static constexpr TextView kMsOracle = u"MSDAORA";
    static constexpr TextView kJet = u"Microsoft.Jet.OLEDB.4.0";
    static constexpr TextView kMySql = u"MySQLProv";

    // Tests vary only the provider's name. The apostrophe in the user's name goes along with every
    // connection, so code that handles the name must cope with a quote.
    host::Connection Connect(TextView providerName) {
        return client.Connect({.provider = providerName, .source = u"shop", .user = u"o'hara"});
    }

    // Goes around the library.
    Rows Sql(const std::string& sql) { return database.Run(sql); }

    // These four depend on each other in this order: the provider needs the database's connection
    // string, and the client needs the runtime. Destruction runs the other way, so the client goes
    // first and the database last.
    TestDatabase database{Route::Sqlite};
    ScriptedProvider provider{database.settings().AdoConnectionString()};
    host::Runtime runtime{LinkedEntries()};
    host::Client client{runtime};
};

}  // namespace zdoldb::test
