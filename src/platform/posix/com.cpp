// The classes that can be created, and the error information of each thread.
#include <pthread.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com.h"
#include "platform/posix/own_ado.h"

namespace zdoldb {
namespace {

// Tests may replace a factory, so the classes are a copy of our own ADO's.
std::vector<ServedComClass>& Classes() {
    static std::vector<ServedComClass> classes = OwnAdoClasses();
    return classes;
}

ServedComClass* pFindClass(REFCLSID id) {
    std::vector<ServedComClass>& classes = Classes();
    const auto found = std::ranges::find(classes, id, &ServedComClass::id);
    return found == classes.end() ? nullptr : &*found;
}

// Each thread's error information, which is released when the thread ends, or else with the library.
// Not a `thread_local`: one with a destructor keeps the library loaded until its thread ends. A key of
// the thread serves instead, and is deleted with the library, so that no thread that ends later calls
// into it.
class ThreadErrorInfo {
public:
    ThreadErrorInfo() : m_isKeyed(pthread_key_create(&m_ending, Forget) == 0) {}
    ~ThreadErrorInfo() {
        if (m_isKeyed) pthread_key_delete(m_ending);
    }
    ThreadErrorInfo(const ThreadErrorInfo&) = delete;
    ThreadErrorInfo& operator=(const ThreadErrorInfo&) = delete;

    ComPtr<::IErrorInfo> Take() {
        const std::lock_guard lock(m_lock);
        const auto entry = m_infos.extract(std::this_thread::get_id());
        return entry ? std::move(entry.mapped()) : nullptr;
    }

    HRESULT Keep(::IErrorInfo* info) try {
        const std::lock_guard lock(m_lock);
        m_infos[std::this_thread::get_id()] = info;
        if (m_isKeyed) pthread_setspecific(m_ending, this);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }

private:
    static void Forget(void* infos) { static_cast<ThreadErrorInfo*>(infos)->Take(); }

    std::map<std::thread::id, ComPtr<::IErrorInfo>> m_infos;
    std::mutex m_lock;
    pthread_key_t m_ending{};  // holds this object for a thread that has an entry
    bool m_isKeyed;
};

ThreadErrorInfo gErrorInfos;

ComPtr<::IErrorInfo> TakeErrorInfo() { return gErrorInfos.Take(); }

HRESULT KeepErrorInfo(::IErrorInfo* info) { return gErrorInfos.Keep(info); }

}  // namespace

ComFactory pReplaceComFactory(REFCLSID kind, ComFactory factory) {
    ServedComClass* const found = pFindClass(kind);
    return found ? std::exchange(found->factory, factory) : nullptr;
}

}  // namespace zdoldb

HRESULT CoCreateInstance(REFCLSID kind, IUnknown* outer, DWORD, REFIID id, void** object) {
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    const zdoldb::ServedComClass* const found = zdoldb::pFindClass(kind);
    return found && found->factory ? found->factory(id, object) : REGDB_E_CLASSNOTREG;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) { return zdoldb::KeepErrorInfo(info); }

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    *info = zdoldb::TakeErrorInfo().Detach();
    return *info ? S_OK : S_FALSE;
}
