/*
 * Compares the connection and table keys with their exact text. Both end in the same database
 * part, which holds the password as a number; ahead of it stand the context and connection name,
 * or the table name.
 */
#include "component/pool_keys.h"

#include "host/connection_desc.h"
#include "tests/support/services.h"

namespace zdoldb {
namespace {

TEST(PoolKeys, HoldThePasswordOnlyAsItsHash) {
    const auto connection = host::MakeConnectionDesc({.name = u"shop",
                                                      .provider = u"MSDASQL",
                                                      .source = u"dsn",
                                                      .password = u"ab",
                                                      .access = AccessMode::ReadOnly});
    const CNatString database =
        u"Provider=MSDASQL;ExtendedInformation=;Source=dsn;Database=;user "
        u"id=NULL;password=577586652208507816;access=R";

    EXPECT_EQ(BuildConnectionKey(*connection, 3), u"Context=3;Connection=shop;" + database);
    // Neither context 3 nor the name "shop" enters the table key.
    EXPECT_EQ(BuildTableKey(u"t", *connection), u"Table=t;" + database);
}

}  // namespace
}  // namespace zdoldb
