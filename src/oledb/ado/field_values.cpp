// A field's value: whole, in chunks, and from and to a file.
#include <algorithm>
#include <vector>

#include "core/best_effort.h"
#include "core/host_string.h"
#include "core/stream_file.h"
#include "oledb/ado/field_info.h"
#include "values/value_text.h"
#include "values/variant.h"

namespace zdoldb {
namespace {

constexpr FileMode kSaveMode = {FileAccess::ReadWrite, FileShare::None, FileDisposition::CreateAlways,
                                FileHint::RandomAccess};
constexpr FileMode kLoadMode = {FileAccess::Read, FileShare::None, FileDisposition::OpenExisting,
                                FileHint::RandomAccess};

}  // namespace

// ---- In ADO's form ----

void CAdoFieldInfo::GetFieldValue(Variant& value) const {
    const auto describe = [&](const FailedCall& failed) {
        return failed.AsHResult(FieldFailure(Err::FieldReadFailed, pszGetColumnAdoTypeNameSafe()));
    };
    GuardDescribed(
        Site{8}, [&] { return m_field->get_Value(value.put()); }, describe);
}

void CAdoFieldInfo::PutFieldValue(const VARIANT& value) {
    const auto describe = [&](const FailedCall& failed) { return failed.AsHResult(WriteFailure(value)); };
    GuardDescribed(
        Site{9}, [&] { return m_field->put_Value(value); }, describe);
}

Variant CAdoFieldInfo::ReadFieldChunk() const {
    Variant chunk;
    Guard(Err::StructureReadFailed, Site{11}, [&] { return m_field->GetChunk(kChunkSize, chunk.put()); });
    return chunk;
}

void CAdoFieldInfo::AppendFieldChunk(const VARIANT& chunk) {
    const auto describe = [&](const FailedCall& failed) { return failed.As(WriteFailure(chunk)); };
    GuardDescribed(
        Site{12}, [&] { return m_field->AppendChunk(chunk); }, describe);
}

Failure CAdoFieldInfo::WriteFailure(const VARIANT& value) const {
    return FieldFailure(Err::FieldWriteFailed, pszGetColumnAdoTypeNameSafe(),
                        VariantToTraceText(value, kMaxTraceLength));
}

// ---- Memos ----

void CAdoFieldInfo::ReadFieldValue(CNatTypedValue& value) const {
    const std::optional<size_t> size = nGetActualSize();
    if (size == 0u) return value.SetNull();

    const DataTypeEnum type = nGetColumnAdoType();
    const bool isBinary = bIsOneOf(type, adLongVarBinary, adVarBinary, adBinary);
    if (!isBinary && type != adLongVarWChar) return value.SetNull();

    if (isBinary && size > kChunkSize && bIsLongColumn()) return ReadLongFieldChunked(value, *size);
    ReadWholeValue(value);
    if (!value.hasValue() || value.bytes().empty()) value.SetNull();
}

void CAdoFieldInfo::ReadWholeValue(CNatTypedValue& value) const {
    Variant whole;
    GetFieldValue(whole);
    if (whole.vt == VT_BSTR) return value.SetText(TextOf(pszFromPlatform(whole.bstrVal)));
    if (nVariantToValue(whole, value) != Status::Ok)
        Locate(FieldFailure(Err::FieldNotConvertible), Site{31}).Throw();
}

// The value is what the provider delivers, whatever size it has announced. One that fills its last chunk
// is ended by a NULL.
void CAdoFieldInfo::ReadLongFieldChunked(CNatTypedValue& value, size_t actualSize) const {
    const auto refuse = [&](Msg why, size_t found, size_t expected) {
        Locate(FieldFailure(Err::LongFieldReadFailed), Site{30})
            .WithDetail(why, actualSize, found, expected)
            .Throw();
    };

    value.SetNull();
    CNatVmString bytes;
    ThrowUnlessStored(bytes.nReserveBytes(actualSize));
    for (size_t length = kChunkSize; length == kChunkSize;) {
        const Variant chunk = ReadFieldChunk();
        if (chunk.isNull() && !bytes.empty()) break;
        if (chunk.vt != kVtByteArray) refuse(Msg::ChunkNotBytes, chunk.vt, kVtByteArray);

        const SafeArrayLock array(chunk.parray);
        if (FAILED(array.result()))
            RaiseHResult(FieldFailure(Err::LongFieldReadFailed), array.result(), Site{30});
        length = array.bytes().size();
        if (length > kChunkSize) refuse(Msg::ChunkTooLong, length, kChunkSize);
        ThrowUnlessStored(bytes.nAppendBytes(array.bytes().data(), length));
    }
    value.SetHostString(bytes, TypeCode::VmBuffer);
}

// A text goes in one piece, however long it is.
void CAdoFieldInfo::WriteFieldValue(const CNatTypedValue& value) {
    const bool hasChunks =
        value.hasValue() && value.type() == TypeCode::VmBuffer && value.bytes().size() > kChunkSize;
    if (hasChunks && bIsLongColumn()) return WriteLongFieldChunked(value.bytes());

    Variant whole;
    VariantSize size;
    if (nValueToVariant(value, whole, size, InexactCurrency::AsDecimal) != Status::Ok) {
        Locate(FieldFailure(Err::FieldNotConvertible, DumpTypedValue(value)), Site{32}).Throw();
    }
    PutFieldValue(whole);
}

void CAdoFieldInfo::WriteLongFieldChunked(ByteView bytes) {
    for (size_t offset = 0; offset < bytes.size(); offset += kChunkSize) {
        AppendFieldChunk(Variant::Bytes(bytes.subspan(offset, std::min(kChunkSize, bytes.size() - offset))));
    }
}

// ---- Files ----

void CAdoFieldInfo::SaveFieldToFile(TextView path) const {
    CNatStreamFile file;
    if (!file.bOpen(path, kSaveMode)) RaiseFileFailure(Msg::FileCreateFailed, path, Site{15});
    try {
        while (nWriteFileChunk(file, ReadFieldChunk()) >= kChunkSize) continue;
    } catch (...) {
        file.Close();
        bBestEffort([&] { bDeleteLocalFile(path); });
        throw;
    }
}

// Answers the length of the chunk as ADO counts it: in characters for a text.
size_t CAdoFieldInfo::nWriteFileChunk(CNatStreamFile& file, const Variant& chunk) const {
    const auto write = [&](auto units) {
        if (!file.bWrite(std::as_bytes(units)))
            RaiseFileFailure(Msg::FileWriteFailed, TextOf(file.pszGetPath()), Site{24});
        return units.size();
    };
    if (chunk.isNull()) return 0;
    if (chunk.vt == VT_BSTR) return write(std::span(chunk.text().data(), chunk.text().size()));
    if (chunk.vt != kVtByteArray)
        RaiseHResult(FieldFailure(Err::FieldFileFailed), DISP_E_TYPEMISMATCH, Site{22});

    const SafeArrayLock array(chunk.parray);
    if (FAILED(array.result())) RaiseHResult(FieldFailure(Err::FieldFileFailed), array.result(), Site{22});
    return write(array.bytes());
}

// The last chunk is a short one, and may be empty.
void CAdoFieldInfo::LoadFieldFromFile(TextView path) {
    CNatStreamFile file;
    if (!file.bOpen(path, kLoadMode)) RaiseFileFailure(Msg::FileOpenFailed, path, Site{17});

    std::vector<std::byte> chunk(kChunkSize);
    for (size_t length = kChunkSize; length == kChunkSize;) {
        if (!file.bRead(chunk, length)) RaiseFileFailure(Msg::FileReadFailed, path, Site{21});
        AppendFieldChunk(Variant::Bytes(std::span(chunk).first(length)));
    }
}

void CAdoFieldInfo::RaiseFileFailure(Msg message, TextView path, Site site) const {
    Locate(FieldFailure(Err::FieldFileFailed).WithMessage(message, path), site).Throw();
}

}  // namespace zdoldb
