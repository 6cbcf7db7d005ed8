// Keeping passwords out of errors and reports.
#pragma once

#include "core/text.h"

namespace zdoldb {

// A provider text or extended information as it may be shown: the value of "PWD", and of every key that
// ends in "Password", is replaced by "***", also among the pairs inside another key's value.
CNatString MaskPasswords(TextView pairs);

}  // namespace zdoldb
