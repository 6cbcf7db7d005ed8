// COM on both platforms: the guard of an interface pointer, object creation, and a failed call.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

#include "platform/automation.h"

#ifndef _WIN32
#include "platform/posix/com_api.h"
#endif

namespace zdoldb {

// Holds one reference to a COM object, or nothing.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}

    // Takes a reference of its own.
    ComPtr(T* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }

    ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
    ComPtr(ComPtr&& other) noexcept : m_object(other.Detach()) {}

    template <std::derived_from<T> Derived>
    ComPtr(ComPtr<Derived> other) : m_object(other.Detach()) {}

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~ComPtr() { Reset(); }

    void Reset() {
        if (T* object = Detach()) object->Release();
    }

    // Releases the object, and answers the address that an out-parameter fills.
    T** put() {
        Reset();
        return &m_object;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    // Gives the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

// A class that can be created, and the id of the interface that it is used through.
template <class Interface>
struct ComClass {
    CLSID classId;
    IID interfaceId;
};

// Prepares the calling thread for COM. A thread that is prepared already, in any way, is a success.
inline bool bCoInitialize(HRESULT* answer = nullptr) {
    const HRESULT result = CoInitialize(nullptr);
    if (answer) *answer = result;
    return result == S_OK || result == S_FALSE || result == RPC_E_CHANGED_MODE;
}

// Creates an object in any server context and runs it. After a failure `object` is null.
template <class Interface>
HRESULT CreateComObject(const ComClass<Interface>& kind, ComPtr<Interface>& object) {
    object.Reset();
    ComPtr<IUnknown> unknown;
    HRESULT result = CoCreateInstance(kind.classId, nullptr, CLSCTX_ALL, IID_IUnknown, unknown.putVoid());
    if (SUCCEEDED(result)) result = OleRun(unknown.get());
    if (SUCCEEDED(result)) result = unknown->QueryInterface(kind.interfaceId, object.putVoid());
    return result;
}

// Takes the error information that the calling thread's last failed call left, if any.
inline ComPtr<::IErrorInfo> piTakeComErrorInfo() {
    ComPtr<::IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) != S_OK) info.Reset();
    return info;
}

// A failed COM call, as it is thrown. The default one stands for success.
struct ComError {
    HRESULT result = S_OK;
    ComPtr<::IErrorInfo> info;  // null when the object gave none
};

// Throws the `ComError` of a call that has just failed.
inline void CheckCom(HRESULT result) {
    if (FAILED(result)) [[unlikely]] {
        throw ComError{result, piTakeComErrorInfo()};
    }
}

// The object behind a pointer that must not be null. Throws the `ComError` E_POINTER.
template <class T>
T& RequireCom(const ComPtr<T>& object) {
    if (!object) [[unlikely]] {
        throw ComError{E_POINTER, nullptr};
    }
    return *object;
}

}  // namespace zdoldb
