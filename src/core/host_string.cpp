#include "core/host_string.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "core/host_services.h"
#include "platform/utf8.h"

namespace zdoldb {
namespace {

constexpr size_t kUnit = sizeof(char16_t);

std::atomic_ref<uint32_t> ReferencesOf(void* text) {
    return std::atomic_ref(static_cast<HostStringHeader*>(text)[-1].references);
}

// Scrambling and unscrambling are the same. `stored` is where the scrambled bytes lie.
void CopyWithAddressMask(std::span<const uint8_t> source, void* target, const void* stored) {
    for (size_t i = 0; i < source.size(); ++i) {
        static_cast<uint8_t*>(target)[i] =
            source[i] ^ static_cast<uint8_t>(reinterpret_cast<uintptr_t>(stored) + i);
    }
}

}  // namespace

void ThrowUnlessStored(Status status) {
    if (status != Status::Ok) throw std::bad_alloc();
}

CNatVmString CNatVmString::FromText(TextView text) {
    CNatVmString string;
    ThrowUnlessStored(string.nAssign(text));
    return string;
}

CNatVmString CNatVmString::FromBytes(std::string_view bytes) {
    CNatVmString string;
    ThrowUnlessStored(string.nSetAnsi(bytes));
    return string;
}

CNatVmString CNatVmString::Share(const void* text) {
    CNatVmString string = Adopt(const_cast<void*>(text));
    string.AddRef();
    return string;
}

CNatVmString CNatVmString::Adopt(void* text) {
    CNatVmString string;
    string.m_text = text;
    return string;
}

void CNatVmString::AddRef() {
    if (m_text) ++ReferencesOf(m_text);
}

void CNatVmString::Drop(void* text) {
    if (--ReferencesOf(text) == 0) gpHostAllocator->nFree(text);
}

bool CNatVmString::bIsShared() const { return m_text && ReferencesOf(m_text) > 1; }

Status CNatVmString::nAssign(TextView text) {
    return text.size() > kMaxSize ? Status::TooLarge : nStore(text.data(), text.size() * kUnit);
}

Status CNatVmString::nAppend(TextView text) {
    return nLength() + text.size() > kMaxSize ? Status::TooLarge
                                              : nStoreAtEnd(text.data(), text.size() * kUnit);
}

Status CNatVmString::nTruncate(size_t length) {
    return length < nLength() ? nResize(length * kUnit) : Status::Ok;
}

Status CNatVmString::nSetFromAnsi(std::string_view bytes, CodePage page) {
    if (bytes.size() > kMaxSize) return Status::TooLarge;
    const size_t length = nCodePageToWideSize(page, bytes);
    return nStoreConverted(bytes.empty(), length * kUnit, [&](void* target) {
        nCodePageToWide(page, bytes, {static_cast<char16_t*>(target), length});
    });
}

Status CNatVmString::nReplaceCommaWithPoint() {
    if (view().find(u',') == kNotFound) return Status::Ok;
    const Status status = nResize(nByteLength());
    if (status == Status::Ok)
        std::ranges::replace(std::span(static_cast<char16_t*>(m_text), nLength()), u',', u'.');
    return status;
}

Status CNatVmString::nSetBytes(const void* bytes, size_t count) {
    return count > kMaxSize ? Status::TooLarge : nStore(bytes, count);
}

Status CNatVmString::nAppendBytes(const void* bytes, size_t count) {
    return count > kMaxSize || nByteLength() + count > kMaxSize ? Status::TooLarge
                                                                : nStoreAtEnd(bytes, count);
}

Status CNatVmString::nSetAnsiFromWide(TextView text, CodePage page) {
    const size_t size = text.size() > kMaxSize ? text.size() : nWideToCodePageSize(page, text);
    if (size > kMaxSize) return Status::TooLarge;
    return nStoreConverted(text.empty(), size, [&](void* target) {
        nWideToCodePage(page, text, {static_cast<char*>(target), size});
    });
}

Status CNatVmString::nSetAnsiFromUtf8(std::string_view utf8, CodePage page) {
    if (page == CodePage::Utf8) return nSetAnsi(utf8);
    return utf8.size() > kMaxSize ? Status::TooLarge : nSetAnsiFromWide(FromUtf8(utf8), page);
}

Status CNatVmString::nReserveBytes(size_t bytes) {
    if (bytes > kMaxSize) return Status::TooLarge;
    return nMakeUnique(std::max(bytes, nByteLength()), nByteLength());
}

Status CNatVmString::nSetByteLength(size_t bytes) {
    return bytes > kMaxSize ? Status::TooLarge : nResize(bytes);
}

// Whether `address` lies in the string's own memory.
bool CNatVmString::bHolds(const void* address) const {
    return m_text &&
           reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(m_text) <= nCapacity();
}

Status CNatVmString::nStore(const void* source, size_t bytes) {
    if (!source || bytes == 0) return Release(), Status::Ok;
    if (bIsShared() || (bytes > nCapacity() && bHolds(source))) {
        CNatVmString fresh;
        const Status status = fresh.nStore(source, bytes);
        if (status == Status::Ok) *this = std::move(fresh);
        return status;
    }
    const Status status = nMakeUnique(bytes, 0);
    if (status != Status::Ok) return status;
    std::memmove(m_text, source, bytes);
    Terminate(bytes);
    return Status::Ok;
}

Status CNatVmString::nStoreAtEnd(const void* source, size_t bytes) {
    if (!source || bytes == 0) return Status::Ok;

    // A second reference makes the string move instead of being reallocated under its own source.
    const CNatVmString keepsSource = bHolds(source) ? *this : CNatVmString();
    const size_t oldBytes = nByteLength();
    const size_t newBytes = oldBytes + bytes;
    const size_t roomy = std::max(newBytes, std::min(2 * oldBytes, kMaxSize));
    const Status status = nMakeUnique(newBytes <= nCapacity() ? newBytes : roomy, oldBytes);
    if (status != Status::Ok) return status;

    std::memcpy(static_cast<char*>(m_text) + oldBytes, source, bytes);
    Terminate(newBytes);
    header().flags.clear(HostStringFlag::Marked);
    return Status::Ok;
}

// Replaces the string by the `bytes` that `write` puts into a new one.
Status CNatVmString::nStoreConverted(bool sourceIsEmpty, size_t bytes, auto write) {
    CNatVmString converted;
    const Status status = bytes == 0 && !sourceIsEmpty ? Status::NotSupported : converted.nResize(bytes);
    if (converted.m_text) write(converted.m_text);
    *this = std::move(converted);
    return status;
}

Status CNatVmString::nResize(size_t bytes) {
    if (bytes == 0) return Release(), Status::Ok;
    const Status status = nMakeUnique(bytes, std::min(bytes, nByteLength()));
    if (status == Status::Ok) Terminate(bytes);
    return status;
}

Status CNatVmString::nMakeUnique(size_t capacity, size_t keptBytes) {
    if (m_text && !bIsShared()) {
        return capacity <= nCapacity()
                   ? Status::Ok
                   : gpHostAllocator->nReallocate(&m_text, static_cast<uint32_t>(capacity));
    }
    void* text = nullptr;
    const Status status = gpHostAllocator->nAllocate(&text, static_cast<uint32_t>(capacity));
    if (status != Status::Ok) return status;

    CNatVmString unique = Adopt(text);
    std::memcpy(text, pszAnsi(), keptBytes);
    unique.header().flags = flags();
    unique.Terminate(keptBytes);
    *this = std::move(unique);
    return Status::Ok;
}

void CNatVmString::Terminate(size_t bytes) {
    header().length = static_cast<uint32_t>(bytes);
    std::memset(static_cast<char*>(m_text) + bytes, 0, kUnit);
}

CNatPassword CNatPassword::Scramble(TextView plain) {
    CNatVmString stored = CNatVmString::FromText(plain);
    CopyWithAddressMask(stored.bytes(), stored.get(), stored.get());
    return CNatPassword(std::move(stored), true);
}

CNatVmString CNatPassword::GetPlainPassword() const {
    if (!bPasswordIsNonEmpty()) return m_stored;
    CNatVmString plain;
    ThrowUnlessStored(plain.nSetByteLength(m_stored.nByteLength()));
    CopyWithAddressMask(m_stored.bytes(), plain.get(), m_stored.get());
    plain.header().flags.set(HostStringFlag::PlainPassword);
    return plain;
}

}  // namespace zdoldb
