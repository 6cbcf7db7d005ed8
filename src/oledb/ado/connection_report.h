// What a connection knows, as plain text for a developer. No password shows in it.
#pragma once

#include "core/text.h"

namespace zdoldb {

class CAdoConnection;

enum class ReportParameters { Without, With };

// The families that it inlines, its cursor settings, and for each kind of recordset that was tried what
// that supports and which table operations it allows.
CNatString DumpConnectionSettings(const CAdoConnection& connection, ReportParameters parameters);

}  // namespace zdoldb
