// Including this is all that a test of the library's classes needs to have the runtime's services:
// the linked code is started before the program's first test and stopped after its last.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "host/runtime.h"
#include "tests/support/printers.h"

namespace zdoldb {

// The entries of the library code that is linked into the test program.
host::LibraryEntries LinkedEntries();

class LinkedRuntime : public testing::Environment {
public:
    void SetUp() override { m_runtime.emplace(LinkedEntries()); }
    void TearDown() override { m_runtime.reset(); }

private:
    std::optional<host::Runtime> m_runtime;
};

inline testing::Environment* const gpLinkedRuntime = testing::AddGlobalTestEnvironment(new LinkedRuntime);

// The host strings that have not been released.
inline int64_t nLiveHostStrings() { return host::GetServices().allocator.nLiveBlocks(); }

}  // namespace zdoldb
