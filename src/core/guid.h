// Random bytes, random UUIDs, and the texts of a GUID.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/text.h"
#include "platform/win32.h"

namespace zdoldb {

inline constexpr size_t kUuidSize = 16;
using Uuid = std::array<std::byte, kUuidSize>;
using UuidView = std::span<const std::byte, kUuidSize>;

// From the system's cryptographic generator, or from `FillHashedBytes` when that fails.
void FillRandomBytes(std::span<uint8_t> out);

// The last resort: digests of the process, the clocks and a counter. They do not repeat, but they can
// be guessed.
void FillHashedBytes(std::span<uint8_t> out);

// Version 4, with its bytes in the order of its text.
Uuid NewRandomUuid();

// The bytes in storage order: "00010203-0405-0607-0809-0a0b0c0d0e0f", and the same in braces.
CNatString FormatGuidDashed(UuidView bytes);
CNatString FormatGuidBraced(UuidView bytes);

// The fields of a COM identifier as 32 upper-case digits.
CNatString FormatGuidHex(const GUID& guid);

}  // namespace zdoldb
