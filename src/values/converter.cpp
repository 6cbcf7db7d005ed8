#include "values/converter.h"

#include "values/typed_value.h"

namespace zdoldb {
namespace {

template <class T>
Status nRefuse(T* out, Status status) {
    *out = {};
    return status;
}

}  // namespace

void CNatValueConverter::Destroy(uint32_t) {}

Status CNatValueConverter::CopyTo(CNatTypedValue* target) const {
    target->SetFlags(target->word() | owner().word());
    return Status::Ok;
}

Status CNatValueConverter::nGetRawSize(uint64_t* size) const { return nRefuse(size, Status::NoSuchForm); }
Status CNatValueConverter::nGetRawAddress(const void** address) const {
    return nRefuse(address, Status::NoSuchForm);
}
Status CNatValueConverter::nCopyRaw(void*) const { return Status::NoSuchForm; }
Status CNatValueConverter::nGetDataSize(uint64_t* size) const { return nRefuse(size, Status::NoSuchForm); }
Status CNatValueConverter::nGetData(const void** data) const { return nRefuse(data, Status::NoSuchForm); }
Status CNatValueConverter::nCopyData(void*) const { return Status::NoSuchForm; }
Status CNatValueConverter::nSetFromBytes(const void* bytes, uint64_t) { return nSetFromRaw(bytes); }
Status CNatValueConverter::nSetFromRaw(const void*) { return Status::Ok; }

Status CNatValueConverter::nGetAnsiText(const char** text) const {
    return nRefuse(text, Status::NotSupported);
}
Status CNatValueConverter::nGetWideText(const char16_t** text) const {
    return nRefuse(text, Status::NotSupported);
}
Status CNatValueConverter::nGetCharCount(uint64_t* count) const {
    return nRefuse(count, Status::NotSupported);
}
Bool32 CNatValueConverter::bIsNotNegative() const { return true; }
Status CNatValueConverter::nGetTextByteLength(uint64_t* size) const { return nGetDataSize(size); }
Status CNatValueConverter::nCopyText(void* out) const { return nCopyData(out); }
Status CNatValueConverter::nIncrement() { return Status::NotSupported; }
Status CNatValueConverter::nDecrement() { return Status::NotSupported; }

Status CNatValueConverter::nSetFromAnsiN(const char* text, uint64_t size) {
    return nSetFromBytes(text, size);
}
Status CNatValueConverter::nSetFromAnsi(const char* text) { return nSetFromRaw(text); }
Status CNatValueConverter::nSetFromWideN(const char16_t* text, uint64_t size) {
    return nSetFromBytes(text, size);
}
Status CNatValueConverter::nSetFromWide(const char16_t* text) { return nSetFromRaw(text); }

Status CNatValueConverter::nSetFromAnsiNCp(CodePage, const char* text, uint64_t size) {
    return nSetFromAnsiN(text, size);
}
Status CNatValueConverter::nSetFromAnsiCp(CodePage, const char* text) { return nSetFromAnsi(text); }
Status CNatValueConverter::nSetFromWideNCp(CodePage, const char16_t* text, uint64_t size) {
    return nSetFromWideN(text, size);
}
Status CNatValueConverter::nSetFromWideCp(CodePage, const char16_t* text) { return nSetFromWide(text); }
Status CNatValueConverter::nSetTextBuffer(const void* text, uint64_t length, uint32_t) {
    return nSetFromBytes(text, length);
}

}  // namespace zdoldb
