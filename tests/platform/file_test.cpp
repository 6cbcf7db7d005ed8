/*
 * Checks that LocalFile opens, shares, locks and reports errors by the rules of Windows. Most
 * tests work in a temporary folder and compare the error code, which nOutcome reads straight after
 * the call. Sharing and locking belong to the single open, not to the process, so two LocalFile
 * objects in one test are enough to conflict.
 */
#include "platform/file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

using enum FileDisposition;

constexpr FileMode kShared = {FileAccess::ReadWrite, FileShare::ReadWrite, OpenExisting};

// ERROR_SUCCESS, or why the call failed.
DWORD nOutcome(bool succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

TEST(LocalFile, ADispositionDecidesWhatAnOpenFindsAndLeaves) {
    const struct {
        FileDisposition disposition;
        // The outcome is checked once with no file there and once with a file holding "old"; left
        // is what that file holds afterwards.
        DWORD whenAbsent, whenPresent;
        const char* left;
    } kCases[] = {
        {CreateNew, ERROR_SUCCESS, ERROR_FILE_EXISTS, "old"},
        {CreateAlways, ERROR_SUCCESS, ERROR_SUCCESS, ""},
        {OpenExisting, ERROR_FILE_NOT_FOUND, ERROR_SUCCESS, "old"},
        {OpenAlways, ERROR_SUCCESS, ERROR_SUCCESS, "old"},
        {TruncateExisting, ERROR_FILE_NOT_FOUND, ERROR_SUCCESS, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.disposition));
        const TempFolder folder;
        const FileMode mode = {FileAccess::Write, FileShare::None, c.disposition};
        // The temporary LocalFile lives to the end of the statement. Its closing therefore cannot
        // disturb the error code, and the exclusive open is gone before the folder is read.
        EXPECT_EQ(nOutcome(LocalFile().bOpen(folder.PathOf(u"new").c_str(), mode)), c.whenAbsent);
        EXPECT_EQ(folder.bHolds(u"new"), c.whenAbsent == ERROR_SUCCESS);
        EXPECT_EQ(nOutcome(LocalFile().bOpen(folder.Write(u"old", "old").c_str(), mode)), c.whenPresent);
        EXPECT_EQ(folder.Read(u"old"), c.left);
    }
}

TEST(LocalFile, FailuresHaveTheCodesOfWindows) {
    const TempFolder folder;
    LocalFile file;
    // A missing folder on the way and a missing file have different codes.
    EXPECT_EQ(nOutcome(file.bOpen(folder.PathOf(u"no/file").c_str(), kShared)), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(nOutcome(bRemoveFile(folder.PathOf(u"none").c_str())), ERROR_FILE_NOT_FOUND);

    constexpr FileMode kReading = {FileAccess::Read, FileShare::Read, OpenExisting};
    EXPECT_EQ(nOutcome(file.bOpen(folder.path().u16string().c_str(), kReading)), ERROR_ACCESS_DENIED);

    ASSERT_TRUE(file.bOpen(folder.Write(u"a", "abc").c_str(), kReading));
    size_t done = 0;
    EXPECT_EQ(nOutcome(file.bWrite(std::as_bytes(std::span("x")), done)), ERROR_ACCESS_DENIED);
    // The file has three bytes, so four back from its end would be position -1.
    EXPECT_EQ(nOutcome(file.nSeek(-4, SeekFrom::End).has_value()), ERROR_NEGATIVE_SEEK);
}

TEST(LocalFile, EachOpenMustAllowWhatTheOtherDoes) {
    const TempFolder folder;
    const std::u16string path = folder.Write(u"a", "abc");
    // Tells whether an open that shares this much tolerates another with that access. ReadWrite
    // access needs ReadWrite sharing.
    const auto allows = [](FileShare share, FileAccess access) {
        return share == FileShare::ReadWrite || (share == FileShare::Read && access == FileAccess::Read) ||
               (share == FileShare::Write && access == FileAccess::Write);
    };
    std::vector<FileMode> modes;
    for (const auto access : {FileAccess::Read, FileAccess::Write, FileAccess::ReadWrite}) {
        for (const auto share : {FileShare::None, FileShare::Read, FileShare::Write, FileShare::ReadWrite}) {
            modes.push_back({access, share, OpenExisting});
        }
    }
    for (const FileMode& a : modes) {
        LocalFile first;
        ASSERT_TRUE(first.bOpen(path.c_str(), a));
        for (const FileMode& b : modes) {
            // The test has to hold both ways. A reader that shares reading refuses a writer, even
            // if that writer shares everything. The twelve modes are tried against each other in
            // both orders, 144 pairs, as the result must not depend on who came first.
            const bool agree = allows(a.share, b.access) && allows(b.share, a.access);
            EXPECT_EQ(nOutcome(LocalFile().bOpen(path.c_str(), b)),
                      agree ? ERROR_SUCCESS : ERROR_SHARING_VIOLATION)
                << "modes " << &a - modes.data() << " and " << &b - modes.data();
        }
    }
}

TEST(LocalFile, ARefusedOpenDoesNotEmptyTheFile) {
    const TempFolder folder;
    const std::u16string path = folder.Write(u"a", "abc");
    LocalFile reader;
    ASSERT_TRUE(reader.bOpen(path.c_str(), {FileAccess::Read, FileShare::Read, OpenExisting}));
    // Sharing must be checked before the file is emptied, or a refused CreateAlways would still
    // destroy the contents.
    EXPECT_FALSE(LocalFile().bOpen(path.c_str(), {FileAccess::Write, FileShare::ReadWrite, CreateAlways}));
    EXPECT_EQ(folder.Read(u"a"), "abc");
}

TEST(LocalFile, LocksExcludeOtherOpensUntilUnlockedOrClosed) {
    const TempFolder folder;
    const std::u16string path = folder.Write(u"a", "abc");
    LocalFile first, second;
    ASSERT_TRUE(first.bOpen(path.c_str(), kShared) && second.bOpen(path.c_str(), kShared));
    const auto lock = [](LocalFile& file, FileRange range, LockKind kind) {
        return nOutcome(file.bLock(range, kind, LockWait::Fail));
    };

    // A range is a start and a length, so this one covers bytes 10 to 14: byte 14 conflicts and
    // byte 15 is free. The file has only three bytes; locks may lie beyond its end.
    EXPECT_EQ(lock(first, {10, 5}, LockKind::Exclusive), ERROR_SUCCESS);
    EXPECT_EQ(lock(second, {14, 1}, LockKind::Shared), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(lock(second, {15, 1}, LockKind::Exclusive), ERROR_SUCCESS);
    EXPECT_TRUE(first.bUnlock({10, 5}));
    // Two shared locks on one byte get along, even from different opens.
    EXPECT_EQ(lock(second, {14, 1}, LockKind::Shared), ERROR_SUCCESS);
    EXPECT_EQ(lock(first, {14, 1}, LockKind::Shared), ERROR_SUCCESS);

    std::atomic<bool> closing = false;
    std::thread waiter([&] {
        // The second open still holds byte 15 exclusively, so this waits until Close gives it up.
        // If it returned early, closing would still be false.
        EXPECT_TRUE(first.bLock({15, 1}, LockKind::Exclusive, LockWait::Block));
        EXPECT_TRUE(closing);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The flag must be set before Close, because the waiter may wake and check it at once.
    closing = true;
    second.Close();
    waiter.join();
}

TEST(LocalFile, NamesAreUnicodeAndResolveFromTheCurrentFolder) {
    const TempFolder folder;
    const std::u16string path = folder.PathOf(u"déjà.txt");
    LocalFile file;
    ASSERT_TRUE(file.bOpen(path.c_str(), {FileAccess::Write, FileShare::None, CreateNew}));
    EXPECT_TRUE(folder.bHolds(u"déjà.txt"));
    EXPECT_EQ(file.VolumePath(), path);
    // The file was opened without sharing, so it is closed before it is removed.
    file.Close();
    EXPECT_TRUE(bRemoveFile(path.c_str()));
    EXPECT_FALSE(folder.bHolds(u"déjà.txt"));

    EXPECT_EQ(FullPathOf(u"a.txt"), (std::filesystem::current_path() / "a.txt").u16string());
    // An empty name stays empty and does not turn into the current folder.
    EXPECT_EQ(FullPathOf(u""), u"");
}

}  // namespace
}  // namespace zdoldb
