// The toolchain's ADO interfaces, under the names that both platforms share.
#pragma once

#include "platform/win32.h"

// The ids that we ask for are those of the older interfaces, whose counts are 64 bits wide.
#include <adoint_backcompat.h>

namespace zdoldb::ado {

using Command = ::_ADOCommand;
using Connection = ::_ADOConnection;
using Error = ::ADOError;
using Errors = ::ADOErrors;
using Field = ::ADOField;
using Fields = ::ADOFields;
using Parameter = ::_ADOParameter;
using Parameters = ::ADOParameters;
using Properties = ::ADOProperties;
using Property = ::ADOProperty;
using Recordset = ::_ADORecordset;

}  // namespace zdoldb::ado
