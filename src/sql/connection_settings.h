// What a connection takes from its description and from the library's own keys in the extended information.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "zdoldb/connection_desc.h"

namespace zdoldb {

enum class CursorLocation : uint32_t { Default = 0, Client = 1, Server = 2 };

// A key wins over the description. One with an empty value counts as absent.
struct ConnectionSettings {
    explicit ConnectionSettings(const IConnectionDesc& description);

    // The pairs that are left for the provider, in their order.
    CNatString extendedInfo;

    // "Initial Catalog" of the extended information, else of the provider text, else the description's.
    CNatString database;

    int32_t connectionTimeout = kNoTimeout;                   // "ZD Connection Timeout"
    int32_t commandTimeout = kNoTimeout;                      // "ZD Command Timeout"
    int32_t lockTimeout = kNoTimeout;                         // "ZD Lock Timeout"
    int64_t cacheSize = kNoCacheSize;                         // "ZD Cache Size"
    CursorLocation cursorLocation = CursorLocation::Default;  // "ZD Cursor Location": CLIENT or SERVER
    int32_t unicodeSupport = 1;                               // "ZD Unicode Support"
    CNatString recordLockClause;                              // "ZD RECORD LOCK": follows a SELECT's tables
    CNatString clientVersion;                                 // "ZD CLIENT VERSION"
    CNatString clientLibrary;                                 // "ZD CLIENT LIBRARY"
};

}  // namespace zdoldb
