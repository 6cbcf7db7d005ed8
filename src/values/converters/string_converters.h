// The converters of host strings and of borrowed bytes.
#pragma once

#include <array>

#include "core/host_locale.h"
#include "core/host_string.h"
#include "values/converters/text_converters.h"

namespace zdoldb {

// A host string whose data form ends in a terminator of `kTerminatorSize` bytes.
template <size_t kTerminatorSize>
class HostStringConverter : public TypedConverter<sizeof(CNatVmString)> {
public:
    void Destroy(uint32_t) final { nSetFromRaw(nullptr); }

    Status nCopyRaw(void* out) const final {
        *static_cast<CNatVmString*>(out) = CNatVmString::Share(held<void*>());
        return Status::Ok;
    }

    Status nGetData(const void** data) const final {
        const void* text = held<void*>();
        return nGive(data, text || kTerminatorSize == 0 ? text : u"");
    }
    Status nGetDataSize(uint64_t* size) const final { return nGive(size, nByteLength() + kTerminatorSize); }
    Status nGetTextByteLength(uint64_t* size) const final { return nGive(size, nByteLength()); }

    Status nSetFromRaw(const void* raw) final {
        const void* text = nullptr;
        if (raw) std::memcpy(&text, raw, sizeof text);
        return nChange([&](CNatVmString& string) {
            string = CNatVmString::Share(text);
            return Status::Ok;
        });
    }

    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        const uint64_t whole = kTerminatorSize == sizeof(char16_t) ? size - size % sizeof(char16_t) : size;
        return nChange([&](CNatVmString& string) { return string.nSetBytes(bytes, bytes ? whole : 0); });
    }

protected:
    // The value area is not aligned for a string, so the string is changed outside it.
    Status nChange(auto change) {
        CNatVmString string = CNatVmString::Adopt(held<void*>());
        const Status status = nWithoutThrowing([&] { return change(string); });
        nHold(string.Detach());
        return status;
    }

private:
    size_t nByteLength() const {
        CNatVmString borrowed = CNatVmString::Adopt(held<void*>());
        const size_t length = borrowed.nByteLength();
        static_cast<void>(borrowed.Detach());
        return length;
    }
};

class CNatVmStringConverter final : public WithText<char16_t, HostStringConverter<sizeof(char16_t)>> {
public:
    Status CopyTo(CNatTypedValue* target) const override { return nCopyAs(TypeCode::VmString, *target); }

    Status nSetFromAnsiNCp(CodePage page, const char* text, uint64_t size) override {
        return nChange([&](CNatVmString& string) {
            return string.nSetFromAnsi({text, text ? size : 0}, page);
        });
    }
    Status nSetFromAnsiN(const char* text, uint64_t size) override {
        return nSetFromAnsiNCp(nGetCodePageOfText({text, text ? size : 0}), text, size);
    }

    // The runtime expects the terminator to become the string's last character.
    Status nSetFromAnsi(const char* text) override {
        return nSetFromAnsiN(text, nTerminatedLength(text) + 1);
    }
    Status nSetFromAnsiCp(CodePage page, const char* text) override {
        return nSetFromAnsiNCp(page, text, nTerminatedLength(text) + 1);
    }
};

class CNatType155Converter final : public HostStringConverter<0> {
public:
    static void Initialise(void* area) {
        const std::array<char, kUuid256Size> zeros{};
        const void* buffer = CNatVmString::FromBytes({zeros.data(), zeros.size()}).Detach();
        std::memcpy(area, &buffer, sizeof buffer);
    }

    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        return size == kUuid256Size ? HostStringConverter::nSetFromBytes(bytes, size) : Status::Ok;
    }
};

class CNatByteRangeConverter final : public TypedConverter<sizeof(void*)> {
public:
    Status CopyTo(CNatTypedValue* target) const override {
        const Range range = held<Range>();
        TypedConverter::CopyTo(target);
        return target->converter().nSetFromBytes(range.bytes, range.size);
    }

    Status nGetData(const void** data) const override { return nGive(data, held<Range>().bytes); }
    Status nGetDataSize(uint64_t* size) const override { return nGive(size, held<Range>().size); }
    Status nSetFromBytes(const void* bytes, uint64_t size) override { return nHold(Range{bytes, size}); }
    Status nSetFromRaw(const void* bytes) override { return nSetFromBytes(bytes, 0); }

private:
    struct Range {
        const void* bytes;
        uint64_t size;
    };
};

using CNatVmAnsiStringConverter = WithText<char, HostStringConverter<sizeof(char)>>;
using CNatVmBufferConverter = HostStringConverter<0>;

}  // namespace zdoldb
