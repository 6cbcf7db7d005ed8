// Who the library is.
#pragma once

#include <cstdint>

#include "core/text.h"

namespace zdoldb {

inline constexpr TextView kModuleId = u"ZDOLDB";
inline constexpr TextView kModuleFileName = u"zd280oldb64.dll";
inline constexpr TextView kModuleVersion = u"28.0.62.0";

// The number under which the runtime knows the library and its errors.
inline constexpr uint32_t kModuleNumber = 17;

// The tag of this build, and the letter in it that names the edition.
const char16_t* pszGetVersionTag();
char16_t nGetEditionLetter();

}  // namespace zdoldb
