/*
 * Checks the file streams on real files in a temporary folder: opening, reading, writing,
 * resizing, copying, locking, and the errors that these leave behind. Most tests use the fixture,
 * whose `OpenWith` replaces the contents of one file and opens it, while `Contents` reads that
 * file back without going through the stream. The error is kept in the stream and belongs to its
 * latest call, so a test looks at it before the next one.
 */
#include "core/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stream_file.h"
#include "platform/win32.h"
#include "tests/support/temp_folder.h"

namespace zdoldb {
namespace {

using namespace std::string_literals;

// Lets others read but not write while the stream is open, so a second open for writing fails.
constexpr FileMode kUpdate = {FileAccess::ReadWrite, FileShare::Read, FileDisposition::OpenAlways};
// Shares writing too, as it must to open a file that a `kUpdate` stream still holds.
constexpr FileMode kRead = {FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting};

std::span<const std::byte> BytesOf(std::string_view text) { return std::as_bytes(std::span(text)); }
bool bContains(TextView text, TextView part) { return text.find(part) != kNotFound; }

class Stream : public testing::Test {
protected:
    void OpenWith(std::string_view contents, const FileMode& mode = kUpdate) {
        // The file is about to be written anew, which the stream's own open would not allow.
        m_stream.Close();
        ASSERT_TRUE(m_stream.bOpen(m_folder.Write(u"file", contents), mode));
    }
    std::string Contents() const { return m_folder.Read(u"file"); }
    const CXError& error() const { return *m_stream.pGetError(); }

    // Declared before the stream, so it is destroyed after it.
    TempFolder m_folder;
    IXStream m_stream;
};

TEST_F(Stream, OpenAlwaysTellsWhetherItCreatedTheFile) {
    ASSERT_TRUE(m_stream.bOpen(m_folder.PathOf(u"file"), kUpdate));
    EXPECT_TRUE(m_stream.bWasCreated());

    // The first open shares no writing, so this succeeds only when that one is closed.
    ASSERT_TRUE(m_stream.bOpen(m_stream.pszGetPath(), kUpdate));
    // The open succeeds and still sets this code, which has to be read before another call
    // replaces it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(m_stream.bWasCreated());
}

TEST_F(Stream, AFailedOpenNamesTheFullPath) {
    CNatStreamFile file;
    EXPECT_EQ(file.pszGetPath(), nullptr);
    ASSERT_FALSE(file.bOpen(u"absent.txt", kRead));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    const std::u16string path = FullPathOf(u"absent.txt");
    const CXError& failure = *file.pGetError();
    EXPECT_EQ(file.pszGetPath(), path);
    EXPECT_EQ(failure.nGetLevel(), ErrorLevel::Ordinary);
    EXPECT_EQ(failure.nGetSystemCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(failure.messageIds()[0], Msg::FileOpenFailed);
    EXPECT_TRUE(bContains(failure.pszGetMessage(), path));
    EXPECT_EQ(failure.pszGetInfoText(InfoItem::EIT_SRCFILE), path);
}

TEST_F(Stream, AShortReadFailsOnlyWhenItMustBeExact) {
    OpenWith("0123456789");
    m_stream.SetDisplayPath(u"shown");
    std::byte buffer[10];
    EXPECT_FALSE(m_stream.bReadAt(6, buffer));
    // The file has only 4 bytes from offset 6 on. That is a failure of the read but not of the
    // system, so the system code is 0.
    EXPECT_EQ(error().nGetSystemCode(), 0u);
    EXPECT_TRUE(bContains(error().pszGetMessage(), u"shown"));
    EXPECT_TRUE(bContains(error().pszGetExtraText(), u"A lire=<10>, lu=<4>##\r\n##(IXStream)-Offset=<6>"));

    // Passing `read` accepts a short read: the same 4 bytes are now a success, which also clears
    // the earlier error.
    size_t read = 0;
    EXPECT_TRUE(m_stream.bReadAt(6, buffer, &read));
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(error().nGetLevel(), ErrorLevel::None);
}

TEST(StreamRetries, GoOnWhileBytesComeAndThenStop) {
    std::byte buffer[20];
    size_t total = 0;
    int calls = 0;
    const auto trickle = [&](std::span<std::byte> rest, size_t& done) {
        // Gives one byte on odd calls and none on even ones, so 20 bytes take 39 calls. An empty
        // call between two bytes must not end the read.
        done = ++calls % 2;
        SetLastError(ERROR_IO_PENDING);
        return rest.size() == done;
    };
    EXPECT_TRUE(bReadWithRetries(trickle, buffer, total));
    EXPECT_EQ(total, sizeof buffer);

    // Brings no byte at all, so the retries must come to an end.
    const auto stuck = [](std::span<std::byte>, size_t&) {
        return SetLastError(ERROR_SIGNAL_PENDING), false;
    };
    EXPECT_FALSE(bReadWithRetries(stuck, buffer, total));
}

TEST_F(Stream, ChangesOfSizeKeepTheData) {
    OpenWith("abc");
    EXPECT_TRUE(m_stream.bExtend(0));
    EXPECT_EQ(Contents(), "abc");
    EXPECT_TRUE(m_stream.bExtend(2));
    EXPECT_EQ(Contents(), "abc\0\0"s);
    // Takes the 5 bytes back to 3. Preallocating 3 then changes nothing, and 4 adds a single zero
    // byte.
    EXPECT_TRUE(m_stream.bSetEnd(-2, SeekFrom::End));
    EXPECT_TRUE(m_stream.bPreallocate(3));
    EXPECT_EQ(Contents(), "abc");
    EXPECT_TRUE(m_stream.bPreallocate(4));
    EXPECT_TRUE(m_stream.bWriteAt(1, BytesOf("X")) && m_stream.bFlush());
    EXPECT_EQ(Contents(), "aXc\0"s);

    EXPECT_EQ(m_stream.nGetSize(), 4);
    EXPECT_EQ(m_stream.ReadRegion(0, 1), std::vector{std::byte{'a'}});
    // Only one byte is left at offset 3, and a region that is not whole comes back empty.
    EXPECT_TRUE(m_stream.ReadRegion(3, 2).empty());
    // Just behind the byte written at 1: asking for the size and reading regions have not moved
    // the position.
    EXPECT_EQ(m_stream.nGetPosition(), 2u);
}

TEST_F(Stream, LinesEndAsAsked) {
    const struct {
        const char* contents;
        LineEnd ends;
        const char* lines;  // each followed by '|', or by '+' when it was cut
    } kCases[] = {
        {"a\r\nb\nc\rd", LineEnd::Any, "a|b|c|d|"},
        {"a\r\nb\nc\rd", LineEnd::OnlyCrLf, "a|b\nc\r+d|"},
        {"\r\n\nabcd\r\nabcde\r", LineEnd::Any, "||abcd|abcd+e|"},
        {"", LineEnd::Any, ""},
    };
    for (const auto& c : kCases) {
        OpenWith(c.contents);
        std::string lines;
        // Room for 4 characters and the null: `abcd` fits uncut, while `abcde` comes as `abcd`,
        // marked as cut, and then `e`.
        char line[5];
        for (bool cut; m_stream.bReadLineA(line, cut, c.ends);) lines += line + (cut ? "+"s : "|"s);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(Stream, FormattedTextIsWrittenInEitherWidth) {
    OpenWith("");
    EXPECT_EQ(m_stream.nWriteFormatA(u"%s=%d", u"é", 7), 3);
    EXPECT_EQ(Contents(), "\xE9=7");

    OpenWith("");
    // The whole text would be 2 + 2 + 2000 characters; it is cut at 1024.
    EXPECT_EQ(m_stream.nWriteFormatW(u"%s\r\n%2000d", u"Ωé", 7), 1024);
    char16_t line[8];
    bool cut = true;
    ASSERT_TRUE(m_stream.bSeek(0) && m_stream.bReadLineW(line, cut));
    EXPECT_EQ(TextView(line), u"Ωé");
    // Two letters and the line end, at 2 bytes each.
    EXPECT_EQ(m_stream.nGetPosition(), 8u);
}

TEST_F(Stream, CopiesSpanSeveralChunks) {
    std::string data;
    // Running numbers make the data differ from chunk to chunk, so one that is lost or misplaced
    // shows.
    for (int i = 0; data.size() < 200'000; ++i) data += std::to_string(i);
    OpenWith(data);
    ASSERT_TRUE(m_stream.bSaveToFile(m_folder.PathOf(u"part"), 5, 100'000));
    EXPECT_EQ(m_folder.Read(u"part"), data.substr(5, 100'000));
    EXPECT_EQ(m_stream.nGetPosition(), 100'005u);

    ASSERT_TRUE(m_stream.bLoadFromFile(m_folder.PathOf(u"part"), 10, IXStream::kToEnd));
    // The part starts at byte 5 of the data, so its offset 10 is byte 15. It is added at the end
    // of the stream, although the position was 100,005.
    EXPECT_EQ(Contents(), data + data.substr(15, 99'990));

    EXPECT_FALSE(m_stream.bLoadFromFile(m_folder.PathOf(u"absent"), 0, 1));
    EXPECT_EQ(error().nGetSystemCode(), ERROR_FILE_NOT_FOUND);
}

TEST_F(Stream, AFailedSaveLeavesNoFile) {
    // Opened without the right to read, so the copy fails at its source.
    OpenWith("abc", {FileAccess::Write, FileShare::Read, FileDisposition::OpenExisting});
    EXPECT_FALSE(m_stream.bSaveToFile(m_folder.PathOf(u"copy"), 0, 3));
    EXPECT_EQ(error().messageIds()[0], Msg::FileReadFailed);
    EXPECT_FALSE(m_folder.bHolds(u"copy"));
}

TEST_F(Stream, ALockThatIsHeldIsReported) {
    OpenWith("abc");
    IXStream other;
    ASSERT_TRUE(other.bOpen(m_stream.pszGetPath(), kRead) && other.bLockHeader(LockKind::Exclusive));
    EXPECT_FALSE(m_stream.bLock({1, 7}));
    EXPECT_EQ(error().nGetSystemCode(), ERROR_LOCK_VIOLATION);
    EXPECT_EQ(error().messageIds()[0], Msg::FileLockFailed);

    other.UnlockHeader(LockKind::Exclusive);
    EXPECT_TRUE(m_stream.bLock({1, 7}) && m_stream.bUnlock({1, 7}));
}

TEST_F(Stream, APathBeyondTheClassicLimitOpensAndIsDeleted) {
    const std::u16string path = m_folder.PathOf(std::u16string(250, u'n'));
    // Without this the test would prove nothing in a folder with a very short path.
    ASSERT_GT(path.size(), kMaxShortFilePath);
    ASSERT_TRUE(m_stream.bOpen(path, kUpdate));
    m_stream.Close();
    EXPECT_TRUE(bDeleteLocalFile(path));
    // The path is still known after `Close`, but the file is gone and `kRead` does not create one.
    EXPECT_FALSE(m_stream.bReopen(kRead));
}

}  // namespace
}  // namespace zdoldb
