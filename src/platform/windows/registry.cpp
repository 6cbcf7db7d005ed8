/*
 * Reads one text from the registry, and tells a key that cannot be opened from a value that cannot
 * be read.
 */
#include "platform/registry.h"

#include <memory>
#include <type_traits>

#include "platform/win32.h"

namespace zdoldb {

RegistryText ReadRegistryText(RegistryRoot root, std::u16string_view key, std::u16string_view name,
                              size_t maxBytes) {
    const HKEY parent = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, pszToPlatform(std::u16string(key).c_str()), 0, KEY_QUERY_VALUE, &opened) !=
        ERROR_SUCCESS) {
        return {RegistryText::Status::NoKey, {}};
    }
    // Closes the key on both returns below. It is made only after the open has succeeded.
    const std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)> guard(opened, RegCloseKey);

    // A stored text need not be terminated, but the string's own terminator follows the buffer.
    std::u16string buffer(maxBytes / sizeof(char16_t), u'\0');
    // The size goes in as the room in bytes: a maxBytes of 5 gives 2 characters and so 4 bytes. A
    // longer value fails the query and counts as NoValue.
    auto size = static_cast<DWORD>(buffer.size() * sizeof(char16_t));
    if (RegQueryValueExW(opened, pszToPlatform(std::u16string(name).c_str()), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS) {
        return {RegistryText::Status::NoValue, {}};
    }
    // `c_str()` ends the copy at the first NUL, which drops the unused rest of the buffer.
    return {RegistryText::Status::Found, buffer.c_str()};
}

}  // namespace zdoldb
