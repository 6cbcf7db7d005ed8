// The objects of the runtime that a typed value can hold. None starts with the common header, and
// the library never calls a reserved position.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/types.h"

namespace zdoldb {

// A number of up to 38 decimal digits, made and destroyed by the runtime's object factory.
// `precision` counts all its digits and `scale` those after the point. An operation that fails
// changes nothing.
struct IHostDecimal {
    static constexpr uint32_t kMaxPrecision = 38;
    static constexpr uint32_t kMagnitudeSize = 16;
    static constexpr uint32_t kPackedSize = 18;
    static constexpr uint32_t kKeySize = 32;

    // 0, 1: the byte form at the current precision and scale, as a record keeps it. It is valid
    // until the object changes. Equal numbers have equal bytes, and zero bytes are the number 0.
    virtual const void* pGetBytes() = 0;
    virtual uint32_t nGetByteCount() = 0;
    // 2: becomes the kMagnitudeSize bytes at `magnitude`, lowest first, divided by 10^scale.
    virtual void SetFromMagnitude(uint32_t precision, uint32_t scale, const void* magnitude) = 0;
    // 3, 4 (our choice): read and write a byte form of `size` bytes at that precision and scale.
    virtual void ReadBytes(const void* bytes, uint32_t size, uint32_t precision, uint32_t scale) = 0;
    virtual Status nWriteBytes(void* bytes, uint32_t size, uint32_t precision, uint32_t scale) const = 0;
    // 5, 6: the form of kPackedSize bytes, which carries its own precision and scale.
    virtual void WritePacked(void* bytes) const = 0;
    virtual Status nReadPacked(const void* bytes, uint64_t size) = 0;
    // 7: kKeySize bytes that sort as the numbers do.
    virtual void WriteKey(void* key) const = 0;
    virtual void Reserved8() {}
    // 9: takes the number, precision and scale of `other`.
    virtual void CopyFrom(const IHostDecimal* other) = 0;
    // 10, 11 (our choice): become the lowest and the highest number of all.
    virtual void SetMinimum() = 0;
    virtual void SetMaximum() = 0;
    virtual void Reserved12() {}
    virtual void Reserved13() {}
    virtual void Reserved14() {}
    // 15: the parts of an Automation DECIMAL. Answers other than 0 when the number does not fit one.
    virtual int32_t nSplit(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative,
                           uint32_t* scale) const = 0;
    // 16
    virtual void Negate() = 0;
    virtual void Reserved17() {}
    virtual void Reserved18() {}
    virtual void Reserved19() {}
    virtual void Reserved20() {}
    // 21, and 22 (our choice)
    virtual uint32_t nGetPrecision() const = 0;
    virtual uint32_t nGetScale() const = 0;
    // 23
    virtual Bool32 bIsNegative() const = 0;
    // 24: rounds to `scale`, and fails when the number then has more digits than `precision`.
    virtual Status nSetPrecision(uint32_t precision, uint32_t scale) = 0;

protected:
    ~IHostDecimal() = default;
};

// What a value of one of the host-object types holds.
struct IHostSharedObject {
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IHostSharedObject() = default;
};

// What a value of TypeCode::Type160 holds. A copy of the value has an object of its own.
struct IHostCopiedObject : IHostSharedObject {
    virtual void Reserved2() {}
    // 3
    virtual void CopyFrom(const IHostCopiedObject* other) = 0;

protected:
    ~IHostCopiedObject() = default;
};

}  // namespace zdoldb
