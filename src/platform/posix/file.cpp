#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "platform/win32.h"

namespace zdoldb {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFilePermissions = 0666;
constexpr auto kLockPollInterval = std::chrono::milliseconds(10);

bool bFail(DWORD code) {
    SetLastError(code);
    return false;
}

DWORD nSystemCode(int number) {
    switch (number) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR: return ERROR_ACCESS_DENIED;
        case EBADF: return ERROR_INVALID_HANDLE;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EROFS: return ERROR_WRITE_PROTECT;
        case ESPIPE: return ERROR_SEEK;
        case ETXTBSY: return ERROR_SHARING_VIOLATION;
        case EEXIST: return ERROR_FILE_EXISTS;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return ERROR_DISK_FULL;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        default: return ERROR_GEN_FAILURE;
    }
}

// Passes on the outcome of a system call, with the reason of a failure.
bool bChecked(bool succeeded) { return succeeded || bFail(nSystemCode(errno)); }

// The same for a call on `path`. Windows tells a missing folder from a missing file.
bool bChecked(bool succeeded, const fs::path& path) {
    if (succeeded || errno != ENOENT) return bChecked(succeeded);
    const bool folderExists = !path.has_parent_path() || access(path.parent_path().c_str(), F_OK) == 0;
    return bFail(folderExists && !path.empty() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
}

// Runs a conversion between UTF-16 and the system's names. A name that does not convert is refused,
// for a substitute would name another file.
template <class Conversion>
auto Converted(Conversion convert) -> std::optional<decltype(convert())> {
    try {
        return convert();
    } catch (const fs::filesystem_error&) {
        SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
}

std::optional<fs::path> NativePath(const char16_t* path) {
    return Converted([&] { return fs::path(path); });
}

template <class Bits>
constexpr bool bHas(Bits all, Bits one) {
    return (static_cast<uint32_t>(all) & static_cast<uint32_t>(one)) != 0;
}

// Emptying a file waits until its share modes are checked, so there is no O_TRUNC.
int nOpenFlags(const FileMode& mode) {
    int flags = O_CLOEXEC;
    if (bHas(mode.access, FileAccess::Write))
        flags |= bHas(mode.access, FileAccess::Read) ? O_RDWR : O_WRONLY;
    switch (mode.disposition) {
        case FileDisposition::CreateNew: return flags | O_CREAT | O_EXCL;
        case FileDisposition::CreateAlways:
        case FileDisposition::OpenAlways: return flags | O_CREAT;
        default: return flags;
    }
}

// ---- Locks. They belong to the open file, as on Windows, and not to the process. ----

struct flock LockRequest(short type, FileRange range) {
    struct flock request = {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = static_cast<off_t>(range.offset);
    request.l_len = static_cast<off_t>(range.length);
    return request;
}

short nLockType(LockKind kind) { return kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK; }

bool bLockedByAnother(int file, FileRange range, LockKind kind) {
    auto request = LockRequest(nLockType(kind), range);
    return fcntl(file, F_OFD_GETLK, &request) == 0 && request.l_type != F_UNLCK;
}

// Linux ties the kind of a lock to the file's access, so a file that lacks it takes the other kind.
bool bSetLock(int file, FileRange range, LockKind kind) {
    const int access = fcntl(file, F_GETFL) & O_ACCMODE;
    if (access != O_RDWR) kind = access == O_WRONLY ? LockKind::Exclusive : LockKind::Shared;
    auto request = LockRequest(nLockType(kind), range);
    return fcntl(file, F_OFD_SETLK, &request) == 0;
}

// ---- Share modes. An open file states each of its claims by locking one byte of that claim's own
// range, far beyond any data. ----

enum class Claim { Reads, Writes, DeniesReading, DeniesWriting };

constexpr uint64_t kClaimsStart = uint64_t{1} << 62;
constexpr uint64_t kClaimRangeLength = uint64_t{1} << 56;

constexpr FileRange RangeOf(Claim claim) {
    return {kClaimsStart + static_cast<uint64_t>(claim) * kClaimRangeLength, kClaimRangeLength};
}

// Stating a claim before looking for its opposite keeps two racing opens from both succeeding.
bool bClaim(int file, Claim claim, Claim opposite) {
    const uint64_t ownByte = static_cast<uint64_t>(getpid()) << 32 | static_cast<uint32_t>(file);
    bSetLock(file, {RangeOf(claim).offset + ownByte, 1}, LockKind::Shared);
    return !bLockedByAnother(file, RangeOf(opposite), LockKind::Exclusive) || bFail(ERROR_SHARING_VIOLATION);
}

bool bShare(int file, const FileMode& mode) {
    return (!bHas(mode.access, FileAccess::Read) || bClaim(file, Claim::Reads, Claim::DeniesReading)) &&
           (!bHas(mode.access, FileAccess::Write) || bClaim(file, Claim::Writes, Claim::DeniesWriting)) &&
           (bHas(mode.share, FileShare::Read) || bClaim(file, Claim::DeniesReading, Claim::Reads)) &&
           (bHas(mode.share, FileShare::Write) || bClaim(file, Claim::DeniesWriting, Claim::Writes));
}

// The part of `range` that lies below the claims.
FileRange DataPartOf(FileRange range) {
    const uint64_t offset = std::min(range.offset, kClaimsStart);
    return {offset, std::min(range.length, kClaimsStart - offset)};
}

// What remains of an open once the system has given the file.
bool bPrepare(int file, const fs::path& path, const FileMode& mode) {
    struct stat status;
    if (!bChecked(fstat(file, &status) == 0)) return false;
    if (S_ISDIR(status.st_mode)) return bFail(ERROR_ACCESS_DENIED);
    if (!S_ISREG(status.st_mode)) return true;
    if (!bShare(file, mode)) return false;

    const bool empties = mode.disposition == FileDisposition::CreateAlways ||
                         mode.disposition == FileDisposition::TruncateExisting;
    return !empties || bChecked(truncate(path.c_str(), 0) == 0);
}

// Repeats a read or a write until `size` bytes have moved or one call moves none.
template <class Move>
bool bMoveAll(int file, size_t size, size_t& done, Move move) {
    for (done = 0; done < size;) {
        const ssize_t count = TEMP_FAILURE_RETRY(move(done));
        if (count == 0) break;
        if (count < 0) return errno == EBADF && file >= 0 ? bFail(ERROR_ACCESS_DENIED) : bChecked(false);
        done += count;
    }
    return true;
}

}  // namespace

bool LocalFile::bOpen(const char16_t* path, const FileMode& mode) {
    Close();
    const auto native = NativePath(path);
    if (!native) return false;
    m_handle = TEMP_FAILURE_RETRY(open(native->c_str(), nOpenFlags(mode), kNewFilePermissions));
    if (bChecked(bIsOpen(), *native) && bPrepare(m_handle, *native, mode)) return true;
    Close();
    return false;
}

void LocalFile::Close() {
    if (bIsOpen()) close(std::exchange(m_handle, kClosed));
}

bool LocalFile::bRead(std::span<std::byte> buffer, size_t& done) {
    return bMoveAll(m_handle, buffer.size(), done,
                    [&](size_t at) { return read(m_handle, &buffer[at], buffer.size() - at); });
}

bool LocalFile::bWrite(std::span<const std::byte> bytes, size_t& done) {
    const auto writeFrom = [&](size_t at) { return write(m_handle, &bytes[at], bytes.size() - at); };
    return bMoveAll(m_handle, bytes.size(), done, writeFrom) &&
           (done == bytes.size() || bFail(ERROR_WRITE_FAULT));
}

std::optional<uint64_t> LocalFile::nSeek(int64_t offset, SeekFrom from) {
    const int whence = from == SeekFrom::Start ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    const off_t position = lseek(m_handle, offset, whence);
    if (position >= 0) return position;
    SetLastError(errno == EINVAL && offset < 0 ? ERROR_NEGATIVE_SEEK : nSystemCode(errno));
    return std::nullopt;
}

bool LocalFile::bFlush() { return bChecked(fsync(m_handle) == 0); }

bool LocalFile::bSetEnd() {
    const auto position = nSeek(0, SeekFrom::Current);
    return position && bChecked(ftruncate(m_handle, *position) == 0);
}

void LocalFile::Reserve(uint64_t size) { fallocate(m_handle, FALLOC_FL_KEEP_SIZE, 0, size); }

bool LocalFile::bLock(FileRange range, LockKind kind, LockWait wait) {
    range = DataPartOf(range);
    if (range.length == 0) return bIsOpen() || bFail(ERROR_INVALID_HANDLE);
    while (true) {
        if (!bLockedByAnother(m_handle, range, kind)) {
            if (bSetLock(m_handle, range, kind)) return true;
            if (errno != EAGAIN) return bChecked(false);
        }
        if (wait == LockWait::Fail) return bFail(ERROR_LOCK_VIOLATION);
        std::this_thread::sleep_for(kLockPollInterval);
    }
}

bool LocalFile::bUnlock(FileRange range) {
    range = DataPartOf(range);
    if (range.length == 0) return bIsOpen() || bFail(ERROR_INVALID_HANDLE);
    auto request = LockRequest(F_UNLCK, range);
    return bChecked(fcntl(m_handle, F_OFD_SETLK, &request) == 0);
}

std::optional<std::u16string> LocalFile::VolumePath() const {
    return Converted(
        [&] { return fs::read_symlink("/proc/self/fd/" + std::to_string(m_handle)).u16string(); });
}

bool bRemoveFile(const char16_t* path) {
    const auto native = NativePath(path);
    return native && bChecked(unlink(native->c_str()) == 0, *native);
}

// ".." stays in the path: after a symbolic link, only the system knows where it leads.
std::u16string FullPathOf(const char16_t* path) {
    return Converted([&] { return fs::absolute(path).u16string(); }).value_or(u"");
}

}  // namespace zdoldb
