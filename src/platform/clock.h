// The time of day, and waiting.
#pragma once

#include <chrono>

namespace zdoldb {

struct IClock {
    // Since 1 January 1970, UTC.
    virtual std::chrono::seconds Now() = 0;
    virtual void Sleep(std::chrono::milliseconds time) = 0;

protected:
    ~IClock() = default;
};

// The system's clock, unless a test has put its own here.
extern IClock* gpClock;

}  // namespace zdoldb
