/*
 * Gives the system's own message for an error code, or an empty text when there is none.
 */
#include "platform/system_text.h"

#include <memory>

#include "platform/win32.h"

namespace zdoldb {

std::u16string SystemErrorText(uint32_t code) {
    constexpr DWORD kFlags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    // With ALLOCATE_BUFFER the function stores the address of its own buffer here, hence the cast
    // below. The buffer must go back through LocalFree, after the text is copied.
    WCHAR* text = nullptr;
    const DWORD length = FormatMessageW(kFlags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                        reinterpret_cast<WCHAR*>(&text), 0, nullptr);
    const std::unique_ptr<void, decltype(&LocalFree)> owner(text, &LocalFree);
    return length ? std::u16string(pszFromPlatform(text), length) : std::u16string();
}

}  // namespace zdoldb
