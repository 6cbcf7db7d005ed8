// The file object through which values and long fields are loaded and saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "core/text.h"
#include "platform/file.h"

namespace zdoldb {

class CXError;
class IXStream;

// Lives on the stack, makes its stream at the first `bOpen`, and closes it when it goes. The other
// operations on the file require that `bOpen` was called. A failure is described by `pGetError`.
class CNatStreamFile {
public:
    CNatStreamFile();
    ~CNatStreamFile();

    bool bOpen(TextView path, const FileMode& mode);
    void Close();

    // Fills `buffer` or fails; or reads up to the end of the file and says how much that was.
    bool bRead(std::span<std::byte> buffer);
    bool bRead(std::span<std::byte> buffer, size_t& read);

    bool bWrite(std::span<const std::byte> bytes);

    // -1 on failure.
    int64_t nGetSize();

    // These are null before the first `bOpen`, and set after it even when it failed.
    const char16_t* pszGetPath() const;  // the full path
    const CXError* pGetError() const;    // of the last operation: a system error and a message
    IXStream* pGetStream() const { return m_stream.get(); }  // for seeking, locking, lines and copies

private:
    std::unique_ptr<IXStream> m_stream;
};

// A failure leaves only its system error code.
bool bDeleteLocalFile(TextView path);

// The length of an 8-bit text in a buffer of `capacity` bytes, which need not hold a terminator.
size_t nAnsiLengthMax(const char* text, size_t capacity);

}  // namespace zdoldb
