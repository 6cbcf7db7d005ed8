// How a failure travels inside this layer: it is thrown, and the COM member on top turns it into an
// HRESULT and error records.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ado.h"

namespace zdoldb::odbc {

struct Diagnostic {
    std::string message;
    std::string state;  // the SQLSTATE; empty when the failure is not the driver's
    LONG native = 0;
};

struct ProviderError {
    HRESULT result;
    std::vector<Diagnostic> records;  // the real error first; never empty
};

[[noreturn]] inline void Fail(HRESULT result, std::string message) {
    throw ProviderError{result, {Diagnostic{std::move(message), {}, 0}}};
}

}  // namespace zdoldb::odbc
