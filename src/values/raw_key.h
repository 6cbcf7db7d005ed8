// Values as keys of the client-side indexes: bytes that sort as the values do.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "values/typed_value.h"

namespace zdoldb {

// How the values of a type are laid out in a key: the `key` of its row.
StorageClass nStorageClassOfType(TypeCode type);

// The size of the key of a column whose data length is `length`: characters of a text, else bytes.
size_t nStorageSize(StorageClass storage, size_t length);
inline size_t nStorageSizeOfType(TypeCode type, size_t length) {
    return nStorageSize(nStorageClassOfType(type), length);
}

// Fills the whole of `key` from the bytes of a value, and answers how many of its bytes stand for the
// value. A source or a key that is too short for a number gives zeros and 0. `shape` is that of a
// decimal's bytes.
size_t nWriteRawValue(std::span<std::byte> key, ByteView source, StorageClass storage, DecimalShape shape);

// The same from a value converted to `keyType`, which is its own when `None`. A NULL or untyped value
// counts as the empty text. One that does not convert gives zeros and 0.
size_t nEncodeRawKeyInto(const CNatTypedValue& value, std::span<std::byte> key, TypeCode keyType,
                         DecimalShape shape = {});

// The same, but an empty `key` is first given the size that the value needs.
size_t nEncodeRawKey(const CNatTypedValue& value, std::vector<std::byte>& key, TypeCode keyType,
                     DecimalShape shape = {});

}  // namespace zdoldb
