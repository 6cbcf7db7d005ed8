// The texts under which connections and table objects are pooled. They hold the extended information,
// which may hold a password: never show one.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "zdoldb/connection_desc.h"

namespace zdoldb {

// The only form in which a description's password enters a key.
uint64_t nHashPassword(TextView password);

// `context` is 0 for a connection that all contexts share.
CNatString BuildConnectionKey(const IConnectionDesc& connection, uint32_t context);

// For a table that the runtime describes, and for one that a context opens by name.
CNatString BuildTableKey(TextView table, const IConnectionDesc& connection);
CNatString BuildContextTableKey(uint32_t context, TextView table, TextView connectionKey);

}  // namespace zdoldb
