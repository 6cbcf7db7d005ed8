// Values in a text of `key=value` pairs separated by ";".
//
// A key matches without regard to case, wherever it stands before an "=": "Timeout" is also found
// in "Lock Timeout=5". A value has no blanks around it.
#pragma once

#include <optional>

#include "core/text.h"

namespace zdoldb {

bool bHasConnStringKey(TextView text, TextView key);
std::optional<CNatString> GetConnStringValue(TextView text, TextView key);

// The same, and cuts the pair out of the text.
std::optional<CNatString> TakeConnStringValue(CNatString& text, TextView key);

}  // namespace zdoldb
