// One value of the host language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "core/date_time.h"
#include "core/fixed_point.h"
#include "core/text.h"
#include "values/converter.h"
#include "values/type_maps.h"
#include "zdoldb/types.h"
#include "zdoldb/value_objects.h"
#include "zdoldb/virtual_machine.h"

namespace zdoldb {

class CNatVmString;

using ByteView = std::span<const std::byte>;

// The type whose raw form is a `T`.
template <class T>
inline constexpr TypeCode kTypeCodeOf = TypeCode::None;
template <>
inline constexpr TypeCode kTypeCodeOf<uint8_t> = TypeCode::UInt8;
template <>
inline constexpr TypeCode kTypeCodeOf<uint16_t> = TypeCode::UInt16;
template <>
inline constexpr TypeCode kTypeCodeOf<uint32_t> = TypeCode::UInt32;
template <>
inline constexpr TypeCode kTypeCodeOf<uint64_t> = TypeCode::UInt64;
template <>
inline constexpr TypeCode kTypeCodeOf<int8_t> = TypeCode::Int8;
template <>
inline constexpr TypeCode kTypeCodeOf<int16_t> = TypeCode::Int16;
template <>
inline constexpr TypeCode kTypeCodeOf<int32_t> = TypeCode::Int32;
template <>
inline constexpr TypeCode kTypeCodeOf<int64_t> = TypeCode::Int64;
template <>
inline constexpr TypeCode kTypeCodeOf<Fixed80> = TypeCode::FixedPoint;
template <>
inline constexpr TypeCode kTypeCodeOf<float> = TypeCode::Float;
template <>
inline constexpr TypeCode kTypeCodeOf<double> = TypeCode::Double;
template <>
inline constexpr TypeCode kTypeCodeOf<CNatDateTime> = TypeCode::DateTime;

// A number or a date-time.
template <class T>
concept Scalar = kTypeCodeOf<T>
!= TypeCode::None;

// What a change of type does to the value area.
enum class Content { Reset, Keep };

// A converter, a type word and a value area, in 36 bytes that the runtime reads and makes too.
// A NULL value keeps its type. Whatever allocates throws `std::bad_alloc`, and every setter clears
// the two flags of the type word.
//
//     auto price = CNatTypedValue::FromText(u"12.50");
//     price.nConvert(TypeCode::FixedPoint);
//     price.ToDouble();  // 12.5
#pragma pack(push, 4)
class CNatTypedValue {
public:
    // Without a type.
    CNatTypedValue() noexcept { BecomeUntyped(); }
    // The initial value of a type: zero, or empty.
    explicit CNatTypedValue(TypeCode type) : CNatTypedValue() { SetType(type); }

    CNatTypedValue(const CNatTypedValue& other) : CNatTypedValue() { CopyFrom(other); }
    CNatTypedValue(CNatTypedValue&& other) noexcept { TakeFrom(other); }
    CNatTypedValue& operator=(const CNatTypedValue& other) { return CopyFrom(other), *this; }
    CNatTypedValue& operator=(CNatTypedValue&& other) noexcept;
    ~CNatTypedValue() { converter().Destroy(0); }

    // A new value, as the setter of the same kind makes it; without a type where that refuses.
    static CNatTypedValue Null(TypeCode type = TypeCode::None);
    static CNatTypedValue FromBool(bool value);
    template <Scalar T>
    static CNatTypedValue From(T scalar);
    static CNatTypedValue FromText(TextView text, TypeCode type = TypeCode::VmString);
    static CNatTypedValue FromAnsi(std::string_view text, TypeCode type = TypeCode::VmAnsiString);
    static CNatTypedValue FromBytes(ByteView bytes, TypeCode type = TypeCode::VmBuffer);

    // ---- Type and flags ----

    TypeCode type() const { return static_cast<TypeCode>(m_word & kTypeCodeMask); }
    TypeWord word() const { return m_word; }
    bool isNull() const { return (m_word & kTypeNullFlag) != 0; }
    // Neither NULL nor without a type.
    bool hasValue() const { return !isNull() && type() != TypeCode::None; }

    // Does nothing when the type word already is this plain code, so a NULL value is always rebuilt.
    // An unknown code leaves no type. `Content::Keep` is for a caller that fills the value area itself.
    void SetType(TypeCode type, Content content = Content::Reset) {
        if (m_word != static_cast<TypeWord>(type)) Rebuild(type, content);
    }

    // Changes the flag alone; the content stays.
    void SetNullFlag(bool null = true) { m_word = null ? m_word | kTypeNullFlag : m_word & ~kTypeNullFlag; }
    // Replaces both flags by those of `word`.
    void SetFlags(TypeWord word) { m_word = (m_word & kTypeCodeMask) | (word & kFlags); }

    // Becomes the NULL of a type, with its initial value for content.
    void SetNull(TypeCode type);
    void SetNull() { SetNull(type()); }

    // Becomes a value without a type.
    void Clear() noexcept;

    // ---- Setting ----

    // A value of COM-interface or host-object type loses its flags in a copy.
    void CopyFrom(const CNatTypedValue& source);

    void SetBool(bool value) { SetRaw(TypeCode::Boolean, int32_t{value}); }
    template <Scalar T>
    void Set(T scalar) {
        SetRaw(kTypeCodeOf<T>, scalar);
    }

    // `type` is a UTF-16 text type for the first and an 8-bit one for the second. A character, a date
    // and a time take what fits.
    void SetText(TextView text, TypeCode type = TypeCode::VmString);
    void SetAnsi(std::string_view text, TypeCode type = TypeCode::VmAnsiString);

    // From a data form without a terminator, at any alignment; a number that is cut short is filled
    // with zeros. False, with nothing changed, for a type that these bytes cannot be: an object, an
    // unknown code, or a UUID of another size.
    bool bSetBytes(ByteView bytes, TypeCode type = TypeCode::VmBuffer);

    // The same from a record's slot, in which a text ends at its first zero character.
    bool bSetFromSlot(ByteView slot, TypeCode type);

    // A decimal from its byte form in a record.
    void SetDecimal(ByteView slot, DecimalShape shape);

    // Shares `string`. `type` is one for which `bIsHostStringType`.
    void SetHostString(const CNatVmString& string, TypeCode type);

    // Takes over what an operator of the virtual machine has put into `cell`.
    void SetFromResultCell(TypeCode type, const ResultCell& cell);

    // ---- Reading what it holds. A view lasts until the value changes. ----

    // The start of the value area as a `T`, which the caller knows it to be.
    template <class T>
    T raw() const {
        static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kValueAreaSize);
        T value;
        std::memcpy(&value, m_area, sizeof value);
        return value;
    }

    // The characters of a UTF-16 text, and of an 8-bit one. Empty for any other type.
    TextView text() const;
    std::string_view ansiText() const;

    // The text form, which for other than a text is the data form. Empty when there is none.
    ByteView bytes() const;
    // The data form, with a text's terminator. Nothing when there is none.
    std::optional<ByteView> data() const;

    // The size of the data form, which a decimal has too; 0 when there is none.
    size_t nDataSize() const;

    // Null unless the value is a decimal.
    IHostDecimal* decimal() const { return type() == TypeCode::Decimal ? raw<IHostDecimal*>() : nullptr; }

    // ---- Converting, through the virtual machine unless it already has the type ----

    // In place, or into another value. Both keep the flags, and a failure changes nothing.
    Status nConvert(TypeCode type) { return nConvertInto(type, *this); }
    Status nConvertInto(TypeCode type, CNatTypedValue& result) const;

    // Nothing for a NULL, for a value without a type and for one that does not convert.
    template <Scalar T>
    std::optional<T> To() const;
    std::optional<int64_t> ToInt64() const { return To<int64_t>(); }
    std::optional<double> ToDouble() const { return To<double>(); }
    std::optional<CNatString> ToText() const;

    // ---- For converters and the virtual machine ----

    CNatValueConverter& converter() {
        return *std::launder(reinterpret_cast<CNatValueConverter*>(m_converter));
    }
    const CNatValueConverter& converter() const { return const_cast<CNatTypedValue*>(this)->converter(); }
    std::byte* area() { return m_area; }
    const std::byte* area() const { return m_area; }

private:
    static constexpr TypeWord kFlags = kTypeNullFlag | kTypeHostFlag;

    template <class T>
    void SetRaw(TypeCode type, const T& raw) {
        SetType(type);
        std::memcpy(m_area, &raw, sizeof raw);
    }

    void BecomeUntyped() noexcept {
        new (m_converter) CNatValueConverter;
        m_word = 0;
    }
    void Rebuild(TypeCode type, Content content);
    void TakeFrom(CNatTypedValue& other) noexcept;
    void Reuse(TypeCode type);
    void SetFromRaw(TypeCode type, const void* area);

    alignas(4) std::byte m_converter[sizeof(CNatValueConverter)];
    TypeWord m_word;
    uint16_t m_padding[3] = {};
    std::byte m_area[kValueAreaSize] = {};
};
#pragma pack(pop)

static_assert(sizeof(CNatTypedValue) == 36 && alignof(CNatTypedValue) == 4);

template <Scalar T>
CNatTypedValue CNatTypedValue::From(T scalar) {
    CNatTypedValue value;
    value.Set(scalar);
    return value;
}

template <Scalar T>
std::optional<T> CNatTypedValue::To() const {
    if (!hasValue()) return std::nullopt;
    if (type() == kTypeCodeOf<T>) return raw<T>();
    CNatTypedValue converted;
    if (bFailed(nConvertInto(kTypeCodeOf<T>, converted))) return std::nullopt;
    return converted.raw<T>();
}

// NULL, without a type, or a text without characters.
bool bIsEmptyValue(const CNatTypedValue& value);
// NULL, without a type, or a number that is zero.
bool bIsZeroValue(const CNatTypedValue& value);
inline bool bIsEmptyOrZeroValue(const CNatTypedValue& value) {
    return bIsEmptyValue(value) || bIsZeroValue(value);
}

// The bytes of a slot that a value of `type` takes: a text up to its first zero character, anything
// else whole.
ByteView UsedBytes(ByteView slot, TypeCode type);

}  // namespace zdoldb
