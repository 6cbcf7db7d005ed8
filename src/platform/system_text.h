// What the system says about its error codes.
#pragma once

#include <cstdint>
#include <string>

namespace zdoldb {

// The text of a system error code or an HRESULT in the user's language; empty when there is none.
std::u16string SystemErrorText(uint32_t code);

}  // namespace zdoldb
