// The converters of values that are a fixed number of plain bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/fixed_point.h"
#include "core/guid.h"
#include "values/converters/typed_converter.h"

namespace zdoldb {

template <size_t kSize>
class PlainConverter : public TypedConverter<kSize> {
public:
    Status nSetFromRaw(const void* raw) final { return PlainConverter::nSetFromBytes(raw, kSize); }

    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        std::array<std::byte, kSize> raw{};
        if (bytes) std::memcpy(raw.data(), bytes, std::min<uint64_t>(size, kSize));
        return this->nHold(raw);
    }
};

class CNatType154Converter final : public PlainConverter<kUuidSize> {
public:
    Status nSetFromBytes(const void* bytes, uint64_t size) override {
        return size == kUuidSize ? nSetFromRaw(bytes) : Status::Ok;
    }
};

// Each adds `step` to a number, and answers whether the result counts as in range.
template <std::integral Integer>
bool bAddStep(Integer& number, int step) {
    const bool wrapped = __builtin_add_overflow(number, step, &number);
    if constexpr (std::same_as<Integer, uint64_t>) return static_cast<int64_t>(number) >= 0;
    return !wrapped || sizeof number == sizeof(int64_t);
}

inline bool bAddStep(float& number, int step) {
    const double sum = double{number} + step;
    number = static_cast<float>(sum);
    return !(std::fabs(sum) > std::numeric_limits<float>::max());
}

inline bool bAddStep(double& number, int step) {
    number += step;
    return true;
}

inline bool bAddStep(Fixed80& number, int step) {
    const Int128 sum = number.nScaled() + step * Fixed80::kScale;
    number = Fixed80::FromScaled(sum);
    return number.nScaled() == sum;
}

template <class Number>
class NumberConverter : public PlainConverter<sizeof(Number)> {
public:
    Bool32 bIsNotNegative() const override {
        if constexpr (std::same_as<Number, Fixed80>) {
            return number().nScaled() >= 0;
        } else {
            return number() >= Number{};
        }
    }

    Status nIncrement() final { return nCount(+1); }
    Status nDecrement() final { return nCount(-1); }

private:
    Number number() const { return this->template held<Number>(); }

    Status nCount(int step) {
        Number counted = number();
        const bool inRange = bAddStep(counted, step);
        this->nHold(counted);
        return inRange ? Status::Ok : Status::Overflow;
    }
};

// Counts as a signed integer does, but has no sign.
class CNatType14Converter final : public NumberConverter<int64_t> {
public:
    Bool32 bIsNotNegative() const override { return true; }
};

using CNatBooleanConverter = PlainConverter<sizeof(Bool32)>;
using CNatUInt8Converter = NumberConverter<uint8_t>;
using CNatUInt16Converter = NumberConverter<uint16_t>;
using CNatUInt32Converter = NumberConverter<uint32_t>;
using CNatUInt64Converter = NumberConverter<uint64_t>;
using CNatInt8Converter = NumberConverter<int8_t>;
using CNatInt16Converter = NumberConverter<int16_t>;
using CNatInt32Converter = NumberConverter<int32_t>;
using CNatInt64Converter = NumberConverter<int64_t>;
using CNatFixedPointConverter = NumberConverter<Fixed80>;
using CNatFloatConverter = NumberConverter<float>;
using CNatDoubleConverter = NumberConverter<double>;
using CNatDateTimeConverter = PlainConverter<sizeof(CNatDateTime)>;
using CNatType27Converter = PlainConverter<sizeof(uint64_t)>;
using CNatType150Converter = PlainConverter<sizeof(uint64_t)>;
using CNatType151Converter = PlainConverter<2 * sizeof(uint64_t)>;

}  // namespace zdoldb
