/*
 * Moves whole values between typed values and files. Loading gathers the content in a host string
 * and hands it to the value as the last step. Saving settles which bytes to write before the open,
 * because that open already empties the file.
 */
#include "values/value_file.h"

#include "core/failure.h"
#include "core/host_string.h"
#include "core/stream_file.h"

namespace zdoldb {
namespace {

// Others may go on writing the file while it is read. A missing file is an error, not an empty
// value.
constexpr FileMode kReading{FileAccess::Read, FileShare::ReadWrite, FileDisposition::OpenExisting,
                            FileHint::SequentialScan};
constexpr FileMode kReplacing{FileAccess::ReadWrite, FileShare::Read, FileDisposition::CreateAlways,
                              FileHint::SequentialScan};

bool bOpen(CNatStreamFile& file, TextView path, const FileMode& mode, CNatErrorInfo* error) {
    if (file.bOpen(path, mode)) return true;
    const CXError& cause = *file.pGetError();
    Failure failure(cause);
    failure.error().SetErrorKeep(Err::CannotOpen, path, cause.pszGetSystemText());
    failure.error().SetInfoItem(EIT_NATIVECODE, nValueOf(Err::CannotOpen));
    return failure.bReport(error);
}

bool bReportStreamError(const CNatStreamFile& file, CNatErrorInfo* error) {
    return Failure(*file.pGetError()).bReport(error);
}

TypeCode nTypeOf(FileContent content) {
    if (content == FileContent::Binary) return TypeCode::VmBuffer;
    return content == FileContent::AnsiText ? TypeCode::VmAnsiString : TypeCode::VmString;
}

}  // namespace

bool bLoadValueFromFile(CNatTypedValue& value, TextView path, FileContent content, CNatErrorInfo* error) {
    CNatStreamFile file;
    if (!bOpen(file, path, kReading, error)) return false;
    const int64_t size = file.nGetSize();
    if (size < 0) return bReportStreamError(file, error);

    // A file that grows meanwhile is read up to the size that it had.
    CNatVmString string;
    size_t read = 0;
    if (size > 0) {
        ThrowUnlessStored(string.nSetByteLength(static_cast<size_t>(size)));
        const std::span room(static_cast<std::byte*>(string.get()), string.nByteLength());
        if (!file.bRead(room, read)) return bReportStreamError(file, error);
        // Fewer bytes may arrive than the size promised, so the string shrinks to what was read.
        ThrowUnlessStored(string.nSetByteLength(read));
    }
    // An odd byte count is filled up to a whole unit with the literal's terminating zero: 5 bytes
    // become 6, which are 3 units.
    if (content == FileContent::WideText && read % sizeof(char16_t) != 0) {
        ThrowUnlessStored(string.nAppendBytes("", 1));
    }
    value.SetHostString(string, nTypeOf(content));
    return true;
}

bool bSaveValueToFile(const CNatTypedValue& value, TextView path, CNatErrorInfo* error) {
    // A NULL becomes an empty view that is present, so it passes the check below and still
    // replaces the file.
    const std::optional<ByteView> data = value.hasValue() ? value.data() : ByteView();
    if (!data)
        return Failure::BuildModuleError(Status::NoSuchForm, value.type(), TypeCode::VmBuffer).bReport(error);
    return bSaveBytesToFile(*data, path, error);
}

bool bSaveBytesToFile(ByteView bytes, TextView path, CNatErrorInfo* error) {
    CNatStreamFile file;
    if (!bOpen(file, path, kReplacing, error)) return false;
    // With nothing to write, the open has already left the file empty.
    return bytes.empty() || file.bWrite(bytes) || bReportStreamError(file, error);
}

}  // namespace zdoldb
