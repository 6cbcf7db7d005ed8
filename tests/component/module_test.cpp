/*
 * Checks the module's lock, its count of starts and stops, and its switch to another locale
 * service. These are global to the process, so each test leaves them as it found them for the next
 * one.
 */
#include "component/module.h"

#include <future>

#include "core/host_locale.h"
#include "tests/support/services.h"

namespace zdoldb {
namespace {

bool bAnotherThreadGetsTheLock() {
    // The try needs a thread of its own, because a reentrant lock would let its owner in again. A
    // lock that was gained is released before the answer is returned.
    return std::async(std::launch::async,
                      [] { return std::unique_lock(gcsModule, std::try_to_lock).owns_lock(); })
        .get();
}

TEST(Module, TheLockIsReentrantAndLeftOnEveryExit) {
    try {
        const ModuleLock outer;
        { const ModuleLock inner; }
        // The inner lock is gone by now, yet the outer one must still hold.
        EXPECT_FALSE(bAnotherThreadGetsTheLock());
        throw std::bad_alloc();
    } catch (const std::bad_alloc&) {
        EXPECT_TRUE(bAnotherThreadGetsTheLock());
    }
}

TEST(Module, KeepsTheSqlModulesVersionUntilItStartsAgain) {
    uint32_t required = 0;
    bIsCompatible(kSqlModule, 40, &required);
    bIsCompatible(kCoreModule, 50, &required);
    bStartLibrary();
    StopLibrary();
    // The start and stop in between were nested in the program's own start, so the 40 survives,
    // and the 50 of the other module did not replace it.
    EXPECT_EQ(gnKeptVersion, 40u);

    StopLibrary();
    bStartLibrary();
    EXPECT_EQ(gnKeptVersion, 0u);
}

// The test program holds one start, before and after.
TEST(Module, AStopBeyondTheStartsIsOnlyCounted) {
    uint32_t required = 0;
    StopLibrary();
    StopLibrary();
    bStartLibrary();
    bIsCompatible(kSqlModule, 40, &required);

    // The count goes from 0 to -1 and back. That start is not a first one, so the 40 stays.
    StopLibrary();
    bStartLibrary();
    EXPECT_EQ(gnKeptVersion, 40u);
    bStartLibrary();
}

TEST(Module, TakesAnotherLocaleService) {
    const auto Install = [](IHostLocaleService* service) {
        EXPECT_EQ(nNotify(nValueOf(Notification::ReplaceLocaleService), reinterpret_cast<Word>(service)), 1);
    };
    host::LocaleService cyrillic;
    cyrillic.SetCharset(204);

    Install(&cyrillic);
    EXPECT_EQ(nGetHostCodePage(), CodePage{1251});
    // The earlier service goes back before the local one is destroyed, or the module would keep a
    // dangling pointer.
    Install(&host::GetServices().locale);
    EXPECT_EQ(nGetHostCodePage(), CodePage::Western);
}

}  // namespace
}  // namespace zdoldb
