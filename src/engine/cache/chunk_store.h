// Memory for the record images of a cache.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace zdoldb {

// Fills blocks one after the other. They double in size up to a limit, so that a few rows cost little
// and a million cost few allocations. What is stored never moves, and is freed only all at once.
class CNatChunkStore {
public:
    std::span<std::byte> Allocate(size_t size);

    void Clear();

private:
    std::vector<std::unique_ptr<std::byte[]>> m_chunks;
    std::span<std::byte> m_room;
    size_t m_chunkSize = 0;
};

}  // namespace zdoldb
