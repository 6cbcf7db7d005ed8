// The classes that can be created, and the error information of each thread.
#include <pthread.h>

#include <map>
#include <mutex>
#include <thread>

#include "platform/posix/ado/catalog/catalog.h"
#include "platform/posix/ado/catalog/table.h"
#include "platform/posix/ado/objects/command.h"
#include "platform/posix/ado/objects/enumerator.h"
#include "platform/posix/ado/objects/recordset.h"

namespace zdoldb {
namespace {

template <class Object>
HRESULT Create(REFIID id, void** object) {
    return odbc::CreateObject<Object>(id, object);
}

HRESULT CreateOwnEnumerator(REFIID id, void** object) {
    return odbc::CreateEnumerator(odbc::kOwnProviders, id, object);
}

struct RegisteredClass {
    CLSID id;
    ComFactory factory;
};

constinit RegisteredClass gClasses[] = {
    {ado::kRecordsetClass.classId, Create<odbc::OdbcRecordset>},
    {ado::kCommandClass.classId, Create<odbc::OdbcCommand>},
    {ado::kConnectionClass.classId, Create<odbc::OdbcConnection>},
    {adox::kCatalogClass.classId, Create<odbc::OdbcCatalog>},
    {adox::kTableClass.classId, Create<odbc::OdbcTable>},
    {adox::kColumnClass.classId, Create<odbc::OdbcColumn>},
    {adox::kIndexClass.classId, Create<odbc::OdbcIndex>},
    {oledb::kEnumeratorClass.classId, CreateOwnEnumerator},
};

RegisteredClass* pFindClass(REFCLSID id) {
    RegisteredClass* const found = std::ranges::find(gClasses, id, &RegisteredClass::id);
    return found == std::end(gClasses) ? nullptr : found;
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
    RegisteredClass* const found = pFindClass(kind);
    return found ? std::exchange(found->factory, factory) : nullptr;
}

}  // namespace zdoldb

HRESULT CoCreateInstance(REFCLSID kind, IUnknown* outer, DWORD, REFIID id, void** object) {
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    const zdoldb::RegisteredClass* const found = zdoldb::pFindClass(kind);
    return found && found->factory ? found->factory(id, object) : REGDB_E_CLASSNOTREG;
}

HRESULT SetErrorInfo(ULONG, IErrorInfo* info) { return zdoldb::KeepErrorInfo(info); }

HRESULT GetErrorInfo(ULONG, IErrorInfo** info) {
    *info = zdoldb::TakeErrorInfo().Detach();
    return *info ? S_OK : S_FALSE;
}
