// The runtime's decimal object.
#pragma once

#include "host/vm/exact_number.h"
#include "zdoldb/value_objects.h"

namespace zdoldb::host {

// What the virtual machine answers for a number that its target cannot hold.
inline constexpr Status kOutOfRange{101};

// Its byte form is the number times 10^scale as a two's-complement integer, lowest byte first.
class Decimal final : public IHostDecimal {
public:
    explicit Decimal(const ExactNumber& number = {}) { Set(number); }

    // Every decimal is one of these, since only the runtime makes them.
    static const Decimal& Of(const IHostDecimal* decimal) { return *static_cast<const Decimal*>(decimal); }

    const ExactNumber& number() const { return m_number; }

    const void* pGetBytes() override { return &m_number.units; }
    uint32_t nGetByteCount() override;
    void SetFromMagnitude(uint32_t precision, uint32_t scale, const void* magnitude) override;
    void ReadBytes(const void* bytes, uint32_t size, uint32_t precision, uint32_t scale) override;
    Status nWriteBytes(void* bytes, uint32_t size, uint32_t precision, uint32_t scale) const override;
    void WritePacked(void* bytes) const override;
    Status nReadPacked(const void* bytes, uint64_t size) override;
    void WriteKey(void* key) const override;
    void CopyFrom(const IHostDecimal* other) override { *this = Of(other); }
    void SetMinimum() override { Set({1 - nPowerOfTen(kMaxPrecision)}); }
    void SetMaximum() override { Set({nPowerOfTen(kMaxPrecision) - 1}); }
    int32_t nSplit(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative,
                   uint32_t* scale) const override;
    void Negate() override { m_number.units = -m_number.units; }
    uint32_t nGetPrecision() const override { return m_precision; }
    uint32_t nGetScale() const override { return m_number.scale; }
    Bool32 bIsNegative() const override { return m_number.units < 0; }
    Status nSetPrecision(uint32_t precision, uint32_t scale) override;

private:
    // With at least the precision that the number needs.
    void Set(const ExactNumber& number, uint32_t precision = 0);

    ExactNumber m_number;
    uint32_t m_precision = 0;
};

}  // namespace zdoldb::host
