// Local files, with the share modes and locks of Windows on both platforms.
//
// A call that fails leaves its reason, a system error code of Windows, in `GetLastError`. On Linux,
// share modes and locks hold among the files opened here, in any process; other programs pass them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zdoldb {

// The values are those of CreateFileW.
enum class FileAccess : uint32_t { None = 0, Write = 0x40000000, Read = 0x80000000, ReadWrite = 0xC0000000 };
enum class FileShare : uint32_t { None = 0, Read = 1, Write = 2, ReadWrite = 3 };
enum class FileDisposition : uint32_t {
    CreateNew = 1,
    CreateAlways = 2,
    OpenExisting = 3,
    OpenAlways = 4,
    TruncateExisting = 5,
};
enum class FileHint : uint32_t { None = 0, SequentialScan = 0x08000000, RandomAccess = 0x10000000 };

struct FileMode {
    FileAccess access;
    FileShare share;  // what others may do while the file is open
    FileDisposition disposition;
    FileHint hint = FileHint::None;
};

enum class SeekFrom : uint32_t { Start = 0, Current = 1, End = 2 };

struct FileRange {
    uint64_t offset;
    uint64_t length;
};

enum class LockKind { Shared, Exclusive };
enum class LockWait { Fail, Block };

// An open file, or none. On none, every operation fails.
class LocalFile {
public:
    LocalFile() = default;
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    ~LocalFile() { Close(); }

    // Closes the file that is open first. The system shows no message box.
    bool bOpen(const char16_t* path, const FileMode& mode);

    // Gives up the share mode and every lock.
    void Close();

    bool bIsOpen() const { return m_handle != kClosed; }
    intptr_t nHandle() const { return m_handle; }

    // `done` is the bytes moved, also after a failure. A read succeeds with fewer only at the end.
    bool bRead(std::span<std::byte> buffer, size_t& done);
    bool bWrite(std::span<const std::byte> bytes, size_t& done);

    // The new position.
    std::optional<uint64_t> nSeek(int64_t offset, SeekFrom from);

    bool bFlush();

    // Cuts or grows the file to the position.
    bool bSetEnd();

    // Asks the system to make the first `size` bytes ready for writing. It may decline.
    void Reserve(uint64_t size);

    bool bLock(FileRange range, LockKind kind, LockWait wait);
    bool bUnlock(FileRange range);

    // The file's path from the root of its local volume, whatever name it was opened by.
    std::optional<std::u16string> VolumePath() const;

private:
    static constexpr intptr_t kClosed = -1;

    intptr_t m_handle = kClosed;
};

bool bRemoveFile(const char16_t* path);

// `path` from the root; the file need not exist. Empty when it cannot be resolved.
std::u16string FullPathOf(const char16_t* path);

}  // namespace zdoldb
