// What every COM object of this layer shares: counting, and the way a member answers or fails.
#pragma once

#include <exception>
#include <new>
#include <string_view>
#include <type_traits>

#include "ado_on_odbc/failure.h"
#include "ado_on_odbc/injected_failure.h"

#ifdef _WIN32
#include "ado_on_odbc/windows/unserved.h"
#else
namespace zdoldb::odbc {
// Our own interfaces have only the members that are served.
template <class Interface>
using Unserved = Interface;
}  // namespace zdoldb::odbc
#endif

namespace zdoldb::odbc {

// Asked for this id, an object answers itself, and a stand-in the object that it stands for.
constexpr IID kImplementationId = {
    0x5A440280, 0x0DBC, 0x4AD0, {0x8F, 0x31, 0x6C, 0x52, 0x1E, 0x97, 0x04, 0xB3}};

// An object starts with no reference. `id` is that of `Interface`, where a caller may ask for it.
template <class Interface, class... Others>
class ComObject : public Unserved<Interface>, public Unserved<Others>... {
public:
    explicit ComObject(const IID& id = IID_IUnknown) : m_id(id) {}
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID id, void** object) override {
        const bool isKnown = id == kImplementationId || id == m_id || id == IID_IUnknown ||
                             (id == IID_IDispatch && std::is_base_of_v<IDispatch, Interface>);
        *object = isKnown ? static_cast<Interface*>(this) : nullptr;
        if (!isKnown) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    ULONG AddRef() final { return ++m_references; }

    // Out of line, since the compiler cannot see that its callers hold a reference each.
    [[gnu::noinline]] ULONG Release() final {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    // Whether anyone but the holder that asks has a reference.
    bool bIsShared() const { return m_references > 1; }

protected:
    virtual ~ComObject() = default;

private:
    const IID& m_id;
    ULONG m_references = 0;
};

template <class Object, class... Arguments>
ComPtr<Object> piNew(Arguments&&... arguments) {
    return new Object(std::forward<Arguments>(arguments)...);
}

// The object of ours behind an argument. Fails for anything else.
template <class Object>
ComPtr<Object> piOwnObject(IUnknown* argument) {
    ComPtr<IUnknown> own;
    if (argument) argument->QueryInterface(kImplementationId, own.putVoid());
    Object* const object = dynamic_cast<Object*>(own.get());
    if (!object) Fail(adErrInvalidArgument, "An argument is not an object of the kind that is needed.");
    return object;
}

template <class Object>
ComPtr<Object> piOwnObject(const VARIANT& argument) {
    return piOwnObject<Object>(argument.vt == VT_DISPATCH ? argument.pdispVal : nullptr);
}

// The last failure of a connection.
using ErrorLog = ProviderError;

// Leaves the exception that is being handled on the thread and in `log`, and answers its HRESULT.
HRESULT ReportFailure(ErrorLog* log) noexcept;

// Runs the body of a member, and answers S_OK or the HRESULT of what it threw. `log` is null for an
// object without a connection.
HRESULT CatchAsHResult(ErrorLog* log, const auto& body) noexcept {
    try {
        if (InjectedFailure::bFailsNow()) [[unlikely]] {
            Fail(E_FAIL, "The call fails, as a test asked.");
        }
        body();
        return S_OK;
    } catch (...) {
        return ReportFailure(log);
    }
}

// Each gives a value to the caller.
void Give(BSTR* out, std::string_view text);
inline void Give(BSTR* out, Bstr text) { *out = text.Detach(); }
inline void Give(VARIANT* out, Variant value) { *out = value.Detach(); }
inline void Give(VARIANT_BOOL* out, bool value) { *out = value ? VARIANT_TRUE : VARIANT_FALSE; }

template <class Interface, class Object>
void Give(Interface** out, ComPtr<Object> object) {
    *out = object.Detach();
}

template <class Number, class Value>
requires(std::is_integral_v<Value> || std::is_enum_v<Value>) &&
    (!std::is_same_v<Value, bool>)void Give(Number* out, Value value) {
    *out = static_cast<Number>(value);
}

// Runs the body of a member that answers one value. After a failure the value is empty.
//
// A VARIANT is made in the caller's place: one that is made aside and then copied is written in narrow
// parts and read back whole, and that read waits for the writes on every value of every row.
template <class Out>
HRESULT Answer(ErrorLog* log, Out* out, const auto& body) noexcept {
    return CatchAsHResult(log, [&] {
        if (!out) Fail(E_POINTER, "There is no place for the answer.");
        *out = {};
        if constexpr (std::is_same_v<Out, VARIANT> && std::is_same_v<decltype(body()), Variant>) {
            static_assert(sizeof(Variant) == sizeof(VARIANT));
            ::new (static_cast<void*>(out)) Variant(body());
        } else {
            Give(out, body());
        }
    });
}

// The body of a `ComFactory`.
template <class Object, class... Arguments>
HRESULT CreateObject(REFIID id, void** object, const Arguments&... arguments) {
    HRESULT found = S_OK;
    const HRESULT made =
        CatchAsHResult(nullptr, [&] { found = piNew<Object>(arguments...)->QueryInterface(id, object); });
    return FAILED(made) ? made : found;
}

}  // namespace zdoldb::odbc
