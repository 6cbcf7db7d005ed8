// The classes that can be created, and the error information of each thread.
#include <pthread.h>

#include <utility>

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

// Each thread's error information, which is released when the thread ends. Not a `thread_local`: one
// with a destructor keeps the library loaded until its thread ends. The key is deleted when the library
// is unloaded, so that no thread that ends later calls into it.
class ThreadErrorInfo {
public:
    ThreadErrorInfo() : m_isReady(pthread_key_create(&m_key, Release) == 0) {}
    ~ThreadErrorInfo() {
        if (m_isReady) pthread_key_delete(m_key);
    }
    ThreadErrorInfo(const ThreadErrorInfo&) = delete;
    ThreadErrorInfo& operator=(const ThreadErrorInfo&) = delete;

    ComPtr<::IErrorInfo> Take() {
        ComPtr<::IErrorInfo> taken;
        if (!m_isReady) return taken;
        *taken.put() = pHeld();
        pthread_setspecific(m_key, nullptr);
        return taken;
    }

    HRESULT Keep(::IErrorInfo* info) {
        if (!m_isReady) return E_OUTOFMEMORY;
        ::IErrorInfo* const previous = pHeld();
        if (pthread_setspecific(m_key, info) != 0) return E_OUTOFMEMORY;
        if (info) info->AddRef();
        Release(previous);
        return S_OK;
    }

private:
    static void Release(void* info) {
        if (info) static_cast<::IErrorInfo*>(info)->Release();
    }

    ::IErrorInfo* pHeld() const { return static_cast<::IErrorInfo*>(pthread_getspecific(m_key)); }

    pthread_key_t m_key{};
    bool m_isReady;
};

ThreadErrorInfo gErrorInfo;

ComPtr<::IErrorInfo> TakeErrorInfo() { return gErrorInfo.Take(); }

HRESULT KeepErrorInfo(::IErrorInfo* info) { return gErrorInfo.Keep(info); }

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
