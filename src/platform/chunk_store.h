// Memory for the rows of a result or a cache.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace zdoldb {

// Fills chunks one after the other. They grow up to the size of a large page, so that a few rows cost
// little, and a million cost few allocations and few page faults. What is stored never moves, and is
// freed only all at once.
class CNatChunkStore {
public:
    // The bytes are not set. They follow the last ones without padding, or start an aligned chunk.
    std::span<std::byte> Allocate(size_t size) {
        if (size > m_room.size()) AddChunk(size);
        const std::span<std::byte> bytes = m_room.first(size);
        m_room = m_room.subspan(size);
        return bytes;
    }

    void Clear() { *this = {}; }

    // Forgets what is stored, as `Clear` does, but keeps the first chunk for what comes next.
    void Rewind() {
        m_later.clear();
        m_room = m_first ? std::span(m_first.get(), m_first.get_deleter().size) : std::span<std::byte>();
    }

private:
    struct FreeChunk {
        size_t size;
        void operator()(std::byte* chunk) const;
    };

    using Chunk = std::unique_ptr<std::byte, FreeChunk>;

    void AddChunk(size_t leastSize);

    // Most stores hold a few rows, so the first chunk is kept without a list.
    Chunk m_first;
    std::vector<Chunk> m_later;
    std::span<std::byte> m_room;
};

}  // namespace zdoldb
