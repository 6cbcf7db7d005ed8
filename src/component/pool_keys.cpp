/*
 * Spells out a connection or table as text, so that equal texts mean the same pooled object. Each
 * key is a prefix, with the context or table where it matters, followed by the part for the
 * database and login. Whatever must keep two logins apart has to be in that shared part.
 */
#include "component/pool_keys.h"

#include "core/host_string.h"

namespace zdoldb {
namespace {

// A part that is absent still fills its place, so the fields keep their order.
TextView OrNull(const char16_t* text) { return text ? text : u"NULL"; }

// What tells one database and one login from another.
CNatString DatabaseKey(const IConnectionDesc& connection) {
    CNatPassword password;
    connection.pGetPassword(&password);
    return FormatText(
        u"Provider=%s;ExtendedInformation=%s;Source=%s;Database=%s;user id=%s;password=%I64u;access=%s",
        OrNull(connection.pszGetProvider()), OrNull(connection.pszGetExtendedInfo()),
        OrNull(connection.pszGetSource()), OrNull(connection.pszGetDatabase()),
        OrNull(connection.pszGetUserId()), nHashPassword(password.GetPlainPassword().view()),
        connection.nGetAccessMode() == AccessMode::ReadOnly ? u"R" : u"RW");
}

}  // namespace

uint64_t nHashPassword(TextView password) {
    constexpr uint64_t kSeed = 1125899906842597;
    constexpr uint64_t kMultiplier = 257;

    uint64_t hash = kSeed;
    // Unsigned arithmetic wraps at 64 bits, which is part of the result. An empty password gives
    // the seed; u"A", unit 65, gives 1125899906842597 * 257 + 65 = 289356276058547494.
    for (const char16_t unit : password) hash = hash * kMultiplier + unit;
    return hash;
}

CNatString BuildConnectionKey(const IConnectionDesc& connection, uint32_t context) {
    return FormatText(u"Context=%u;Connection=%s;%s", context, connection.pGetIdentity()->name,
                      DatabaseKey(connection));
}

CNatString BuildTableKey(TextView table, const IConnectionDesc& connection) {
    return FormatText(u"Table=%s;%s", table, DatabaseKey(connection));
}

CNatString BuildContextTableKey(uint32_t context, TextView table, TextView connectionKey) {
    return FormatText(u"CTX=%u;Table=%s;%s", context, table, connectionKey);
}

}  // namespace zdoldb
