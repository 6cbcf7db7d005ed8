// What the converters of all types share.
#pragma once

#include <cstring>
#include <new>

#include "values/typed_value.h"

namespace zdoldb {

// Runs work that answers a status, on behalf of a caller that must not see an exception.
Status nWithoutThrowing(auto work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return Status::TooLarge;
    }
}

// What `nSetFromRaw` of `type` takes for the value that lies in `area`.
inline const void* pRawFormOf(TypeCode type, const void* area) {
    if (bRawFormIsPointer(type)) std::memcpy(&area, area, sizeof area);
    return area;
}

// The converter of a value whose raw form takes `kRawSize` bytes of its area, and is its data form
// too until a derived class says otherwise. The copying operations follow the sizes and the address.
template <size_t kRawSize>
class TypedConverter : public CNatValueConverter {
public:
    // Fills a zeroed value area with the initial value. It may throw.
    static void Initialise(void*) {}

    Status CopyTo(CNatTypedValue* target) const override { return nCopyAs(owner().type(), *target); }

    Status nGetRawSize(uint64_t* size) const final { return nGive(size, kRawSize); }
    Status nGetRawAddress(const void** address) const final { return nGive(address, owner().area()); }
    Status nCopyRaw(void* out) const override {
        std::memcpy(out, owner().area(), kRawSize);
        return Status::Ok;
    }

    Status nGetDataSize(uint64_t* size) const override { return nGetRawSize(size); }
    Status nGetData(const void** data) const override { return nGetRawAddress(data); }
    Status nCopyData(void* out) const override { return nCopyForm(out, &CNatValueConverter::nGetDataSize); }
    Status nCopyText(void* out) const override {
        return nCopyForm(out, &CNatValueConverter::nGetTextByteLength);
    }

protected:
    template <class T>
    T held() const {
        return owner().template raw<T>();
    }

    template <class T>
    Status nHold(const T& raw) {
        static_assert(sizeof raw <= kValueAreaSize);
        std::memcpy(owner().area(), &raw, sizeof raw);
        return Status::Ok;
    }

    template <class T>
    static Status nGive(T* out, std::type_identity_t<T> value) {
        *out = value;
        return Status::Ok;
    }

    Status nCopyAs(TypeCode type, CNatTypedValue& target) const {
        if (&target == &owner()) return Status::Ok;
        return nWithoutThrowing([&] {
            target.SetFlags(0);  // so that a target of this type keeps its memory
            target.SetType(type);
            const Status status = target.converter().nSetFromRaw(pRawFormOf(type, owner().area()));
            target.SetFlags(owner().word());
            return status;
        });
    }

private:
    Status nCopyForm(void* out, Status (CNatValueConverter::*getSize)(uint64_t*) const) const {
        const void* data = nullptr;
        uint64_t size = 0;
        const Status status = nGetData(&data);
        if (!bFailed(status) && !bFailed((this->*getSize)(&size)) && size != 0) std::memcpy(out, data, size);
        return status;
    }
};

}  // namespace zdoldb
