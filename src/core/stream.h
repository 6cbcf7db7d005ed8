// The module's one way to a local file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include "platform/file.h"

namespace zdoldb {

// What ends a line.
enum class LineEnd { Any, OnlyCrLf };

// A file with a position, and an error that describes the last operation when it failed: the system's
// error, a message that names the file, and the path as an information item.
class IXStream {
public:
    // A count of bytes that reaches the end of the file.
    static constexpr int64_t kToEnd = -1;

    // ---- Opening ----

    // Closes the file that is open first. The path is kept in its full form, also after a failure.
    bool bOpen(TextView path, const FileMode& mode);
    bool bReopen(const FileMode& mode);
    void Close();

    bool bIsOpen() const { return m_file.bIsOpen(); }
    bool bWasCreated() const { return m_created; }  // by the last open, with OpenAlways or CreateAlways
    FileAccess nGetAccess() const { return m_access; }
    const char16_t* pszGetPath() const { return m_path.text().psz(); }
    const CXError* pGetError() const { return &m_error; }

    // Errors name this path, unless it is empty, in place of the real one until the file is closed.
    void SetDisplayPath(TextView path) { m_displayPath = path; }

    // The path on the file's local volume. A file on the network has none.
    bool bGetVolumePath(CNatString& out) const;

    // ---- Reading and writing ----

    // Fill `buffer` or fail; or, given `read`, stop at the end of the file.
    bool bRead(std::span<std::byte> buffer, size_t* read = nullptr);
    bool bReadAt(uint64_t offset, std::span<std::byte> buffer, size_t* read = nullptr);

    bool bWrite(std::span<const std::byte> bytes);
    bool bWriteAt(uint64_t offset, std::span<const std::byte> bytes);
    bool bFlush();

    // `length` bytes from `offset`, or none when they cannot all be read. The position stays.
    std::vector<std::byte> ReadRegion(uint64_t offset, size_t length);

    // ---- Position and size ----

    bool bSeek(int64_t offset, SeekFrom from = SeekFrom::Start);
    uint64_t nGetPosition() const { return m_position; }

    // The size, or -1 on failure. `nGetSize` keeps the position.
    int64_t nSeekEnd();
    int64_t nGetSize();

    // Makes the file end at an offset from its start or its end.
    bool bSetEnd(int64_t offset, SeekFrom from = SeekFrom::Start);

    // Adds `count` zero bytes.
    bool bExtend(uint64_t count);

    // Gives the file `size` bytes, more than 0, that are ready for writing.
    bool bPreallocate(uint64_t size);

    // ---- Text ----

    // Write what `FormatText` gives, cut to 1024 characters and without a terminator: as UTF-16, or in
    // code page 1252. They answer the characters written, or -1 on failure.
    template <class... Arguments>
    int nWriteFormatW(TextView format, const Arguments&... arguments) {
        return nWriteTextW(FormatText(format, arguments...));
    }
    template <class... Arguments>
    int nWriteFormatA(TextView format, const Arguments&... arguments) {
        return nWriteTextA(FormatText(format, arguments...));
    }

    // Read a line, without its end and with a terminator, and answer false at the end of the file. Of a
    // line too long for `line`, the rest is left for the next read and `truncated` is set.
    bool bReadLineW(std::span<char16_t> line, bool& truncated, LineEnd ends = LineEnd::Any);
    bool bReadLineA(std::span<char> line, bool& truncated, LineEnd ends = LineEnd::Any);

    // ---- Copying. Each stops early at the end of its source. ----

    // From the position to that of `target`.
    bool bCopyTo(IXStream& target, int64_t count);

    // From `offset` into a new file, which a failed copy deletes.
    bool bSaveToFile(TextView path, uint64_t offset, int64_t count);

    // From `offset` of the other file to the end of this one.
    bool bLoadFromFile(TextView path, uint64_t offset, int64_t count);

    // ---- Locks ----

    // Exclusive, and without waiting. The raw forms leave the stream's error alone.
    bool bLock(FileRange range);
    bool bUnlock(FileRange range);
    bool bLockRaw(FileRange range) { return m_file.bLock(range, LockKind::Exclusive, LockWait::Fail); }
    bool bUnlockRaw(FileRange range) { return m_file.bUnlock(range); }

    // The lock on the first bytes, which stands for the whole file. Taking it waits.
    bool bLockHeader(LockKind kind);
    void UnlockHeader(LockKind kind);

private:
    bool bOpenPath(FileMode mode);
    bool bMoveTo(uint64_t offset);
    bool bWriteZeroAt(uint64_t offset);
    int nWriteTextW(TextView text);
    int nWriteTextA(TextView text);
    bool bFailAs(const IXStream& other);

    template <class Unit>
    bool bReadLine(std::span<Unit> line, bool& truncated, LineEnd ends);

    // Describes the failure that the last system error tells of, keeps that code, and answers false.
    template <class... Inserts>
    bool bFail(std::optional<Msg> message, const Inserts&... inserts);

    LocalFile m_file;
    CXError m_error;
    CNatLongPath m_path;
    CNatString m_displayPath;
    uint64_t m_position = 0;
    FileAccess m_access = FileAccess::None;
    bool m_created = false;
};

// Reads into `buffer`, and sets `done` also when it fails.
using ReadCall = std::function<bool(std::span<std::byte> buffer, size_t& done)>;

// Calls `read` again for the rest while it fails as pending, until a few calls in a row read nothing.
bool bReadWithRetries(const ReadCall& read, std::span<std::byte> buffer, size_t& total);

}  // namespace zdoldb
