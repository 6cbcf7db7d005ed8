// Memory for many elements of one size, carved from blocks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zdoldb {

// Taking and giving back an element take constant time, and one heap call serves a whole block. An
// element is raw memory, aligned as a pointer is.
class CNatFixedPool {
public:
    // With blocks of about 4 KB.
    explicit CNatFixedPool(size_t elementSize);

    // A block holds at least 2 elements. None is allocated before the first request.
    CNatFixedPool(size_t elementSize, size_t elementsPerBlock);

    CNatFixedPool(const CNatFixedPool&) = delete;
    CNatFixedPool& operator=(const CNatFixedPool&) = delete;

    // Frees every block, with the elements that are still handed out.
    ~CNatFixedPool();

    // Throws `std::bad_alloc`, and is then unchanged.
    void* pAllocElement();

    // `element` came from this pool. A block that empties is freed, unless no other has room.
    void FreeElement(void* element) noexcept;

    size_t nBlockCount() const { return m_blockCount; }
    size_t nElementCount() const { return m_elementCount; }

private:
    struct Block;
    union Slot;

    Block* pNewBlock() const;

    size_t m_slotSize;
    size_t m_elementsPerBlock;
    Block* m_withRoom = nullptr;
    Block* m_full = nullptr;
    size_t m_blockCount = 0;
    size_t m_elementCount = 0;
};

}  // namespace zdoldb
