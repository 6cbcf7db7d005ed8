// The built library's component, on a machine that has no database.
#include <gmock/gmock.h>

#include "host/client/client.h"
#include "host/connection_desc.h"
#include "tests/support/error_of.h"

namespace zdoldb {
namespace {

using host::Call;
using host::ErrorOut;
using test::ErrorOf;
using testing::HasSubstr;

// The provider does not exist, so the connect fails on any machine. The error must name the source
// and the provider, which a maintainer needs to find the cause, but must not repeat the password
// given next to them.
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
        // The closing dot keeps a longer number, such as 1050, from matching. What follows it is
        // left open.
        EXPECT_THAT(error.fullText, testing::HasSubstr("IEZDOLDB=105."));
        EXPECT_THAT(error.fullText, testing::Not(testing::HasSubstr("sesame")));
    }
}

// Both requests answer the same object, and each adds a reference that the caller must release.
TEST(Component, HandsOutOneSqlFunctionsObject) {
    const host::Runtime runtime;
    host::Client client(runtime);
    IComponent& component = client.component();
    IHostInterface* first = component.piGetSubInterface(SubInterface::SqlFunctions);
    IHostInterface* second = component.piGetSubInterface(SubInterface::SqlFunctions);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // A number that stands for no object gives null, so there is nothing to release here.
    EXPECT_EQ(component.piGetSubInterface(SubInterface{2}), nullptr);

    const struct {
        const IHostInterface* object;
        int32_t version;
        int32_t id;
    } kHeaders[] = {{&component, 20, 17}, {first, 4, 2}};
    for (const auto& header : kHeaders) {
        EXPECT_EQ(header.object->nInterfaceVersion(), header.version);
        EXPECT_EQ(header.object->nInterfaceId(), header.id);
        EXPECT_EQ(header.object->nInterfaceSlot2(), -1);
        EXPECT_EQ(header.object->nInterfaceSlot3(), -1);
    }
    // The two pointers are one object with two references: the first release leaves 1, so `second`
    // is still valid, and the second leaves 0. The headers are read before this, as neither
    // pointer may be used afterwards.
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(second->Release(), 0u);
}

// Whichever component goes first, the other one goes on serving.
TEST(Component, TheNewestThatLivesServesTheLibrary) {
    // One runtime serves both passes, so the second pass also shows that the library gives out
    // working components after both earlier ones have gone.
    const host::Runtime runtime;
    for (const bool newestGoesFirst : {false, true}) {
        IComponent* older = runtime.library().piQueryInterface();
        IComponent* newer = runtime.library().piQueryInterface();
        EXPECT_NE(older, newer);
        IComponent* const leaving = newestGoesFirst ? newer : older;
        IComponent* const staying = newestGoesFirst ? older : newer;

        // Each component has a single reference, so 0 means that this one has ended before the
        // other is put to work. In the second pass it is the newer one that ends, and the older
        // must take over.
        EXPECT_EQ(leaving->Release(), 0u);
        CNatTypedValue text;
        EXPECT_TRUE(staying->bReturnEmptyText(&text)) << newestGoesFirst;
        EXPECT_EQ(staying->Release(), 0u);
    }
}

// An operation that only looks its connection up names one that is not in the pool, and says where it
// asked.
TEST(Component, NamesAConnectionThatIsNotPooled) {
    const host::Runtime runtime;
    host::Client client(runtime);
    IComponent& api = client.component();
    // `nowhere` owns the description and `d` only borrows it. The cases capture by reference, so
    // these locals must outlive the loop.
    const HostRef<IConnectionDesc> nowhere =
        host::MakeConnectionDesc({.name = u"nowhere", .provider = u"NoSuchProvider"});
    IConnectionDesc* const d = nowhere.get();
    CNatTypedValue report;
    const Word x = 0;

    // Each operation has a site number of its own. The line break belongs to the text searched
    // for: without it, "IEZDOLDB=5.1" would also be found in the reports of 5.12 and 5.13, and a
    // wrong site could pass.
    const std::pair<std::function<void()>, const char*> kCases[] = {
        {[&] { Call(api, &IComponent::bLockTable, d, u"t"); }, "IEZDOLDB=5.1\r\n"},
        {[&] { Call(api, &IComponent::bConnectionOperation, d, x); }, "IEZDOLDB=5.2\r\n"},
        {[&] { Call(api, &IComponent::bReportTableCapabilities, &report, d, u"t", 0u); }, "IEZDOLDB=5.3\r\n"},
        {[&] { Call(api, &IComponent::bCommitTransaction, d, u""); }, "IEZDOLDB=5.4\r\n"},
        {[&] { Call(api, &IComponent::bRollbackTransaction, d, u""); }, "IEZDOLDB=5.5\r\n"},
        {[&] { Call(api, &IComponent::bTransactionOperationA, d, x); }, "IEZDOLDB=5.12\r\n"},
        {[&] { Call(api, &IComponent::bTransactionOperationB, d, x); }, "IEZDOLDB=5.13\r\n"},
    };
    for (const auto& [operation, site] : kCases) {
        SCOPED_TRACE(site);
        const host::Error error = ErrorOf(operation);
        EXPECT_EQ(error.id, Err::UnknownConnection);
        EXPECT_EQ(error.code, ErrorCode::Failure);
        EXPECT_THAT(error.what(), HasSubstr("nowhere"));
        EXPECT_THAT(error.fullText, HasSubstr(site));
    }

    // The close and the provider's types report nothing.
    EXPECT_TRUE(api.bCloseConnection(d));
    // These calls are made directly, not through `Call`, so the test can look at the error slot
    // itself. The list answers false and still leaves the slot null: false alone does not mean
    // that there is an error to read.
    ErrorOut untouched;
    EXPECT_FALSE(api.bListProviderTypes(d, &report, untouched));
    EXPECT_EQ(untouched.get(), nullptr);
}

}  // namespace
}  // namespace zdoldb
