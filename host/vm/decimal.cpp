#include "host/vm/decimal.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zdoldb::host {
namespace {

// The limits of an Automation DECIMAL.
constexpr int kSplitBits = 96;
constexpr int kMaxSplitScale = 28;

constexpr size_t kPackedPrecision = sizeof(Int128);
constexpr size_t kPackedScale = kPackedPrecision + 1;

// Whether `size` bytes hold the integer with its sign.
bool bFitsBytes(Int128 units, size_t size) {
    if (size == 0 || size >= sizeof units) return size != 0;
    const Int128 rest = units >> (size * CHAR_BIT - 1);
    return rest == 0 || rest == -1;
}

// Highest byte first.
std::byte* pWriteSortable(Int128 number, std::byte* out) {
    constexpr std::byte kSignBit{0x80};
    const auto* bytes = reinterpret_cast<const std::byte*>(&number);
    std::reverse_copy(bytes, bytes + sizeof number, out);
    *out ^= kSignBit;
    return out + sizeof number;
}

}  // namespace

void Decimal::Set(const ExactNumber& number, uint32_t precision) {
    const Int128 largest = nPowerOfTen(kMaxPrecision) - 1;
    m_number = {std::clamp(number.units, -largest, largest), std::clamp<int>(number.scale, 0, kMaxPrecision)};
    m_precision = std::clamp<uint32_t>(precision, m_number.nPrecision(), kMaxPrecision);
}

uint32_t Decimal::nGetByteCount() {
    uint32_t size = 1;
    while (!bFitsBytes(nPowerOfTen(m_precision) - 1, size)) ++size;
    return size;
}

void Decimal::SetFromMagnitude(uint32_t precision, uint32_t scale, const void* magnitude) {
    ReadBytes(magnitude, kMagnitudeSize, precision, scale);
}

void Decimal::ReadBytes(const void* bytes, uint32_t size, uint32_t precision, uint32_t scale) {
    size = std::min<uint32_t>(size, sizeof(Int128));
    Int128 units = size != 0 && static_cast<const int8_t*>(bytes)[size - 1] < 0 ? -1 : 0;
    if (size != 0) std::memcpy(&units, bytes, size);
    Set({units, static_cast<int>(scale)}, precision);
}

Status Decimal::nWriteBytes(void* bytes, uint32_t size, uint32_t precision, uint32_t scale) const {
    Decimal shaped = *this;
    if (bFailed(shaped.nSetPrecision(precision, scale)) || !bFitsBytes(shaped.m_number.units, size))
        return kOutOfRange;
    std::memset(bytes, shaped.bIsNegative() ? UCHAR_MAX : 0, size);
    std::memcpy(bytes, shaped.pGetBytes(), std::min<size_t>(size, sizeof(Int128)));
    return Status::Ok;
}

void Decimal::WritePacked(void* bytes) const {
    auto* packed = static_cast<uint8_t*>(bytes);
    std::memcpy(packed, &m_number.units, sizeof m_number.units);
    packed[kPackedPrecision] = static_cast<uint8_t>(m_precision);
    packed[kPackedScale] = static_cast<uint8_t>(m_number.scale);
}

Status Decimal::nReadPacked(const void* bytes, uint64_t size) {
    const auto* packed = static_cast<const uint8_t*>(bytes);
    if (size != kPackedSize || packed[kPackedScale] > kMaxPrecision) return Status::NotSupported;
    ReadBytes(packed, sizeof(Int128), packed[kPackedPrecision], packed[kPackedScale]);
    return Status::Ok;
}

void Decimal::WriteKey(void* key) const {
    const auto [floor, fraction] = m_number.FloorAndFraction();
    pWriteSortable(fraction, pWriteSortable(floor, static_cast<std::byte*>(key)));
}

int32_t Decimal::nSplit(uint32_t* low, uint32_t* middle, uint32_t* high, Bool32* negative,
                        uint32_t* scale) const {
    const auto fits = [](const ExactNumber& number) {
        return number.scale <= kMaxSplitScale && number.units >> kSplitBits == 0;
    };
    ExactNumber magnitude{bIsNegative() ? -m_number.units : m_number.units, m_number.scale};
    if (!fits(magnitude)) magnitude = magnitude.WithoutTrailingZeros();
    if (!fits(magnitude)) return 1;

    *low = static_cast<uint32_t>(magnitude.units);
    *middle = static_cast<uint32_t>(magnitude.units >> 32);
    *high = static_cast<uint32_t>(magnitude.units >> 64);
    *negative = bIsNegative();
    *scale = magnitude.scale;
    return 0;
}

Status Decimal::nSetPrecision(uint32_t precision, uint32_t scale) {
    const std::optional<ExactNumber> rounded = m_number.Rescaled(static_cast<int>(scale));
    if (!rounded || static_cast<uint32_t>(rounded->nPrecision()) > precision) return kOutOfRange;
    Set(*rounded, precision);
    return Status::Ok;
}

}  // namespace zdoldb::host
