// The SHA-1 and SHA-2 digests of FIPS 180-4.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zdoldb {

enum class ShaMode { Sha1, Sha256, Sha384, Sha512 };

// The digest of data that comes in pieces of any sizes.
class CNatShaHash {
public:
    explicit CNatShaHash(ShaMode mode = ShaMode::Sha256);

    size_t nBlockSize() const;
    size_t nDigestSize() const;

    void Update(std::span<const std::byte> bytes);

    // The digest. The object is of no further use until `Reset`.
    std::vector<uint8_t> Final();

    void Reset();

private:
    static constexpr size_t kMaxBlockSize = 128;

    void AddByte(uint8_t byte);

    ShaMode m_mode;
    std::array<uint64_t, 8> m_state;
    std::array<uint8_t, kMaxBlockSize> m_block{};
    uint64_t m_length;  // in bytes
};

}  // namespace zdoldb
