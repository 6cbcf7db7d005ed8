// What COM and the provider say about a failure, as the texts and items of an error.
#pragma once

#include "core/error.h"
#include "core/text.h"
#include "platform/com.h"

namespace zdoldb {

class CAdoConnection;

// Both set EIT_ADOCODE, and make the system text of the connection's error records, which also give
// the SQL state and the native code. Without a connection or a record, the first writes what the
// failing object said with the HRESULT; the second what it said, or else as `SetHResultError`.
void AddComErrorToError(CXError& error, const ComError& cause, const CAdoConnection* connection);
void AddHResultErrorToError(CXError& error, const ComError& cause, const CAdoConnection* connection);

// The HRESULT as the system error and as EIT_ADOCODE.
void SetHResultError(CXError& error, HRESULT result);

// Adds two descriptions of what was sent to the extra text, or one when they are the same.
void AddProviderMessages(CXError& error, TextView first, TextView second = {});

// Adds the installed data-access version, and a warning when it is missing or too old.
void AddMdacDiagnostics(CXError& error);

}  // namespace zdoldb
