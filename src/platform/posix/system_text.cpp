/*
 * Turns an error code into a fixed English sentence from a table built at compile time. Plain
 * system codes and HRESULTs share the table, and a lookup walks it from the top until a code
 * matches. Nothing here changes at run time, so threads can look up texts at once without a lock.
 */
#include "platform/system_text.h"

#include "platform/win32.h"

namespace zdoldb {
namespace {

struct SystemText {
    // Signed, so an HRESULT that stands for a failure is negative here: E_FAIL, 0x80004005, is
    // stored as -2147467259.
    LONG code;
    const char16_t* text;
};

// The codes that this folder answers.
constexpr SystemText kSystemTexts[] = {
    {ERROR_FILE_NOT_FOUND, u"The file does not exist."},
    {ERROR_PATH_NOT_FOUND, u"The folder does not exist."},
    {ERROR_TOO_MANY_OPEN_FILES, u"Too many files are open."},
    {ERROR_ACCESS_DENIED, u"Access is denied."},
    {ERROR_INVALID_HANDLE, u"The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, u"There is not enough memory."},
    {ERROR_OUTOFMEMORY, u"There is not enough memory."},
    {ERROR_WRITE_PROTECT, u"The medium is read-only."},
    {ERROR_SEEK, u"The position cannot be reached."},
    {ERROR_WRITE_FAULT, u"The device cannot be written."},
    {ERROR_READ_FAULT, u"The device cannot be read."},
    {ERROR_GEN_FAILURE, u"The device has failed."},
    {ERROR_SHARING_VIOLATION, u"The file is in use."},
    {ERROR_LOCK_VIOLATION, u"A part of the file is locked."},
    {ERROR_HANDLE_EOF, u"The end of the file is reached."},
    {ERROR_NOT_SUPPORTED, u"The request is not supported."},
    {ERROR_FILE_EXISTS, u"The file exists."},
    {ERROR_INVALID_PARAMETER, u"An argument is not valid."},
    {ERROR_DISK_FULL, u"The disk is full."},
    {ERROR_INSUFFICIENT_BUFFER, u"The buffer is too small."},
    {ERROR_INVALID_NAME, u"The name is not valid."},
    {ERROR_NEGATIVE_SEEK, u"The position lies before the start of the file."},
    {ERROR_NOT_LOCKED, u"That part of the file is not locked."},
    {ERROR_ALREADY_EXISTS, u"The file exists."},
    {ERROR_FILENAME_EXCED_RANGE, u"The name is too long."},
    {E_NOTIMPL, u"The operation is not implemented."},
    {E_NOINTERFACE, u"The interface is not supported."},
    {E_POINTER, u"A pointer is not valid."},
    {E_ABORT, u"The operation was abandoned."},
    {E_FAIL, u"The operation failed."},
    {E_UNEXPECTED, u"The operation failed unexpectedly."},
    {E_ACCESSDENIED, u"Access is denied."},
    {E_OUTOFMEMORY, u"There is not enough memory."},
    {E_INVALIDARG, u"An argument is not valid."},
};

}  // namespace

// Codes match only as a whole. A system code wrapped in an HRESULT is not unwrapped: 2 finds the
// text of ERROR_FILE_NOT_FOUND, but 0x80070002 finds none.
std::u16string SystemErrorText(uint32_t code) {
    for (const SystemText& entry : kSystemTexts) {
        // The cast brings a negative entry back to the unsigned form of the argument, so both
        // sides compare as the same 32 bits.
        if (static_cast<uint32_t>(entry.code) == code) return entry.text;
    }
    return {};
}

}  // namespace zdoldb
