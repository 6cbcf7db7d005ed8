#include "core/stream_file.h"

#include <algorithm>

#include "core/path.h"
#include "core/stream.h"

namespace zdoldb {

CNatStreamFile::CNatStreamFile() = default;
CNatStreamFile::~CNatStreamFile() = default;

bool CNatStreamFile::bOpen(TextView path, const FileMode& mode) {
    if (!m_stream) m_stream = std::make_unique<IXStream>();
    return m_stream->bOpen(path, mode);
}

void CNatStreamFile::Close() {
    if (m_stream) m_stream->Close();
}

bool CNatStreamFile::bRead(std::span<std::byte> buffer) { return m_stream->bRead(buffer); }

bool CNatStreamFile::bRead(std::span<std::byte> buffer, size_t& read) {
    return m_stream->bRead(buffer, &read);
}

bool CNatStreamFile::bWrite(std::span<const std::byte> bytes) { return m_stream->bWrite(bytes); }

int64_t CNatStreamFile::nGetSize() { return m_stream->nGetSize(); }

const char16_t* CNatStreamFile::pszGetPath() const { return m_stream ? m_stream->pszGetPath() : nullptr; }

const CXError* CNatStreamFile::pGetError() const { return m_stream ? m_stream->pGetError() : nullptr; }

bool bDeleteLocalFile(TextView path) {
    CNatLongPath fullPath;
    fullPath.bSetFullPath(path);
    return bRemoveFile(fullPath.text().psz());
}

size_t nAnsiLengthMax(const char* text, size_t capacity) {
    return std::find(text, text + capacity, '\0') - text;
}

}  // namespace zdoldb
