// The base types of Windows, on both platforms: the toolchain's own on Windows, our twin elsewhere.
// Every other header of this folder that speaks Windows includes this one first.
#pragma once

#ifdef _WIN32
#include "platform/windows/base_types.h"
#else
#include "platform/posix/base_types.h"
#endif

namespace zdoldb {

// `WCHAR` is a UTF-16 unit on both platforms, but on Windows a type of its own.
static_assert(sizeof(WCHAR) == sizeof(char16_t));

inline const WCHAR* pszToPlatform(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
inline WCHAR* pszToPlatform(char16_t* text) { return reinterpret_cast<WCHAR*>(text); }
inline const char16_t* pszFromPlatform(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }
inline char16_t* pszFromPlatform(WCHAR* text) { return reinterpret_cast<char16_t*>(text); }

}  // namespace zdoldb
