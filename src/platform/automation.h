// OLE Automation on both platforms, and the guards that own its texts, arrays and VARIANTs.
// The guards speak `char16_t`, and throw `std::bad_alloc` when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/win32.h"

#ifdef _WIN32
#include <oleauto.h>
#else
#include "platform/posix/automation_api.h"
#endif

namespace zdoldb {

static_assert(sizeof(VARIANT) == 24 && sizeof(DECIMAL) == 16);

constexpr VARTYPE kVtByteArray = VT_ARRAY | VT_UI1;

// All the units of a BSTR, zeros included. A null BSTR is empty.
inline std::u16string_view BstrText(BSTR text) { return {pszFromPlatform(text), SysStringLen(text)}; }

// Owns a BSTR, or nothing.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::u16string_view text);  // never null, even for an empty text
    Bstr(Bstr&& other) noexcept : m_text(other.Detach()) {}
    Bstr& operator=(Bstr other) noexcept {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~Bstr() { SysFreeString(m_text); }

    BSTR get() const { return m_text; }
    std::u16string_view view() const { return BstrText(m_text); }

    // Frees the text, and answers the address that an out-parameter fills.
    BSTR* put() {
        SysFreeString(Detach());
        return &m_text;
    }

    // Gives the text to the caller.
    [[nodiscard]] BSTR Detach() { return std::exchange(m_text, nullptr); }

private:
    BSTR m_text = nullptr;
};

// A VARIANT that clears itself. It is passed as it is wherever a VARIANT is read.
class Variant : public VARIANT {
public:
    Variant() : VARIANT{} {}
    explicit Variant(const VARIANT& other);
    Variant(const Variant& other) : Variant(static_cast<const VARIANT&>(other)) {}
    Variant(Variant&& other) noexcept : VARIANT(other.Detach()) {}
    Variant& operator=(Variant other) noexcept {
        std::swap<VARIANT>(*this, other);
        return *this;
    }
    ~Variant() { Clear(); }

    static Variant Null() { return Variant(VT_NULL); }
    static Variant Missing();  // stands for an optional argument that is not given
    static Variant Bool(bool value);
    static Variant Int16(int16_t value);
    static Variant Int32(int32_t value);
    static Variant Double(double value);
    static Variant Currency(CY value);
    static Variant Decimal(const DECIMAL& value);
    static Variant Date(DATE value);
    static Variant Text(Bstr text);
    static Variant Text(std::u16string_view text) { return Text(Bstr(text)); }
    static Variant Bytes(std::span<const std::byte> bytes);  // an array even when there are none
    static Variant ZeroBytes(size_t count);
    static Variant Object(IDispatch* object);  // takes a reference of its own; the object may be null

    // Whether it is VT_EMPTY or VT_NULL.
    bool isNull() const { return vt == VT_EMPTY || vt == VT_NULL; }

    // The text of a VT_BSTR. Empty for any other type.
    std::u16string_view text() const { return vt == VT_BSTR ? BstrText(bstrVal) : std::u16string_view(); }

    // Becomes VT_EMPTY, unless it holds an array that is being accessed.
    HRESULT Clear() {
        if (vt > VT_DATE) return VariantClear(this);
        vt = VT_EMPTY;
        return S_OK;
    }

    // Clears it, and answers the address that an out-parameter fills.
    VARIANT* put() {
        Clear();
        return this;
    }

    // Gives the value to the caller.
    [[nodiscard]] VARIANT Detach() {
        const VARIANT value = *this;
        vt = VT_EMPTY;
        return value;
    }

private:
    explicit Variant(VARTYPE type) : VARIANT{} { vt = type; }
};

// Access to the elements of a byte array for as long as the guard lives.
class SafeArrayLock {
public:
    explicit SafeArrayLock(SAFEARRAY* array);
    SafeArrayLock(const SafeArrayLock&) = delete;
    SafeArrayLock& operator=(const SafeArrayLock&) = delete;
    ~SafeArrayLock() { Unlock(); }

    // How the access went. After a failure there are no bytes.
    HRESULT result() const { return m_result; }
    std::span<std::byte> bytes() const { return m_bytes; }

    // Ends the access early, for a caller that reports how that went.
    HRESULT Unlock();

private:
    SAFEARRAY* m_array = nullptr;
    std::span<std::byte> m_bytes;
    HRESULT m_result;
};

// A DATE and its fields, to the millisecond and on both sides of 1899-12-30; the platform's own two
// functions keep whole seconds only. Both answer nothing outside the years 100 to 9999, and a time
// such as 25:00 is not joined. A time without a date (year 0) is joined to 1 January 2000.
std::optional<SYSTEMTIME> SplitVariantDate(DATE date);
std::optional<DATE> JoinVariantDate(const SYSTEMTIME& time);

// The DECIMAL of a 64-bit magnitude.
DECIMAL MakeDecimal(uint64_t magnitude, bool negative, uint8_t scale = 0);

}  // namespace zdoldb
