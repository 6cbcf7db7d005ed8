// The runtime's string: the form in which texts and bytes pass between it and the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "core/code_page.h"
#include "core/text.h"
#include "zdoldb/services.h"
#include "zdoldb/types.h"

namespace zdoldb {

// One reference to a host string, or the empty string. A copy shares it, and a change first makes
// it unshared. The string itself does not know whether it holds UTF-16, 8-bit text or bytes.
//
// A change answers `Ok`, `TooLarge`, `NotSupported` for a text that does not convert, or the
// allocator's own status, and never leaves the string half written. A source may lie in the string.
class CNatVmString {
public:
    // The most characters of a text, or bytes of a buffer.
    static constexpr size_t kMaxSize = 0x7FFFFEFF;

    CNatVmString() = default;
    CNatVmString(const CNatVmString& other) : m_text(other.m_text) { AddRef(); }
    CNatVmString(CNatVmString&& other) noexcept : m_text(other.Detach()) {}
    CNatVmString& operator=(CNatVmString other) noexcept {
        std::swap(m_text, other.m_text);
        return *this;
    }
    ~CNatVmString() { Release(); }

    // For callers that have no status to answer: these throw `std::bad_alloc`.
    static CNatVmString FromText(TextView text);
    static CNatVmString FromBytes(std::string_view bytes);

    // Between a string and the bare pointer that a value keeps. `Share` takes a reference of its own.
    static CNatVmString Share(const void* text);
    static CNatVmString Adopt(void* text);
    [[nodiscard]] void* Detach() { return std::exchange(m_text, nullptr); }
    void* get() const { return m_text; }

    void Release() {
        if (m_text) Drop(Detach());
    }

    bool empty() const { return nByteLength() == 0; }
    bool bIsShared() const;
    HostStringFlags flags() const { return m_text ? header().flags : HostStringFlags(); }
    size_t nCapacity() const { return m_text ? header().capacity : 0; }  // in bytes

    // ---- As UTF-16, counted in units ----

    size_t nLength() const { return nByteLength() / sizeof(char16_t); }
    const char16_t* psz() const { return m_text ? static_cast<const char16_t*>(m_text) : u""; }
    TextView view() const { return TextView(psz(), nLength()); }

    // An empty text releases the string.
    [[nodiscard]] Status nAssign(TextView text);
    [[nodiscard]] Status nAppend(TextView text);
    [[nodiscard]] Status nTruncate(size_t length);
    [[nodiscard]] Status nSetFromAnsi(std::string_view bytes, CodePage page);
    [[nodiscard]] Status nReplaceCommaWithPoint();

    // ---- As 8-bit text or bytes, counted in bytes ----

    size_t nByteLength() const {
        if (!m_text) return 0;
        const uint32_t length = header().length;
        return length != HostStringHeader::kUpToTerminator ? length
                                                           : TextView(psz()).size() * sizeof(char16_t);
    }
    const char* pszAnsi() const { return m_text ? static_cast<const char*>(m_text) : ""; }
    std::string_view ansi() const { return std::string_view(pszAnsi(), nByteLength()); }
    std::span<const uint8_t> bytes() const { return {static_cast<const uint8_t*>(m_text), nByteLength()}; }

    // No bytes release the string.
    [[nodiscard]] Status nSetBytes(const void* bytes, size_t count);
    [[nodiscard]] Status nAppendBytes(const void* bytes, size_t count);
    [[nodiscard]] Status nSetAnsi(std::string_view bytes) { return nSetBytes(bytes.data(), bytes.size()); }
    [[nodiscard]] Status nSetAnsiFromWide(TextView text, CodePage page);
    [[nodiscard]] Status nSetAnsiFromUtf8(std::string_view utf8, CodePage page);

    // ---- Writing in place, through `get` ----

    // Makes the string unshared, with room for `bytes`.
    [[nodiscard]] Status nReserveBytes(size_t bytes);
    // The same, and that becomes its length. What it held stays; the caller fills the rest.
    [[nodiscard]] Status nSetByteLength(size_t bytes);

private:
    friend class CNatPassword;

    HostStringHeader& header() const { return static_cast<HostStringHeader*>(m_text)[-1]; }
    void AddRef();
    static void Drop(void* text);

    bool bHolds(const void* address) const;
    Status nStore(const void* source, size_t bytes);
    Status nStoreAtEnd(const void* source, size_t bytes);
    Status nStoreConverted(bool sourceIsEmpty, size_t bytes, auto write);
    Status nResize(size_t bytes);
    Status nMakeUnique(size_t capacity, size_t keptBytes);
    void Terminate(size_t bytes);

    void* m_text = nullptr;
};
static_assert(sizeof(CNatVmString) == sizeof(void*));

// A password as the runtime hands it over. While it is set, each byte of the string is scrambled
// with its own address, so the string is only ever shared: never copied, never changed.
class CNatPassword {
public:
    CNatPassword() = default;
    CNatPassword(CNatVmString stored, bool isSet) : m_stored(std::move(stored)), m_isSet(isSet) {}

    // What a runtime does to make one. Throws `std::bad_alloc`.
    static CNatPassword Scramble(TextView plain);

    bool bPasswordIsSet() const { return m_isSet != 0; }
    bool bPasswordIsNonEmpty() const { return bPasswordIsSet() && !m_stored.empty(); }

    // Keep the result no longer than needed. Throws `std::bad_alloc`.
    CNatVmString GetPlainPassword() const;

private:
    CNatVmString m_stored;
    uint8_t m_isSet = 0;
};
static_assert(sizeof(CNatPassword) == 2 * sizeof(void*));

// For a change of a host string whose failure can only mean that memory ran out.
void ThrowUnlessStored(Status status);

}  // namespace zdoldb
