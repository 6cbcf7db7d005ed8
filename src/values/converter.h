// The operations on a typed value, as the runtime calls them.
#pragma once

#include <cstdint>

#include "core/code_page.h"
#include "zdoldb/base.h"
#include "zdoldb/types.h"

namespace zdoldb {

class CNatTypedValue;

// The first member of a typed value: an object of the class that knows the value's type. It has no
// data, and finds the value behind itself. This class is the converter of a value without a type.
//
// The runtime calls the operations by position, so their order is fixed and none throws; one that
// runs out of memory answers `Status::TooLarge`. Sizes are in bytes unless a comment says otherwise.
//
// A value has up to three forms. The raw form is how it is held: a number, the characters of an
// inline text, or a pointer. The data form is its content: for a text, the characters and their
// terminator. The text form is the data without that terminator.
#pragma pack(push, 4)
class CNatValueConverter {
public:
    // 0: releases what the value owns. The converter's own memory is never freed.
    virtual void Destroy(uint32_t flags);
    // 1: gives `target` this value, with its type and its flags.
    virtual Status CopyTo(CNatTypedValue* target) const;

    // 2 to 4. A host string is copied into a host string, which then shares it.
    virtual Status nGetRawSize(uint64_t* size) const;
    virtual Status nGetRawAddress(const void** address) const;
    virtual Status nCopyRaw(void* out) const;
    // 5 to 7. The data of a text is never null.
    virtual Status nGetDataSize(uint64_t* size) const;
    virtual Status nGetData(const void** data) const;
    virtual Status nCopyData(void* out) const;
    // 8: from a data form.
    virtual Status nSetFromBytes(const void* bytes, uint64_t size);
    // 9: from the address of a raw form, or from the pointer itself where `bRawFormIsPointer`.
    virtual Status nSetFromRaw(const void* raw);

    // 10, 11: the terminated text of a value that holds that kind of text.
    virtual Status nGetAnsiText(const char** text) const;
    virtual Status nGetWideText(const char16_t** text) const;
    // 12
    virtual Status nGetCharCount(uint64_t* count) const;
    // 13
    virtual Bool32 bIsNotNegative() const;
    // 14, 15: the text form, or the data form of what is not a text.
    virtual Status nGetTextByteLength(uint64_t* size) const;
    virtual Status nCopyText(void* out) const;

    // 16, 17: add and subtract one.
    virtual Status nIncrement();
    virtual Status nDecrement();

    // 18 to 21. A type that does not convert the text takes it as its own data or raw form.
    virtual Status nSetFromAnsiN(const char* text, uint64_t size);
    virtual Status nSetFromAnsi(const char* text);
    virtual Status nSetFromWideN(const char16_t* text, uint64_t size);
    virtual Status nSetFromWide(const char16_t* text);
    // 22 to 25: the same, with the code page of whichever side is 8-bit.
    virtual Status nSetFromAnsiNCp(CodePage page, const char* text, uint64_t size);
    virtual Status nSetFromAnsiCp(CodePage page, const char* text);
    virtual Status nSetFromWideNCp(CodePage page, const char16_t* text, uint64_t size);
    virtual Status nSetFromWideCp(CodePage page, const char16_t* text);

    // 26: a type that owns its text counts `length` in characters, and under kReserveText makes
    // room for that many however short the text is.
    static constexpr uint32_t kReserveText = 1;
    virtual Status nSetTextBuffer(const void* text, uint64_t length, uint32_t flags);

protected:
    CNatTypedValue& owner() { return *reinterpret_cast<CNatTypedValue*>(this); }
    const CNatTypedValue& owner() const { return *reinterpret_cast<const CNatTypedValue*>(this); }
};
#pragma pack(pop)

}  // namespace zdoldb
