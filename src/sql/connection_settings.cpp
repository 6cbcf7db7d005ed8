/*
 * Works out a connection's settings from its description and the extended information, where a
 * "ZD" key goes before the description's own value. The constructor copies the extended
 * information first, and the helpers then take the keys out of that copy one after another. The
 * database name is looked up last and is only read.
 */
#include "sql/connection_settings.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/connection_string.h"

namespace zdoldb {
namespace {

// A key with an empty value counts as absent, so the caller falls back on its other source.
std::optional<CNatString> TakeText(CNatString& pairs, TextView key) {
    std::optional<CNatString> value = TakeConnStringValue(pairs, key);
    return value && !value->empty() ? value : std::nullopt;
}

template <class Integer>
Integer nTakeNumber(CNatString& pairs, TextView key, Integer otherwise) {
    using Limits = std::numeric_limits<Integer>;
    const std::optional<CNatString> value = TakeText(pairs, key);
    if (!value) return otherwise;
    // The limits keep a large number from wrapping in the cast: for a 32-bit signed setting,
    // 3000000000 becomes 2147483647 and not a negative number.
    return static_cast<Integer>(std::clamp<int64_t>(nTextToInt64(*value), Limits::min(), Limits::max()));
}

int64_t nCacheSizeOf(const IConnectionDesc& description) {
    // The version is asked first, because a description with an older interface has no such method
    // to call.
    const bool hasOne = description.nInterfaceVersion() >= IConnectionDesc::kVersionWithCacheSize;
    return hasOne ? description.nGetCacheSize() : kNoCacheSize;
}

CursorLocation nTakeCursorLocation(CNatString& pairs, CursorOptions otherwise) {
    if (const std::optional<CNatString> value = TakeText(pairs, u"ZD Cursor Location")) {
        if (value->bEqualsHost(u"SERVER")) return CursorLocation::Server;
        // A value that is neither word gives Default. It does not fall back on the cursor options,
        // which count only when the key is absent or empty.
        return value->bEqualsHost(u"CLIENT") ? CursorLocation::Client : CursorLocation::Default;
    }
    // When both options are set, Server wins.
    if (otherwise.has(CursorOption::Server)) return CursorLocation::Server;
    return otherwise.has(CursorOption::Client) ? CursorLocation::Client : CursorLocation::Default;
}

CNatString FindDatabase(TextView extendedInfo, const IConnectionDesc& description) {
    // The extended information goes before the provider's text, and an empty catalog name is
    // passed over in both. The description's own database is used only when neither names one.
    for (const TextView pairs : {extendedInfo, TextOf(description.pszGetProvider())}) {
        const std::optional<CNatString> name = GetConnStringValue(pairs, u"Initial Catalog");
        if (name && !name->empty()) return *name;
    }
    return description.pszGetDatabase();
}

}  // namespace

ConnectionSettings::ConnectionSettings(const IConnectionDesc& description)
    : extendedInfo(description.pszGetExtendedInfo()) {
    connectionTimeout =
        nTakeNumber(extendedInfo, u"ZD Connection Timeout", description.nGetConnectionTimeout());
    commandTimeout = nTakeNumber(extendedInfo, u"ZD Command Timeout", description.nGetCommandTimeout());
    // lockTimeout and, below, unicodeSupport have no counterpart read from the description, so
    // each passes its own initial value as the fallback.
    lockTimeout = nTakeNumber(extendedInfo, u"ZD Lock Timeout", lockTimeout);
    cacheSize = nTakeNumber(extendedInfo, u"ZD Cache Size", nCacheSizeOf(description));
    cursorLocation = nTakeCursorLocation(extendedInfo, CursorOptions(description.nGetCursorOptions()));
    unicodeSupport = nTakeNumber(extendedInfo, u"ZD Unicode Support", unicodeSupport);
    recordLockClause = TakeText(extendedInfo, u"ZD RECORD LOCK").value_or(u"");
    clientVersion = TakeText(extendedInfo, u"ZD CLIENT VERSION").value_or(u"");
    clientLibrary = TakeText(extendedInfo, u"ZD CLIENT LIBRARY").value_or(u"");
    database = FindDatabase(extendedInfo, description);
}

}  // namespace zdoldb
