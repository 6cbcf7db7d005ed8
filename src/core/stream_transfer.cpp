// The operations of a stream that stand on its reads and writes: texts, lines and copies.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/code_page.h"
#include "core/stream.h"
#include "core/stream_file.h"

namespace zdoldb {
namespace {

constexpr size_t kMaxFormattedLength = 1024;
constexpr size_t kCopyChunkSize = 0x10000;

constexpr FileMode kSaveMode = {FileAccess::Write, FileShare::ReadWrite, FileDisposition::CreateAlways,
                                FileHint::RandomAccess};
constexpr FileMode kLoadMode = {FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting,
                                FileHint::RandomAccess};

struct LineExtent {
    size_t length;
    size_t endLength;  // 0 when the line has no end within the text
};

template <class Unit>
LineExtent FirstLineOf(std::basic_string_view<Unit> text, LineEnd ends) {
    constexpr Unit kUnits[] = {'\r', '\n'};
    const std::basic_string_view<Unit> crLf(kUnits, std::size(kUnits));
    const size_t end = ends == LineEnd::OnlyCrLf ? text.find(crLf) : text.find_first_of(crLf);
    if (end == kNotFound) return {text.size(), 0};
    return {end, text.substr(end).starts_with(crLf) ? crLf.size() : 1};
}

}  // namespace

int IXStream::nWriteTextW(TextView text) {
    text = text.substr(0, kMaxFormattedLength);
    return bWrite(std::as_bytes(std::span(text))) ? static_cast<int>(text.size()) : -1;
}

int IXStream::nWriteTextA(TextView text) {
    const std::string bytes =
        WideToCodePage(CodePage::Western, text.substr(0, kMaxFormattedLength)).value_or("");
    return bWrite(std::as_bytes(std::span(bytes))) ? static_cast<int>(bytes.size()) : -1;
}

template <class Unit>
bool IXStream::bReadLine(std::span<Unit> line, bool& truncated, LineEnd ends) {
    truncated = false;
    if (line.empty()) return false;
    line.front() = 0;

    // The longest line that fits, and its CR LF.
    std::basic_string<Unit> text(line.size() + 1, 0);
    const uint64_t start = m_position;
    size_t read = 0;
    if (!bRead(std::as_writable_bytes(std::span(text)), &read) || read < sizeof(Unit)) return false;
    text.resize(read / sizeof(Unit));

    LineExtent extent = FirstLineOf<Unit>(text, ends);
    truncated = extent.length >= line.size();
    if (truncated) extent = {line.size() - 1, 0};
    line[text.copy(line.data(), extent.length)] = 0;
    return bMoveTo(start + (extent.length + extent.endLength) * sizeof(Unit));
}

bool IXStream::bReadLineW(std::span<char16_t> line, bool& truncated, LineEnd ends) {
    return bReadLine(line, truncated, ends);
}

bool IXStream::bReadLineA(std::span<char> line, bool& truncated, LineEnd ends) {
    return bReadLine(line, truncated, ends);
}

std::vector<std::byte> IXStream::ReadRegion(uint64_t offset, size_t length) {
    std::vector<std::byte> region(length);
    const uint64_t position = m_position;
    if (!bReadAt(offset, region)) region.clear();
    // Not through `bSeek`, which would clear the read's error.
    if (!m_file.nSeek(static_cast<int64_t>(position), SeekFrom::Start)) return {};
    m_position = position;
    return region;
}

bool IXStream::bCopyTo(IXStream& target, int64_t count) {
    if (count < 0) {
        const int64_t size = nGetSize();
        if (size < 0) return false;
        count = size - static_cast<int64_t>(m_position);
    }
    std::vector<std::byte> buffer(kCopyChunkSize);
    while (count > 0) {
        const auto chunk = std::span(buffer).first(std::min<uint64_t>(count, buffer.size()));
        size_t read = 0;
        if (!bRead(chunk, &read)) return false;
        if (!target.bWrite(chunk.first(read))) return bFailAs(target);
        if (read < chunk.size()) break;
        count -= read;
    }
    return true;
}

bool IXStream::bSaveToFile(TextView path, uint64_t offset, int64_t count) {
    if (!bSeek(static_cast<int64_t>(offset))) return false;
    IXStream target;
    if (!target.bOpen(path, kSaveMode)) return bFailAs(target);
    if (bCopyTo(target, count)) return true;
    target.Close();
    bDeleteLocalFile(path);
    return false;
}

bool IXStream::bLoadFromFile(TextView path, uint64_t offset, int64_t count) {
    if (nSeekEnd() < 0) return false;
    IXStream source;
    return (source.bOpen(path, kLoadMode) && source.bMoveTo(offset) && source.bCopyTo(*this, count)) ||
           bFailAs(source);
}

bool IXStream::bFailAs(const IXStream& other) {
    m_error.Assign(other.m_error);
    return false;
}

}  // namespace zdoldb
