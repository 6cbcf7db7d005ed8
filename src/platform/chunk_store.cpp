/*
 * Supplies the chunks that `Allocate` cuts up once the current one has too little room. A chunk's
 * size depends on how many the store holds already, and its deleter carries that size because
 * freeing must use the same form of `delete` as the allocation did.
 */
#include "platform/chunk_store.h"

#include <algorithm>
#include <iterator>
#include <new>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace zdoldb {
namespace {

constexpr size_t kKilobyte = 1024;
constexpr size_t kLargePageSize = 2048 * kKilobyte;
constexpr size_t kChunkSizes[] = {kKilobyte / 2, 4 * kKilobyte, 32 * kKilobyte, 256 * kKilobyte,
                                  kLargePageSize};

#ifdef _WIN32

// Windows gives large pages only to a program with a special right.
void* pNewChunk(size_t size) { return ::operator new(size); }
void DeleteChunk(void* chunk, size_t) { ::operator delete(chunk); }

#else

// Linux may back aligned memory with a large page, which takes one fault instead of 512.
void* pNewChunk(size_t size) {
    if (size < kLargePageSize) return ::operator new(size);
    void* chunk = ::operator new (size, std::align_val_t{kLargePageSize});
    // Only a hint, so its result does not matter: the chunk is usable either way.
    madvise(chunk, size, MADV_HUGEPAGE);
    return chunk;
}

void DeleteChunk(void* chunk, size_t size) {
    size < kLargePageSize ? ::operator delete(chunk)
                          : ::operator delete (chunk, std::align_val_t{kLargePageSize});
}

#endif

}  // namespace

void CNatChunkStore::FreeChunk::operator()(std::byte* chunk) const { DeleteChunk(chunk, size); }

// The first chunk has 512 bytes, the second 4 KB, and from the fifth on 2 MB, unless `leastSize`
// is larger. Whatever room the previous chunk had left is given up.
void CNatChunkStore::AddChunk(size_t leastSize) {
    const size_t count = m_first ? 1 + m_later.size() : 0;
    const size_t size = std::max(leastSize, kChunkSizes[std::min(count, std::size(kChunkSizes) - 1)]);
    Chunk chunk(static_cast<std::byte*>(pNewChunk(size)), FreeChunk{size});
    std::byte* const start = chunk.get();
    if (m_first) {
        m_later.push_back(std::move(chunk));
    } else {
        m_first = std::move(chunk);
    }
    m_room = {start, size};
}

}  // namespace zdoldb
