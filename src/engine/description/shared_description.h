// The counting that table and column descriptions share.
#pragma once

#include <atomic>
#include <cstdint>

#include "zdoldb/base.h"

namespace zdoldb {

// Counts like `HostObject`, and sits in a `Ref` or a `HostRef` alike. The runtime's threads share
// descriptions and count them outside the module lock, so both counts live in one atomic word.
template <class Interface>
class SharedDescription : public HostInterfaceHeader<Interface> {
public:
    SharedDescription(const SharedDescription&) = delete;
    SharedDescription& operator=(const SharedDescription&) = delete;

    // Each answers the references left of its own kind. A release at 0 does nothing.
    uint32_t AddRef() final { return nAdd(kOutside); }
    uint32_t Release() final { return nDrop(kOutside); }
    uint32_t AddRefInternalRef() { return nAdd(kInside); }
    uint32_t ReleaseInternalRef() { return nDrop(kInside); }

    void Destroy() final { delete this; }

protected:
    SharedDescription() = default;
    virtual ~SharedDescription() = default;

private:
    // One reference of each kind, as it stands in the word.
    static constexpr uint64_t kInside = 1;
    static constexpr uint64_t kOutside = uint64_t{1} << 32;

    static uint32_t nCountOf(uint64_t counts, uint64_t kind) { return static_cast<uint32_t>(counts / kind); }

    uint32_t nAdd(uint64_t kind) { return nCountOf(m_counts += kind, kind); }

    uint32_t nDrop(uint64_t kind) {
        uint64_t counts = m_counts;
        do {
            if (nCountOf(counts, kind) == 0) return 0;
        } while (!m_counts.compare_exchange_weak(counts, counts - kind));
        if (counts == kind) static_cast<Interface*>(this)->Destroy();
        return nCountOf(counts - kind, kind);
    }

    std::atomic<uint64_t> m_counts = 0;
};

}  // namespace zdoldb
