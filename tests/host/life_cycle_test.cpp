// The built library, driven through its exports. Each test loads it anew.
#include <gmock/gmock.h>

#include "core/messages.h"
#include "host/runtime.h"
#include "tests/support/printers.h"

namespace zdoldb {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The ODBC driver manager, which both platforms have.
#ifdef _WIN32
constexpr const char* kLibraryWithoutExecution = "odbc32";
#else
constexpr const char* kLibraryWithoutExecution = "odbc";
#endif

// Each test gets a new fixture, and with it a newly loaded library, but the services belong to the
// whole process and outlast it. Whatever a test changes in them must therefore be put back.
class LifeCycle : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_loaded.handle(), nullptr);
        // Requests recorded before this test would otherwise show up in its first `TakeRequests`.
        m_services.requests.clear();
        m_library.bExternalInitLibrary();
    }

    // One test changes the language and whether it is lent. Later tests expect English, lent.
    void TearDown() override {
        m_services.language = nValueOf(Language::English);
        m_services.lendsLanguage = true;
    }

    intptr_t nNotify(Notification code) { return m_library.Execution(nValueOf(code), 0); }

    intptr_t nStart(ModuleHandle runtime, uint64_t level = 0, uint64_t skipsService7 = 0) {
        // The record lives on the stack and is passed by address, so it is valid only until
        // `Execution` returns.
        const StartRecord record{level, runtime, {}, skipsService7};
        return m_library.Execution(nValueOf(Notification::Start), reinterpret_cast<Word>(&record));
    }

    std::vector<uint32_t> TakeRequests() {
        std::vector<uint32_t> numbers;
        // The exchange empties the list while reading it, so a second call answers only what was
        // requested since the first.
        for (const Service service : std::exchange(m_services.requests, {}))
            numbers.push_back(nValueOf(service));
        return numbers;
    }

    // Whether the loaded library writes its messages in that language.
    bool bSpeaks(Language language) {
        // Asks the library for one message, then builds the same message in the wanted language
        // with the test program's own `MessageText`, and compares the two.
        char16_t text[200] = {};
        MessageTextRequest request{sizeof request, nValueOf(Msg::OutOfMemory), text, std::size(text), 0};
        m_library.CommandeComposante(nValueOf(MessageCommand::CopyText), reinterpret_cast<Word>(&request));

        const uint32_t wanted = nValueOf(language);
        // The pointer refers to a local variable, so it must be put back before returning. The
        // library has already answered by now, so the switch serves only the expected text.
        const uint32_t* const current = std::exchange(gpnMessageLanguage, &wanted);
        const CNatString expected = MessageText(Msg::OutOfMemory);
        gpnMessageLanguage = current;
        return expected == text;
    }

    // Must stay above `m_library`, whose entries are looked up in this handle: members are
    // initialized in the order of their declaration.
    const LoadedLibrary m_loaded{host::kLibraryName};
    const host::LibraryEntries m_library = host::LibraryEntries::FindIn(m_loaded.handle());
    host::Services& m_services = host::GetServices();
};

TEST_F(LifeCycle, NegotiatesVersions) {
    const struct {
        int32_t module;
        uint32_t version;
        bool compatible;
        uint32_t required;
    } kCases[] = {
        {7, 41, true, 41}, {7, 40, false, 41}, {28, 99, true, 41}, {28, 40, false, 41}, {5, 99, false, 0}};

    EXPECT_EQ(m_library.CheckVersion(), 28);
    for (const auto& c : kCases) {
        // Set to 0 for each case, so that the number required for one module cannot pass for the
        // next. Modules 7 and 28 need version 41; module 5 is refused even with 99, and 0 remains.
        uint32_t required = 0;
        EXPECT_EQ(m_library.bDLLCompatible(c.module, c.version, &required) != 0, c.compatible) << c.module;
        EXPECT_EQ(required, c.required) << c.module;
    }
}

TEST_F(LifeCycle, TheFirstStartAsksForTheServicesInOrder) {
    // The level of 15 is too low for the wish to skip service 7 to count, so 7 is still in the
    // list. With 16, in the next test, it is left out.
    EXPECT_EQ(nStart(GetProgramModule(), 15, 1), 1);
    EXPECT_THAT(TakeRequests(),
                ElementsAreArray({22, 9, 10, 12, 13, 21, 2, 18, 15, 20, 14, 17, 7, 1, 5, 3, 4, 8}));

    // The services are bound by now, so a further start succeeds without asking for any.
    EXPECT_EQ(nStart(GetProgramModule()), 1);
    EXPECT_THAT(TakeRequests(), IsEmpty());
}

TEST_F(LifeCycle, ANewerRecordCanLeaveOutService7) {
    EXPECT_EQ(nStart(GetProgramModule(), 16, 1), 1);
    EXPECT_THAT(TakeRequests(), testing::AllOf(testing::Contains(8), testing::Not(testing::Contains(7))));
}

TEST_F(LifeCycle, AStartWithAModuleBindsWhileTheServicesAreUnbound) {
    const LoadedLibrary stranger(kLibraryWithoutExecution);
    ASSERT_NE(stranger.handle(), nullptr);

    // Without a module the start succeeds but binds nothing, which leaves the services to a later
    // start.
    EXPECT_EQ(nStart(nullptr), 1);
    EXPECT_EQ(nStart(stranger.handle()), 0);
    // Repeated to show that a failed binding is not taken for a finished one: the module without
    // `Execution` is refused again, and the program's module can still bind below.
    EXPECT_EQ(nStart(stranger.handle()), 0);
    EXPECT_THAT(TakeRequests(), IsEmpty());

    EXPECT_EQ(nStart(GetProgramModule()), 1);
    EXPECT_THAT(TakeRequests(), testing::Contains(13));
}

// The notification answers 1 while the library listens and 2 once it has ceased. Starts are
// counted: after two of them the first stop leaves one, and only the second ends the listening.
TEST_F(LifeCycle, ListensUntilTheLastStop) {
    EXPECT_EQ(nNotify(Notification::Notify4963), 1);
    nStart(GetProgramModule());
    nStart(GetProgramModule());

    EXPECT_EQ(nNotify(Notification::Stop), 1);
    EXPECT_EQ(nNotify(Notification::Notify4963), 1);
    EXPECT_EQ(nNotify(Notification::Stop), 1);
    EXPECT_EQ(nNotify(Notification::Notify4963), 2);
}

TEST_F(LifeCycle, ListensUntilTheLibraryStops) {
    nStart(GetProgramModule());
    // The second initialization, after the one in `SetUp`, so it takes two terminations to end the
    // listening. No stop is sent: the last termination ends it although a start is still open.
    m_library.bExternalInitLibrary();

    m_library.ExternalTermLibrary();
    EXPECT_EQ(nNotify(Notification::Notify4963), 1);
    m_library.ExternalTermLibrary();
    EXPECT_EQ(nNotify(Notification::Notify4963), 2);
}

TEST_F(LifeCycle, AnswersTheOtherNotifications) {
    nStart(GetProgramModule());
    std::vector<intptr_t> answers;
    for (const uint32_t code : {4879, 5684, 5864, 5238, 1234})
        answers.push_back(m_library.Execution(code, 0));
    EXPECT_THAT(answers, ElementsAre(1, 1, 1, 0, 0));
}

// Before any start the library speaks French. Started without a language lent to it, it speaks
// English, whatever the services hold.
TEST_F(LifeCycle, SpeaksTheEditionsLanguageAndThenTheRuntimes) {
    EXPECT_TRUE(bSpeaks(Language::French));

    m_services.lendsLanguage = false;
    nStart(GetProgramModule());
    m_services.language = nValueOf(Language::Spanish);
    EXPECT_TRUE(bSpeaks(Language::English));

    nNotify(Notification::Stop);
    m_services.lendsLanguage = true;
    nStart(GetProgramModule());
    EXPECT_TRUE(bSpeaks(Language::Spanish));
    // Changed without a new start, and the library follows: it looks the language up when it
    // writes a message, and keeps no copy from the start.
    m_services.language = nValueOf(Language::French);
    EXPECT_TRUE(bSpeaks(Language::French));
}

TEST_F(LifeCycle, TheStandInRuntimeStartsAndStopsIt) {
    {
        // The fixture keeps the library loaded, so its entries can still ask, after the runtime
        // has gone, whether the library was stopped.
        const host::Runtime runtime;
        EXPECT_TRUE(bSpeaks(Language::English));
        EXPECT_EQ(nNotify(Notification::Notify4963), 1);
    }
    EXPECT_EQ(nNotify(Notification::Notify4963), 2);
}

}  // namespace
}  // namespace zdoldb
