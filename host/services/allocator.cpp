/*
 * Keeps each host string in one heap block, a header followed by the text and room for a
 * terminator, and hands out the address of the text.
 */
#include "host/services/allocator.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace zdoldb::host {
namespace {

constexpr size_t kTerminatorBytes = sizeof(char16_t);

HostStringHeader* pHeaderOf(void* text) { return static_cast<HostStringHeader*>(text) - 1; }

}  // namespace

Status Allocator::nAllocate(void** text, uint32_t bytes) {
    const Status status = nResize(nullptr, text, bytes);
    if (status != Status::Ok) return status;
    new (pHeaderOf(*text)) HostStringHeader{.flags = {}, .references = 1, .capacity = bytes, .length = 0};
    std::memset(*text, 0, kTerminatorBytes);
    ++m_liveBlocks;
    return Status::Ok;
}

Status Allocator::nReallocate(void** text, uint32_t bytes) {
    // The capacity leaves out the terminator. A size that fits returns at once, so it neither
    // moves the text nor counts as a request for FailRequest.
    return bytes <= pHeaderOf(*text)->capacity ? Status::Ok : nResize(pHeaderOf(*text), text, bytes);
}

Status Allocator::nFree(void* text) {
    std::free(pHeaderOf(text));
    --m_liveBlocks;
    return Status::Ok;
}

Status Allocator::nResize(HostStringHeader* block, void** text, uint32_t bytes) {
    // A counter of 1 drops to 0 and refuses this request. It then stays at 0, which refuses
    // nothing.
    if (m_requestsToFailure > 0 && --m_requestsToFailure == 0) return Status::TooLarge;
    // A failed `realloc` keeps the old block valid, so `*text` changes only after success. 10
    // bytes of text take 12 after the header.
    block = static_cast<HostStringHeader*>(std::realloc(block, sizeof *block + bytes + kTerminatorBytes));
    if (!block) return Status::TooLarge;
    block->capacity = bytes;
    *text = block + 1;
    return Status::Ok;
}

}  // namespace zdoldb::host
