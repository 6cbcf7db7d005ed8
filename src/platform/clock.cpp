/*
 * Reads the system clock, rounded down to whole seconds, and sleeps on the calling thread;
 * `gpClock` points to this implementation from the start.
 */
#include "platform/clock.h"

#include <thread>

namespace zdoldb {
namespace {

struct SystemClock final : IClock {
    std::chrono::seconds Now() override {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    }
    void Sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

SystemClock gSystemClock;

}  // namespace

IClock* gpClock = &gSystemClock;

}  // namespace zdoldb
