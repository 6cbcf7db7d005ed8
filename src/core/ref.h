// Reference counting: the root of the counted classes, and the handles that hold them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zdoldb {

// An object shared by counting. It starts with no reference and is destroyed when both the
// library's references (inside) and the runtime's (outside) are gone. The counts are not atomic:
// the module lock serialises every call that changes them.
class CNatRefCounted {
public:
    CNatRefCounted(const CNatRefCounted&) = delete;
    CNatRefCounted& operator=(const CNatRefCounted&) = delete;

    uint32_t nInsideCount() const { return m_inside; }
    uint32_t nOutsideCount() const { return m_outside; }

    // Whether the one reference that asks is all that holds it, so that it may be used afresh.
    bool bHeldOnlyOnce() const { return m_inside == 1 && m_outside == 0; }

    // Each answers the references left of its own kind. A release at 0 does nothing.
    uint32_t AddRefInternalRef() { return ++m_inside; }
    uint32_t ReleaseInternalRef() { return nDrop(m_inside); }

protected:
    CNatRefCounted() = default;
    virtual ~CNatRefCounted() = default;

    uint32_t AddRefOutside() { return ++m_outside; }
    uint32_t ReleaseOutside() { return nDrop(m_outside); }

private:
    uint32_t nDrop(uint32_t& count) {
        if (count == 0) return 0;
        if (count > 1) return --count;
        DropLast(count);
        return 0;
    }
    void DropLast(uint32_t& count);

    uint32_t m_inside = 0;
    uint32_t m_outside = 0;
};

inline void AddRefObject(CNatRefCounted* object) {
    if (object) object->AddRefInternalRef();
}

inline void ReleaseObject(CNatRefCounted* object) {
    if (object) object->ReleaseInternalRef();
}

// Holds one reference to an object, or nothing. `Count` says which kind of reference.
template <class T, class Count>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    // Takes a reference of its own.
    Handle(T* object) : m_object(object) {
        if (m_object) Count::Add(m_object);
    }

    // Takes over the reference that came with `object`.
    static Handle Adopt(T* object) {
        Handle handle;
        handle.m_object = object;
        return handle;
    }

    Handle(const Handle& other) : Handle(other.m_object) {}
    Handle(Handle&& other) noexcept : m_object(other.Detach()) {}

    template <std::derived_from<T> Derived>
    Handle(Handle<Derived, Count> other) : m_object(other.Detach()) {}

    // The old object is released last, so its destructor never finds itself here.
    Handle& operator=(Handle other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~Handle() {
        if (m_object) Count::Drop(m_object);
    }

    // Gives the reference to the caller.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.m_object == b.m_object; }
    friend bool operator==(const Handle& a, const T* b) { return a.m_object == b; }

private:
    T* m_object = nullptr;
};

struct InsideCount {
    static void Add(auto* object) { object->AddRefInternalRef(); }
    static void Drop(auto* object) { object->ReleaseInternalRef(); }
};

struct OutsideCount {
    static void Add(auto* object) { object->AddRef(); }
    static void Drop(auto* object) { object->Release(); }
};

// A reference of the library to one of its own objects.
template <class T>
using Ref = Handle<T, InsideCount>;

// A reference through an interface's `AddRef` and `Release`, whichever side made the object.
template <class T>
using HostRef = Handle<T, OutsideCount>;

template <class T, class... Arguments>
Ref<T> MakeRef(Arguments&&... arguments) {
    return Ref<T>(new T(std::forward<Arguments>(arguments)...));
}

}  // namespace zdoldb
