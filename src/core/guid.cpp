#include "core/guid.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>

#include "core/sha.h"
#include "platform/random.h"

namespace zdoldb {
namespace {

// Where RFC 4122 keeps a UUID's version and variant.
constexpr size_t kVersionByte = 6;
constexpr size_t kVariantByte = 8;
constexpr uint8_t kBelowVersion = 0x0F, kRandomVersion = 0x40;
constexpr uint8_t kBelowVariant = 0x3F, kStandardVariant = 0x80;

std::vector<uint8_t> HashOfTheMoment() {
    static std::atomic<uint64_t> counter;
    const auto address = [](auto* pointer) { return uint64_t{reinterpret_cast<uintptr_t>(pointer)}; };
    CNatShaHash hash;
    const uint64_t seed[] = {
        address(&counter),
        address(&hash),
        address(&errno),
        address(&HashOfTheMoment),
        ++counter,
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()),
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()),
        static_cast<uint64_t>(std::clock()),
        nCurrentProcessId(),
        std::hash<std::thread::id>()(std::this_thread::get_id()),
    };
    hash.Update(std::as_bytes(std::span(seed)));
    return hash.Final();
}

}  // namespace

void FillRandomBytes(std::span<uint8_t> out) {
    if (!bFillSystemRandom(out)) FillHashedBytes(out);
}

void FillHashedBytes(std::span<uint8_t> out) {
    while (!out.empty()) {
        const std::vector<uint8_t> digest = HashOfTheMoment();
        const size_t count = std::min(out.size(), digest.size());
        std::copy_n(digest.begin(), count, out.begin());
        out = out.subspan(count);
    }
}

Uuid NewRandomUuid() {
    std::array<uint8_t, kUuidSize> uuid;
    FillRandomBytes(uuid);
    uuid[kVersionByte] = (uuid[kVersionByte] & kBelowVersion) | kRandomVersion;
    uuid[kVariantByte] = (uuid[kVariantByte] & kBelowVariant) | kStandardVariant;
    return std::bit_cast<Uuid>(uuid);
}

CNatString FormatGuidDashed(UuidView bytes) {
    static constexpr size_t kGroupSizes[] = {4, 2, 2, 2, 6};
    CNatString text;
    std::span<const std::byte> rest = bytes;
    for (const size_t size : kGroupSizes) {
        text.AppendSeparated(u"-", HexEncodeBytes(rest.first(size)));
        rest = rest.subspan(size);
    }
    return AsciiLower(text);
}

CNatString FormatGuidBraced(UuidView bytes) { return Concat(u'{', FormatGuidDashed(bytes), u'}'); }

CNatString FormatGuidHex(const GUID& guid) {
    return FormatText(u"%08X%04X%04X%s", guid.Data1, guid.Data2, guid.Data3,
                      HexEncodeBytes(std::as_bytes(std::span(guid.Data4))));
}

}  // namespace zdoldb
