// The stand-in runtime's handle on one table in one context.
#pragma once

#include <atomic>
#include <cstdint>

#include "zdoldb/table.h"

namespace zdoldb::host {

// The library only borrows a handle for the length of a call, so it is not counted. Copies stand for
// the same table.
class TableContext final : public HostInterfaceHeader<ITableContext> {
public:
    // A table that no other handle stands for.
    explicit TableContext(uint32_t context) : m_context(context), m_key(++s_lastKey) {}

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint64_t nTableKey() const override { return m_key; }
    uint32_t nContextNumber() const override { return m_context; }

private:
    static inline std::atomic<uint64_t> s_lastKey = 0;

    uint32_t m_context;
    uint64_t m_key;
};

}  // namespace zdoldb::host
