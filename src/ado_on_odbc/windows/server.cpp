// The entry points of an in-process COM server. Only the tests' own Wine prefix registers it, in place of
// Wine's own ADO, so that the library reaches it through `CoCreateInstance` as it would reach Windows'.
#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ado_on_odbc/classes.h"

#include <olectl.h>

namespace zdoldb::odbc {
namespace {

constexpr size_t kLongestPath = 32768;
constexpr size_t kClassIdLength = 39;  // with its braces and terminator

// An installation of ADO leaves its version where programs look for it. This is the version whose
// members the library calls.
constexpr const wchar_t* kDataAccessKey = L"Software\\Microsoft\\DataAccess";
constexpr const wchar_t* kDataAccessVersion = L"6.1";

// It lives as long as the server, so it counts nothing.
class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(const ServedClass& served) : m_served(served) {}

    const CLSID& classId() const { return m_served.id; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        const bool isKnown = id == IID_IUnknown || id == IID_IClassFactory;
        *object = isKnown ? this : nullptr;
        return isKnown ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
        *object = nullptr;
        return outer ? CLASS_E_NOAGGREGATION : m_served.factory(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ServedClass m_served;
};

ClassFactory* pFactoryOf(REFCLSID kind) {
    static std::vector<ClassFactory> factories = [] {
        std::vector<ClassFactory> made;
        for (const ServedClass& served : ServedClasses()) made.emplace_back(served);
        return made;
    }();
    for (ClassFactory& factory : factories) {
        if (factory.classId() == kind) return &factory;
    }
    return nullptr;
}

HMODULE hThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&hThisModule), &module);
    return module;
}

std::wstring ClassKey(const CLSID& id) {
    std::array<wchar_t, kClassIdLength> text{};
    StringFromGUID2(id, text.data(), static_cast<int>(text.size()));
    return std::wstring(L"CLSID\\") + text.data();
}

bool bSetValue(HKEY key, const wchar_t* name, const std::wstring& value) {
    const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

// Sets the values of a key, which is created when it is missing.
bool bSetValues(HKEY root, const std::wstring& name,
                std::initializer_list<std::pair<const wchar_t*, std::wstring>> values) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, name.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return false;
    }
    bool isSet = true;
    for (const auto& [valueName, value] : values) isSet = isSet && bSetValue(key, valueName, value);
    RegCloseKey(key);
    return isSet;
}

bool bRegister(const CLSID& id, const std::wstring& path) {
    return bSetValues(HKEY_CLASSES_ROOT, ClassKey(id) + L"\\InprocServer32",
                      {{nullptr, path}, {L"ThreadingModel", L"Both"}});
}

}  // namespace
}  // namespace zdoldb::odbc

using namespace zdoldb::odbc;

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    DllGetClassObject(REFCLSID kind, REFIID id, void** object) {
    *object = nullptr;
    ClassFactory* const factory = pFactoryOf(kind);
    return factory ? factory->QueryInterface(id, object) : CLASS_E_CLASSNOTAVAILABLE;
}

// Objects are not counted, so the server stays until the process ends.
extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() { return S_FALSE; }

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllRegisterServer() {
    std::array<wchar_t, kLongestPath> path{};
    if (GetModuleFileNameW(hThisModule(), path.data(), static_cast<DWORD>(path.size())) == 0) {
        return SELFREG_E_CLASS;
    }
    for (const ServedClass& served : ServedClasses()) {
        if (!bRegister(served.id, path.data())) return SELFREG_E_CLASS;
    }
    return bSetValues(HKEY_LOCAL_MACHINE, kDataAccessKey, {{L"FullInstallVer", kDataAccessVersion}})
               ? S_OK
               : SELFREG_E_CLASS;
}
