/*
 * Fills buffers from the kernel's generator and tells the process id.
 */
#include "platform/random.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace zdoldb {

bool bFillSystemRandom(std::span<uint8_t> out) {
    while (!out.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(getrandom(out.data(), out.size(), 0));
        if (count <= 0) return false;
        // One call may give fewer bytes than asked for, so the loop goes on with the rest.
        out = out.subspan(count);
    }
    return true;
}

uint32_t nCurrentProcessId() { return getpid(); }

}  // namespace zdoldb
