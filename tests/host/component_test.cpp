// The built library's component, on a machine that has no database.
#include <gmock/gmock.h>

#include "host/client/client.h"

namespace zdoldb {
namespace {

TEST(Component, AConnectThatFailsGivesAProperError) {
    const host::Runtime runtime;
    host::Client client(runtime);
    try {
        client.ConnectSql(
            {.provider = u"NoSuchProvider", .source = u"nowhere", .user = u"ann", .password = u"sesame"});
        FAIL() << "connected";
    } catch (const host::Error& error) {
        EXPECT_EQ(error.id, Err::ConnectFailed);
        EXPECT_THAT(error.what(),
                    testing::AllOf(testing::HasSubstr("nowhere"), testing::HasSubstr("NoSuchProvider")));
        EXPECT_THAT(error.fullText, testing::HasSubstr("IEZDOLDB=105."));
        EXPECT_THAT(error.fullText, testing::Not(testing::HasSubstr("sesame")));
    }
}

}  // namespace
}  // namespace zdoldb
