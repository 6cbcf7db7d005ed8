// The library's life cycle, as its exports drive it, and the lock that its operations share.
// `zdoldb/exports.h` says what each export does. The runtime calls them one at a time.
#pragma once

#include <cstdint>

#include "platform/critical_section.h"
#include "zdoldb/exports.h"

namespace zdoldb {

int32_t nCheckVersion();
Bool32 bIsCompatible(int32_t module, uint32_t version, uint32_t* required);
Bool32 bStartLibrary();
void StopLibrary();
intptr_t nNotify(uint32_t code, Word argument);

// The version of the runtime's SQL module; 0 until that has told it. Starting the library clears it.
extern uint32_t gnKeptVersion;

// It lives as long as the library is loaded, so that an object can still be released after the stop.
extern CriticalSection gcsModule;

// Holds the module lock for a scope. A thread may take it again.
class ModuleLock {
public:
    ModuleLock() { gcsModule.lock(); }
    ~ModuleLock() { gcsModule.unlock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
};

}  // namespace zdoldb
