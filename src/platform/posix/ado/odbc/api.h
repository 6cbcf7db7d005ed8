// unixODBC's headers. They have types of their own under some of Windows' names, so they are included
// only here, and only by sources.
#pragma once

#include <string>

#include "platform/ado.h"

#define LPCWSTR ODBC_LPCWSTR
#define LPWSTR ODBC_LPWSTR
#define ULONG ODBC_ULONG
#define WCHAR ODBC_WCHAR

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#undef BOOL
#undef LPCWSTR
#undef LPWSTR
#undef ULONG
#undef WCHAR

namespace zdoldb::odbc {

// ODBC takes the texts that it only reads through pointers that are not const.
inline SQLCHAR* pszForDriver(const std::string& text) {
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

// An attribute that is a number is passed in place of a pointer.
inline SQLPOINTER pNumberAttribute(SQLULEN number) { return reinterpret_cast<SQLPOINTER>(number); }

}  // namespace zdoldb::odbc
