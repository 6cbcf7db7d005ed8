// A test can have the n-th call to this layer fail, as a provider's would, to see that the library
// reports every failure, leaks nothing and loses no stored row. Unarmed, a call pays one load.
#pragma once

#include <atomic>
#include <cstdint>

namespace zdoldb::odbc {

class InjectedFailure {
public:
    // Fails the n-th call from now, once: 1 is the next, and 0 fails none.
    static void Arm(int64_t n) { s_callsToFailure.store(n, std::memory_order_relaxed); }

    // Whether the call that was armed has not come yet.
    static bool bIsPending() { return s_callsToFailure.load(std::memory_order_relaxed) > 0; }

    // Counts a call while armed, and answers whether it is the one to fail.
    static bool bFailsNow() {
        if (s_callsToFailure.load(std::memory_order_relaxed) <= 0) [[likely]] {
            return false;
        }
        return s_callsToFailure.fetch_sub(1, std::memory_order_relaxed) == 1;
    }

private:
    static inline std::atomic<int64_t> s_callsToFailure = 0;
};

}  // namespace zdoldb::odbc
