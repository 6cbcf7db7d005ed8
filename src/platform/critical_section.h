// A lock that the thread which holds it may take again.
#pragma once

#include <mutex>

#include "platform/win32.h"

namespace zdoldb {

#ifdef _WIN32

// Each `lock` needs an `unlock` of its own: a thread that has entered twice holds the section
// until it has left twice. The lower-case names are those that `std::lock_guard` and
// `std::unique_lock` call.
class CriticalSection {
public:
    CriticalSection() { InitializeCriticalSection(&m_section); }
    ~CriticalSection() { DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { EnterCriticalSection(&m_section); }
    bool try_lock() { return TryEnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

#else

using CriticalSection = std::recursive_mutex;

#endif

}  // namespace zdoldb
