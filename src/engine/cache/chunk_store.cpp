#include "engine/cache/chunk_store.h"

#include <algorithm>

namespace zdoldb {
namespace {

constexpr size_t kFirstChunkSize = 1024;
constexpr size_t kChunkSizeLimit = 2 * 1024 * 1024;

}  // namespace

std::span<std::byte> CNatChunkStore::Allocate(size_t size) {
    if (size > m_room.size()) {
        const size_t chunkSize =
            std::max(size, std::clamp(2 * m_chunkSize, kFirstChunkSize, kChunkSizeLimit));
        m_chunks.push_back(std::make_unique_for_overwrite<std::byte[]>(chunkSize));
        m_chunkSize = chunkSize;
        m_room = {m_chunks.back().get(), chunkSize};
    }
    const std::span<std::byte> bytes = m_room.first(size);
    m_room = m_room.subspan(size);
    return bytes;
}

void CNatChunkStore::Clear() { *this = {}; }

}  // namespace zdoldb
