// Lets a failed expectation show the library's texts as texts.
#pragma once

#include <ostream>

#include "core/text.h"
#include "platform/utf8.h"

namespace zdoldb {

inline void PrintTo(const CNatString& text, std::ostream* out) { *out << '"' << ToUtf8(text) << '"'; }

}  // namespace zdoldb
