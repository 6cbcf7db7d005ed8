/*
 * Reads, writes and locks a file while keeping its own record of the position, so that work at the
 * current offset needs no seek. Opening runs from `bOpen` through `bReopen` to `bOpenPath`.
 * Operations that report errors clear `m_error` first, and their failures go through `bFail`,
 * which records the system's code and the path. A caller that wants the details must read them
 * before the next such operation.
 */
#include "core/stream.h"

#include "platform/win32.h"

namespace zdoldb {
namespace {

// Counts failed reads in a row that bring no bytes.
constexpr int kMaxFruitlessReads = 4;

// For other dispositions the error carries no message of its own, only the system's code and the
// trace.
std::optional<Msg> OpenMessage(FileDisposition disposition) {
    switch (disposition) {
        case FileDisposition::OpenExisting: return Msg::FileOpenFailed;
        case FileDisposition::CreateAlways: return Msg::FileCreateFailed;
        case FileDisposition::OpenAlways: return Msg::FileOpenOrCreateFailed;
        default: return std::nullopt;
    }
}

// Both ranges start at byte 0, so an exclusive lock collides with a shared one. Their lengths
// differ, so an unlock must name the same kind as its lock.
constexpr FileRange HeaderRange(LockKind kind) { return {0, kind == LockKind::Exclusive ? 2u : 1u}; }

}  // namespace

bool bReadWithRetries(const ReadCall& read, std::span<std::byte> buffer, size_t& total) {
    total = 0;
    for (int fruitless = 0; fruitless < kMaxFruitlessReads;) {
        size_t done = 0;
        // A failed read may still have brought bytes, so the next one continues behind them.
        // Success ends the loop even with the buffer partly filled, as at the end of the file; the
        // caller judges that by `total`.
        const bool succeeded = read(buffer.subspan(total), done);
        total += done;
        if (succeeded) return true;

        const DWORD code = GetLastError();
        if ((code != ERROR_IO_PENDING && code != ERROR_SIGNAL_PENDING) || total == buffer.size()) break;
        // Progress starts the count afresh, so a slow file that keeps delivering is not given up.
        fruitless = done == 0 ? fruitless + 1 : 0;
    }
    return false;
}

template <class... Inserts>
bool IXStream::bFail(std::optional<Msg> message, const Inserts&... inserts) {
    // Saved before the calls below can change it, and set again at the end for callers that ask
    // the system themselves. The constant false lets callers write `|| bFail(...)`.
    const DWORD code = GetLastError();
    const CNatString& path = m_displayPath.empty() ? m_path.text() : m_displayPath;
    m_error.SetLevel(ErrorLevel::Ordinary);
    m_error.SetModuleInfo();
    m_error.SetSystemError(code);
    m_error.AddTraceText(u"##(IXStream)-Handle=<%016X>##", m_file.nHandle());
    if (message) m_error.PrependMessage(*message, path, inserts...);
    m_error.SetInfoItem(InfoItem::EIT_SRCFILE, path.view());
    SetLastError(code);
    return false;
}

bool IXStream::bOpen(TextView path, const FileMode& mode) {
    // A path that cannot be resolved is tried as it was given.
    m_path.bSetFullPath(path);
    return bReopen(mode);
}

bool IXStream::bReopen(const FileMode& mode) {
    Close();
    m_error.Reset();
    // Set after `Close`, which resets the access of an open stream.
    m_access = mode.access;
    m_created = false;
    return bOpenPath(mode) || bFail(OpenMessage(mode.disposition));
}

bool IXStream::bOpenPath(FileMode mode) {
    // "Open or create" first tries to open only, which tells an existing file from a new one for
    // `m_created`. The code set here is the one that Windows gives for an existing file in this
    // mode.
    const bool mayExist = mode.disposition == FileDisposition::OpenAlways;
    if (mayExist &&
        m_file.bOpen(pszGetPath(), {mode.access, mode.share, FileDisposition::OpenExisting, mode.hint})) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return true;
    }
    if (!m_file.bOpen(pszGetPath(), mode)) return false;
    m_created = mayExist || mode.disposition == FileDisposition::CreateAlways;
    return true;
}

// The path stays, so `bReopen` can open the same file again; the display path must be set anew.
void IXStream::Close() {
    if (!bIsOpen()) return;
    m_file.Close();
    m_position = 0;
    m_access = FileAccess::None;
    m_displayPath.Free();
}

bool IXStream::bGetVolumePath(CNatString& out) const {
    if (bIsNetworkPath(m_path.text())) return false;
    const auto path = m_file.VolumePath();
    if (path) out = *path;
    return path.has_value();
}

bool IXStream::bRead(std::span<std::byte> buffer, size_t* read) {
    m_error.Reset();
    const uint64_t start = m_position;
    // Without `read` the caller has no way to learn of a short read, so it counts as a failure:
    // with 60 of 100 bytes left, the answer is false and the position still moves by 60.
    const bool exact = read == nullptr;
    size_t total = 0;
    const bool succeeded =
        bReadWithRetries([this](auto rest, size_t& done) { return m_file.bRead(rest, done); }, buffer, total);
    m_position += total;
    if (read) *read = total;
    if (succeeded && (!exact || total == buffer.size())) return true;

    // The system reported no error for a short read, so an old code must not end up in the record.
    if (succeeded) SetLastError(ERROR_SUCCESS);
    bFail(Msg::FileReadFailed);
    m_error.AddTraceText(u"##(IXStream)-bExact=<%d>##", exact);
    m_error.AddTraceText(u"##(IXStream)-A lire=<%u>, lu=<%u>##", buffer.size(), total);
    m_error.AddTraceText(u"##(IXStream)-Offset=<%I64u>##", start);
    return false;
}

bool IXStream::bReadAt(uint64_t offset, std::span<std::byte> buffer, size_t* read) {
    return bMoveTo(offset) && bRead(buffer, read);
}

bool IXStream::bWrite(std::span<const std::byte> bytes) {
    m_error.Reset();
    size_t written = 0;
    // An empty write succeeds without a call to the file.
    const bool succeeded = bytes.empty() || m_file.bWrite(bytes, written);
    m_position += written;
    if (succeeded) return true;

    bFail(Msg::FileWriteFailed);
    m_error.AddTraceText(u"##(IXStream)-Access=<%x>##", m_access);
    return false;
}

bool IXStream::bWriteAt(uint64_t offset, std::span<const std::byte> bytes) {
    return bMoveTo(offset) && bWrite(bytes);
}

bool IXStream::bWriteZeroAt(uint64_t offset) {
    constexpr std::byte kZero[1] = {};
    return bWriteAt(offset, kZero);
}

bool IXStream::bFlush() {
    m_error.Reset();
    return m_file.bFlush() || bFail(Msg::FileFlushFailed);
}

bool IXStream::bSeek(int64_t offset, SeekFrom from) {
    m_error.Reset();
    const auto position = m_file.nSeek(offset, from);
    if (!position) return bFail(Msg::FileSeekFailed);
    // Changes only on success, so after a failed seek the old value stands.
    m_position = *position;
    return true;
}

bool IXStream::bMoveTo(uint64_t offset) {
    return offset == m_position || bSeek(static_cast<int64_t>(offset));
}

int64_t IXStream::nSeekEnd() { return bSeek(0, SeekFrom::End) ? static_cast<int64_t>(m_position) : -1; }

int64_t IXStream::nGetSize() {
    // Measures by going to the end and back. The answer is -1 if either move fails, since a size
    // is of no use to a caller whose position is lost.
    const uint64_t position = m_position;
    const int64_t size = nSeekEnd();
    return bMoveTo(position) ? size : -1;
}

bool IXStream::bSetEnd(int64_t offset, SeekFrom from) {
    // An end relative to the current position is refused before `m_error` is touched.
    if (from == SeekFrom::Current || !bSeek(offset, from)) return false;
    return m_file.bSetEnd() || bFail(Msg::FileSetEndFailed);
}

bool IXStream::bExtend(uint64_t count) {
    if (count == 0) return true;
    // Adding 10 bytes to a file of 100 seeks to 109 and writes one zero there, which makes the
    // size 110.
    return bSeek(static_cast<int64_t>(count - 1), SeekFrom::End) && bWriteZeroAt(m_position);
}

bool IXStream::bPreallocate(uint64_t size) {
    // Must be measured before `bSetEnd` changes the size, because the last line compares against
    // it to spare existing data.
    const int64_t oldSize = nGetSize();
    if (size == 0 || oldSize < 0 || !bSetEnd(static_cast<int64_t>(size))) return false;
    m_file.Reserve(size);
    // Writing the last byte makes the system commit the room, unless that byte is already data.
    return size <= static_cast<uint64_t>(oldSize) || bWriteZeroAt(size - 1);
}

bool IXStream::bLock(FileRange range) {
    m_error.Reset();
    return bLockRaw(range) || bFail(Msg::FileLockFailed, range.offset, range.length);
}

bool IXStream::bUnlock(FileRange range) {
    m_error.Reset();
    return bUnlockRaw(range) || bFail(Msg::FileUnlockFailed, range.offset, range.length);
}

bool IXStream::bLockHeader(LockKind kind) {
    m_error.Reset();
    // The message names this range for both kinds of lock.
    constexpr FileRange kReported = HeaderRange(LockKind::Shared);
    return m_file.bLock(HeaderRange(kind), kind, LockWait::Block) ||
           bFail(Msg::FileLockFailed, kReported.offset, kReported.length);
}

// Leaves `m_error` as it was, so an earlier failure can still be read after the unlock.
void IXStream::UnlockHeader(LockKind kind) { m_file.bUnlock(HeaderRange(kind)); }

}  // namespace zdoldb
