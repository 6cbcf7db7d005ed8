/*
 * Opens, moves, locks and names files through Win32 handles. Reads and writes share one loop that
 * splits large transfers, and locks split their 64-bit ranges into the 32-bit halves that the
 * system takes. When opening, reading or writing fails, the reason stays in the thread's last
 * error code, so the cleanup on the way out must not disturb it. The path of an open file is put
 * together from two separate lookups, its drive and its name on the volume.
 */
#include "platform/file.h"

#include <algorithm>

#include "platform/modules.h"
#include "platform/win32.h"

// This needs the base types.
#include <winternl.h>

namespace zdoldb {
namespace {

// A single read or write counts its bytes in 32 bits.
constexpr size_t kMaxTransfer = size_t{1} << 30;

HANDLE HandleOf(const LocalFile& file) { return reinterpret_cast<HANDLE>(file.nHandle()); }
DWORD nLowHalf(uint64_t number) { return static_cast<DWORD>(number); }
DWORD nHighHalf(uint64_t number) { return static_cast<DWORD>(number >> 32); }

// While it lives, the system answers a missing disk with an error and not with a message box.
class NoMessageBoxes {
public:
    NoMessageBoxes() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    NoMessageBoxes(const NoMessageBoxes&) = delete;
    NoMessageBoxes& operator=(const NoMessageBoxes&) = delete;

    ~NoMessageBoxes() {
        // This runs after the guarded call but before the caller can ask for its error, so the
        // code is kept across SetErrorMode.
        const DWORD code = GetLastError();
        SetErrorMode(m_previous);
        SetLastError(code);
    }

private:
    UINT m_previous;
};

// Repeats a read or a write until all of `bytes` have moved or one call moves none.
template <class Byte, class Move>
bool bMoveAll(HANDLE file, std::span<Byte> bytes, size_t& done, Move move) {
    // Bytes that a failing call still moved count in `done`. An empty span makes no call and
    // succeeds.
    for (done = 0; done < bytes.size();) {
        DWORD count = 0;
        // With 2.5 GiB to move, the calls ask for 1 GiB, 1 GiB and 0.5 GiB if each moves all it is
        // asked for.
        const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kMaxTransfer));
        const bool succeeded = move(file, &bytes[done], wanted, &count, nullptr);
        done += count;
        if (!succeeded) return false;
        // A read that moves nothing has met the end of the file. That is a success, and `done`
        // tells how far it came.
        if (count == 0) break;
    }
    return true;
}

// LockFileEx and UnlockFileEx take the start of their range from this structure. Offset
// 0x100000005 becomes Offset 5 and OffsetHigh 1.
OVERLAPPED StartOf(FileRange range) {
    OVERLAPPED start = {};
    start.Offset = nLowHalf(range.offset);
    start.OffsetHigh = nHighHalf(range.offset);
    return start;
}

// Answers the path without its drive, such as \data\a.txt. The entry is looked up at run time, and
// `library` must outlive the call through `query`.
std::optional<std::u16string> PathOnVolume(HANDLE file) {
    const LoadedLibrary library("NTDLL");
    const auto query =
        pFindEntry<decltype(NtQueryInformationFile)>(library.handle(), "NtQueryInformationFile");
    // Laid out as the system's FILE_NAME_INFORMATION. A name longer than MAX_PATH units does not
    // fit, the query reports that as no success, and the answer is empty.
    struct {
        ULONG size;
        char16_t units[MAX_PATH];
    } name;
    IO_STATUS_BLOCK status;
    if (!query || !NT_SUCCESS(query(file, &status, &name, sizeof name, FileNameInformation)))
        return std::nullopt;
    // The size counts bytes and the name has no terminator: 24 bytes make 12 units.
    return std::u16string(name.units, name.size / sizeof(char16_t));
}

// The letter and the colon of the fixed drive that holds the volume. A and B are never fixed.
std::optional<std::u16string> DriveOfVolume(DWORD serialNumber) {
    for (char16_t letter = u'C'; letter <= u'Z'; ++letter) {
        const std::u16string drive = {letter, u':'};
        const std::u16string root = drive + u'\\';
        const WCHAR* name = pszToPlatform(root.c_str());
        DWORD found = 0;
        // The type is asked first, so removable and network drives are never queried for their
        // serial number.
        if (GetDriveTypeW(name) == DRIVE_FIXED &&
            GetVolumeInformationW(name, nullptr, 0, &found, nullptr, nullptr, nullptr, 0) &&
            found == serialNumber) {
            return drive;
        }
    }
    return std::nullopt;
}

}  // namespace

bool LocalFile::bOpen(const char16_t* path, const FileMode& mode) {
    // A file that is already open is let go first, even if the new path then fails to open.
    Close();
    const NoMessageBoxes quiet;
    m_handle = reinterpret_cast<intptr_t>(
        CreateFileW(pszToPlatform(path), static_cast<DWORD>(mode.access), static_cast<DWORD>(mode.share),
                    nullptr, static_cast<DWORD>(mode.disposition), static_cast<DWORD>(mode.hint), nullptr));
    return bIsOpen();
}

void LocalFile::Close() {
    if (bIsOpen()) CloseHandle(HandleOf(*this));
    m_handle = kClosed;
}

bool LocalFile::bRead(std::span<std::byte> buffer, size_t& done) {
    return bMoveAll(HandleOf(*this), buffer, done, ReadFile);
}

bool LocalFile::bWrite(std::span<const std::byte> bytes, size_t& done) {
    if (!bMoveAll(HandleOf(*this), bytes, done, WriteFile)) return false;
    // The last call succeeded but moved nothing, so the system left no reason of its own. Unlike a
    // read, a short write is a failure.
    if (done < bytes.size()) SetLastError(ERROR_WRITE_FAULT);
    return done == bytes.size();
}

// Answers the new position from the start of the file, whatever `from` is.
std::optional<uint64_t> LocalFile::nSeek(int64_t offset, SeekFrom from) {
    LARGE_INTEGER position;
    if (!SetFilePointerEx(HandleOf(*this), {.QuadPart = offset}, &position, static_cast<DWORD>(from))) {
        return std::nullopt;
    }
    return position.QuadPart;
}

bool LocalFile::bFlush() { return FlushFileBuffers(HandleOf(*this)); }

bool LocalFile::bSetEnd() { return SetEndOfFile(HandleOf(*this)); }

void LocalFile::Reserve(uint64_t size) { SetFileValidData(HandleOf(*this), static_cast<LONGLONG>(size)); }

// Without LOCKFILE_FAIL_IMMEDIATELY the call waits for the range, and without
// LOCKFILE_EXCLUSIVE_LOCK the lock is shared.
bool LocalFile::bLock(FileRange range, LockKind kind, LockWait wait) {
    const DWORD flags = (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                        (wait == LockWait::Fail ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    OVERLAPPED start = StartOf(range);
    return LockFileEx(HandleOf(*this), flags, 0, nLowHalf(range.length), nHighHalf(range.length), &start);
}

// The range must be exactly one that was locked; a part of it, or two neighbours at once, will not
// do.
bool LocalFile::bUnlock(FileRange range) {
    OVERLAPPED start = StartOf(range);
    return UnlockFileEx(HandleOf(*this), 0, nLowHalf(range.length), nHighHalf(range.length), &start);
}

std::optional<std::u16string> LocalFile::VolumePath() const {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(HandleOf(*this), &information)) return std::nullopt;
    // Only fixed drives with a letter are searched, so a file on a network share gets no path.
    const auto drive = DriveOfVolume(information.dwVolumeSerialNumber);
    const auto path = PathOnVolume(HandleOf(*this));
    return drive && path ? std::optional(*drive + *path) : std::nullopt;
}

bool bRemoveFile(const char16_t* path) {
    const NoMessageBoxes quiet;
    return DeleteFileW(pszToPlatform(path));
}

std::u16string FullPathOf(const char16_t* path) {
    std::u16string fullPath(MAX_PATH, u'\0');
    while (true) {
        // The answer is the length, or the room needed when the buffer is too small.
        const auto room = static_cast<DWORD>(fullPath.size());
        // The first try has room for 260 units. A path of 300 answers 301, with the terminator;
        // the second try then answers 300, which is below its room, and ends the loop. A failure
        // answers 0 and so gives an empty text.
        fullPath.resize(GetFullPathNameW(pszToPlatform(path), room, pszToPlatform(fullPath.data()), nullptr));
        if (fullPath.size() < room) return fullPath;
    }
}

}  // namespace zdoldb
