// The memory of host strings.
#pragma once

#include <atomic>
#include <cstdint>

#include "zdoldb/services.h"

namespace zdoldb::host {

class Allocator final : public IHostAllocator {
public:
    Status nAllocate(void** text, uint32_t bytes) override;
    Status nReallocate(void** text, uint32_t bytes) override;
    Status nFree(void* text) override;

    // The strings that have not come back, so that a test can show a leak.
    int64_t nLiveBlocks() const { return m_liveBlocks; }

    // Refuses the n-th request from now, once. 1 is the next; 0 refuses none.
    void FailRequest(int64_t n) { m_requestsToFailure = n; }

private:
    Status nResize(HostStringHeader* block, void** text, uint32_t bytes);

    std::atomic<int64_t> m_liveBlocks = 0;
    std::atomic<int64_t> m_requestsToFailure = 0;
};

}  // namespace zdoldb::host
