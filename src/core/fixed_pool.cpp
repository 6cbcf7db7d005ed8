/*
 * Hands out elements of one size from larger blocks. Blocks with a free slot and full blocks are
 * kept in separate lists, so allocation just takes the head of the first list. The word before an
 * element links free slots or, once handed out, names the block, which lets `FreeElement` find it
 * without a search.
 */
#include "core/fixed_pool.h"

#include <algorithm>
#include <new>
#include <utility>

namespace zdoldb {
namespace {

constexpr size_t kUsualBlockSize = 4096;
// With a single slot, a freed block would go straight from full to empty, and `FreeElement` would
// never reach the branch that releases blocks.
constexpr size_t kMinElementsPerBlock = 2;

// An element and the word before it, rounded up so that the next word is aligned.
constexpr size_t nSlotSize(size_t elementSize) {
    // With 8-byte words, an element of 12 bytes takes 8 + 16 = 24, and a usual block holds 4096 /
    // 24 = 170 of them.
    constexpr size_t kWord = sizeof(void*);
    return kWord + (elementSize + kWord - 1) / kWord * kWord;
}

}  // namespace

// The word before each element.
union CNatFixedPool::Slot {
    Slot* nextFree;  // while it is free
    Block* block;    // while it is handed out
};

// The head of a block. Its slots follow it.
struct CNatFixedPool::Block {
    Block* next = nullptr;
    Block* previous = nullptr;
    Slot* firstFree = nullptr;
    size_t used = 0;

    void PushSlot(void* memory) { firstFree = new (memory) Slot{.nextFree = firstFree}; }

    void Join(Block*& list) {
        previous = nullptr;
        next = std::exchange(list, this);
        if (next) next->previous = this;
    }

    // The block's own links stay as they were; `Join` sets both again.
    void Leave(Block*& list) {
        (previous ? previous->next : list) = next;
        if (next) next->previous = previous;
    }
};

CNatFixedPool::CNatFixedPool(size_t elementSize)
    : CNatFixedPool(elementSize, kUsualBlockSize / nSlotSize(elementSize)) {}

CNatFixedPool::CNatFixedPool(size_t elementSize, size_t elementsPerBlock)
    : m_slotSize(nSlotSize(elementSize)),
      m_elementsPerBlock(std::max(elementsPerBlock, kMinElementsPerBlock)) {}

// Frees the blocks even if elements are still handed out, and runs no destructors for them.
CNatFixedPool::~CNatFixedPool() {
    for (Block* block : {m_withRoom, m_full}) {
        while (block) ::operator delete(std::exchange(block, block->next));
    }
}

CNatFixedPool::Block* CNatFixedPool::pNewBlock() const {
    auto* block = new (::operator new(sizeof(Block) + m_slotSize * m_elementsPerBlock)) Block;
    auto* slots = reinterpret_cast<std::byte*>(block + 1);
    // Pushing from the last slot down leaves the lowest address at the head of the free list.
    for (size_t slot = m_elementsPerBlock; slot-- > 0;) block->PushSlot(slots + slot * m_slotSize);
    return block;
}

void* CNatFixedPool::pAllocElement() {
    if (!m_withRoom) {
        pNewBlock()->Join(m_withRoom);
        ++m_blockCount;
    }
    Block* block = m_withRoom;
    Slot* slot = std::exchange(block->firstFree, block->firstFree->nextFree);
    slot->block = block;
    // A full block changes lists at once, so the head of `m_withRoom` always has a free slot.
    if (++block->used == m_elementsPerBlock) {
        block->Leave(m_withRoom);
        block->Join(m_full);
    }
    ++m_elementCount;
    return slot + 1;
}

void CNatFixedPool::FreeElement(void* element) noexcept {
    Slot* slot = static_cast<Slot*>(element) - 1;
    Block* block = slot->block;
    block->PushSlot(slot);
    --m_elementCount;
    if (block->used-- == m_elementsPerBlock) {
        block->Leave(m_full);
        block->Join(m_withRoom);
    } else if (block->used == 0 && (block->next || block->previous)) {
        // An empty block is released only when another block has room. The last one stays, so that
        // alternating calls at the boundary do not allocate a block each time.
        block->Leave(m_withRoom);
        ::operator delete(block);
        --m_blockCount;
    }
}

}  // namespace zdoldb
