// Values in a text of `key=value` pairs separated by ";".
//
// A key matches a whole key, without regard to case or to the blanks around it: "Timeout" is not
// found in "Lock Timeout=5". A value has no blanks around it, and one in "…", '…' or {…} may hold a
// ";". Cutting a pair out leaves the others as they were written.
#pragma once

#include <optional>

#include "core/text.h"

namespace zdoldb {

bool bHasConnStringKey(TextView text, TextView key);
std::optional<CNatString> GetConnStringValue(TextView text, TextView key);

// The same, and cuts the pair out of the text.
std::optional<CNatString> TakeConnStringValue(CNatString& text, TextView key);

}  // namespace zdoldb
