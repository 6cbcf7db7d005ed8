// For the code that describes a failure, and only for that: it must not fail in its turn.
#pragma once

#include <new>

namespace zdoldb {

// Runs `step`, and answers false when memory ran out on the way.
bool bBestEffort(auto step) {
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace zdoldb
