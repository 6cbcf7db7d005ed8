// A VARIANT as a text that a test can compare.
#pragma once

#include <string>

#include "platform/automation.h"

namespace zdoldb::test {

// The value with its type: "NULL", "true", "I4:7", "R8:0.5", "DECIMAL:1.25", "BSTR:abc", "BYTES:abc",
// "DATE:2024-03-01 10:11:12.345".
std::string Show(const VARIANT& value);

}  // namespace zdoldb::test
