/*
 * Every replaced form of operator new goes through pAllocate, and every form of operator delete
 * through Free, so three atomic counters see all of that traffic. The throwing forms turn a null
 * block into std::bad_alloc, and the nothrow forms hand the null on. Under a sanitizer the
 * operators are not compiled in, so the two counts stay at zero and an armed failure never comes.
 */
#include "tests/faults/heap.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace zdoldb::test::heap {
namespace {

// Constant initialisation makes the counters ready before any static constructor can allocate.
std::atomic<int64_t> gnLiveBlocks = 0;
std::atomic<int64_t> gnRequests = 0;
std::atomic<int64_t> gnRequestsToFailure = 0;

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

bool bIsCounting() { return false; }

#else

bool bIsCounting() { return true; }

namespace {

void* pAllocate(size_t bytes, size_t alignment) {
    ++gnRequests;
    // fetch_sub returns the value before the subtraction. After FailRequest(2), the first request
    // sees 2 and goes on, the second sees 1 and is refused, and the counter rests at 0. The load
    // in front keeps an unarmed counter from running below zero.
    if (gnRequestsToFailure.load() > 0 && gnRequestsToFailure.fetch_sub(1) == 1) return nullptr;
    // malloc(0) may return null, which would look like a refusal, so at least one byte is asked
    // for. aligned_alloc gets a multiple of the alignment: 40 bytes at 32 become 64.
    void* const block = alignment <= alignof(std::max_align_t)
                            ? std::malloc(bytes ? bytes : 1)
                            : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (block) ++gnLiveBlocks;
    return block;
}

void Free(void* block) {
    // Deleting null is legal and must not lower the count.
    if (!block) return;
    --gnLiveBlocks;
    std::free(block);
}

}  // namespace

#endif

int64_t nLiveBlocks() { return gnLiveBlocks; }
int64_t nRequests() { return gnRequests; }
void FailRequest(int64_t n) { gnRequestsToFailure = n; }
bool bIsPending() { return gnRequestsToFailure > 0; }

}  // namespace zdoldb::test::heap

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

using zdoldb::test::heap::Free;
using zdoldb::test::heap::pAllocate;

void* operator new(size_t bytes) {
    void* const block = pAllocate(bytes, alignof(std::max_align_t));
    if (!block) throw std::bad_alloc();
    return block;
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void* operator new(size_t bytes, std::align_val_t alignment) {
    void* const block = pAllocate(bytes, static_cast<size_t>(alignment));
    if (!block) throw std::bad_alloc();
    return block;
}
void* operator new[](size_t bytes, std::align_val_t alignment) { return operator new(bytes, alignment); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept {
    return pAllocate(bytes, alignof(std::max_align_t));
}
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept {
    return pAllocate(bytes, alignof(std::max_align_t));
}

// malloc and aligned_alloc blocks are both released by free, so size and alignment can be ignored
// in all these forms.
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, size_t) noexcept { Free(block); }
void operator delete[](void* block, size_t) noexcept { Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }

#endif
