#include "values/raw_key.h"

#include <algorithm>

namespace zdoldb {
namespace {

using Key = std::span<std::byte>;

constexpr std::byte kSignBit{0x80};

// The bytes of a number of that class; 0 for what is no number.
size_t nNumberSize(StorageClass storage) {
    using enum StorageClass;
    switch (storage) {
        case Int8:
        case UInt8: return sizeof(int8_t);
        case Int16:
        case UInt16: return sizeof(int16_t);
        case Int32:
        case UInt32:
        case Float: return sizeof(int32_t);
        case Int64:
        case UInt64:
        case Double:
        case DateTime: return sizeof(int64_t);
        case FixedPoint: return sizeof(Fixed80);
        default: return 0;
    }
}

// Numbers lie lowest byte first, and a key needs the highest first.
size_t nWriteNumber(Key key, ByteView source, StorageClass storage) {
    const size_t size = nNumberSize(storage);
    if (key.size() < size || source.size() < size) return 0;
    key = key.first(size);
    std::ranges::reverse_copy(source.first(size), key.begin());

    using enum StorageClass;
    if (storage == DateTime) {
        std::ranges::rotate(key, key.begin() + size / 2);  // the date before the time
    } else if (bIsOneOf(storage, Float, Double) && (key[0] & kSignBit) == kSignBit) {
        for (std::byte& byte : key) byte = ~byte;
    } else if (!bIsOneOf(storage, UInt8, UInt16, UInt32, UInt64)) {
        key[0] ^= kSignBit;
    }
    return size;
}

size_t nWriteBytes(Key key, ByteView source) {
    const size_t size = std::min(key.size(), source.size());
    std::copy_n(source.begin(), size, key.begin());
    return size;
}

size_t nWriteText(Key key, ByteView source, size_t unitSize) {
    if (key.size() < unitSize) return 0;
    key = key.first(key.size() - key.size() % unitSize);
    const size_t size = nWriteBytes(key, source);
    for (size_t i = 0; unitSize > 1 && i < size; i += unitSize) std::swap(key[i], key[i + 1]);
    std::ranges::fill(key.last(unitSize), std::byte{0});
    return size;
}

size_t nWriteHexadecimal(Key key, ByteView source) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::ranges::fill(key, std::byte{'0'});
    size_t size = 0;
    for (const std::byte byte : source.first(std::min(source.size(), key.size() / 2))) {
        key[size++] = static_cast<std::byte>(kDigits[std::to_integer<size_t>(byte) / kDigits.size()]);
        key[size++] = static_cast<std::byte>(kDigits[std::to_integer<size_t>(byte) % kDigits.size()]);
    }
    return size;
}

size_t nWriteDecimal(Key key, ByteView source, DecimalShape shape) {
    if (key.size() < IHostDecimal::kKeySize) return 0;
    CNatTypedValue number;
    number.SetDecimal(source, shape);
    number.decimal()->WriteKey(key.data());
    return IHostDecimal::kKeySize;
}

// The bytes from which the key of a value is written.
class KeySource {
public:
    KeySource(const CNatTypedValue& value, TypeCode keyType, DecimalShape shape)
        : m_type(keyType), m_shape(shape) {
        if (!value.hasValue()) m_copy.SetType(TypeCode::WideText);
        const CNatTypedValue& given = value.hasValue() ? value : m_copy;
        if (m_type == TypeCode::None) m_type = given.type();

        if (given.type() == m_type && !bIsOneOf(m_type, TypeCode::Decimal, TypeCode::Boolean)) {
            m_bytes = BytesOf(given);
        } else if (!bFailed(given.nConvertInto(m_type, m_copy))) {
            m_bytes = NormalisedCopy();
        }
    }

    size_t nKeySize() const { return nStorageSizeOfType(m_type, m_bytes ? m_bytes->size() : 0); }

    size_t nWrite(Key key) const {
        return m_bytes ? nWriteRawValue(key, *m_bytes, nStorageClassOfType(m_type), m_shape)
                       : nWriteRawValue(key, {}, StorageClass::Nothing, {});
    }

private:
    // A plain text comes with its terminator.
    static std::optional<ByteView> BytesOf(const CNatTypedValue& value) {
        return bIsPlainTextType(value.type()) ? value.data() : value.bytes();
    }

    // Equal values give equal bytes: every true is 1, and a decimal has the key's shape.
    std::optional<ByteView> NormalisedCopy() {
        if (m_type == TypeCode::Boolean) {
            m_copy.SetBool(m_copy.raw<Bool32>() != 0);
            return m_copy.bytes().first(1);
        }
        IHostDecimal* decimal = m_copy.decimal();
        if (!decimal) return BytesOf(m_copy);

        if (m_shape.precision == 0) m_shape = {decimal->nGetPrecision(), decimal->nGetScale()};
        if (bFailed(decimal->nSetPrecision(m_shape.precision, m_shape.scale))) return std::nullopt;
        return ByteView(static_cast<const std::byte*>(decimal->pGetBytes()), decimal->nGetByteCount());
    }

    TypeCode m_type;
    DecimalShape m_shape;
    CNatTypedValue m_copy;
    std::optional<ByteView> m_bytes;
};

}  // namespace

StorageClass nStorageClassOfType(TypeCode type) { return TraitsOf(type).key; }

size_t nStorageSize(StorageClass storage, size_t length) {
    switch (storage) {
        case StorageClass::AnsiText: return length + 1;
        case StorageClass::WideText: return (length + 1) * sizeof(char16_t);
        case StorageClass::Hexadecimal: return 2 * length;
        case StorageClass::Decimal: return IHostDecimal::kKeySize;
        default: return length;
    }
}

size_t nWriteRawValue(Key key, ByteView source, StorageClass storage, DecimalShape shape) {
    std::ranges::fill(key, std::byte{0});
    switch (storage) {
        case StorageClass::Nothing: return 0;
        case StorageClass::AnsiText: return nWriteText(key, source, sizeof(char));
        case StorageClass::WideText: return nWriteText(key, source, sizeof(char16_t));
        case StorageClass::Hexadecimal: return nWriteHexadecimal(key, source);
        case StorageClass::Bytes: return nWriteBytes(key, source);
        case StorageClass::Decimal: return nWriteDecimal(key, source, shape);
        default: return nWriteNumber(key, source, storage);
    }
}

size_t nEncodeRawKeyInto(const CNatTypedValue& value, Key key, TypeCode keyType, DecimalShape shape) {
    return KeySource(value, keyType, shape).nWrite(key);
}

size_t nEncodeRawKey(const CNatTypedValue& value, std::vector<std::byte>& key, TypeCode keyType,
                     DecimalShape shape) {
    const KeySource source(value, keyType, shape);
    if (key.empty()) key.resize(source.nKeySize());
    return source.nWrite(key);
}

}  // namespace zdoldb
