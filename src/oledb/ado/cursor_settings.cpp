/*
 * Keeps the settings with which recordsets are opened for three lock types, and files the
 * capabilities found for each combination of lock, location and cursor type. Both tables are
 * indexed by a value's place in a constant list, and a value that is not listed takes the place of
 * a fallback. Reading the filed capabilities back turns those places into values through the same
 * lists, so lists and tables have to keep one order.
 */
#include "oledb/ado/cursor_settings.h"

#include <algorithm>

namespace zdoldb {
namespace {

constexpr TextView kUnknown = u"Unknown";
// Prints as ffffffff, which sets settings that were never probed apart from probed ones without
// any capability, which print 0.
constexpr uint32_t kNotProbed = UINT32_MAX;

// The lock types of a table's settings, in their order.
constexpr LockTypeEnum kKeptLocks[] = {adLockOptimistic, adLockPessimistic, adLockReadOnly};

TextView NameOf(LockTypeEnum lock) {
    switch (lock) {
        case adLockUnspecified: return u"adLockUnspecified";
        case adLockReadOnly: return u"adLockReadOnly";
        case adLockPessimistic: return u"adLockPessimistic";
        case adLockOptimistic: return u"adLockOptimistic";
        case adLockBatchOptimistic: return u"adLockBatchOptimistic";
        default: return kUnknown;
    }
}

TextView NameOf(CursorLocationEnum location) {
    switch (location) {
        case adUseNone: return u"adUseNone";
        case adUseServer: return u"adUseServer";
        case adUseClient: return u"adUseClient";
        default: return kUnknown;
    }
}

TextView NameOf(CursorTypeEnum type) {
    switch (type) {
        case adOpenUnspecified: return u"adOpenUnspecified";
        case adOpenForwardOnly: return u"adOpenForwardOnly";
        case adOpenKeyset: return u"adOpenKeyset";
        case adOpenDynamic: return u"adOpenDynamic";
        case adOpenStatic: return u"adOpenStatic";
        default: return kUnknown;
    }
}

// The place of `value` in the list, or else that of `otherwise`.
template <class Enum, size_t kCount>
size_t nPlaceOf(const Enum (&list)[kCount], Enum value, Enum otherwise) {
    // `otherwise` must itself be in the list; if neither is found the result is kCount, one past
    // the last index.
    const auto found = std::ranges::find(list, value);
    return (found != std::end(list) ? found : std::ranges::find(list, otherwise)) - list;
}

}  // namespace

CNatString FormatCursorSettings(const CursorSettings& settings) {
    const uint32_t capabilities = settings.capabilities ? settings.capabilities->bits() : kNotProbed;
    return FormatText(u"LockType = <%s>, Location = <%s>, Type = <%s>, Capacities = <%x>",
                      NameOf(settings.lock), NameOf(settings.location), NameOf(settings.type), capabilities);
}

void CursorSettingsTable::SetDefaultCursorSettings(const CursorSettings& wanted) {
    for (const LockTypeEnum lock : kKeptLocks) {
        CursorSettings& settings = ForLock(lock);
        // A wanted lock goes into all three entries: with adLockReadOnly, even the optimistic
        // entry then opens read-only. Left unspecified, each entry gets the lock of its own place.
        settings.lock = wanted.lock != adLockUnspecified ? wanted.lock : lock;
        if (wanted.type != adOpenUnspecified) settings.type = wanted.type;
        if (wanted.location != adUseNone) {
            settings.location = wanted.location;
            // Adds to the flag and never clears it, so a location once forced stays forced through
            // later calls.
            settings.locationIsForced |= wanted.locationIsForced;
        }
    }
}

CursorSettings& CursorSettingsTable::ForLock(LockTypeEnum lock) {
    // The result refers into the table, so changing it changes the stored settings.
    // adLockBatchOptimistic is not listed and shares entry 0 with adLockOptimistic.
    return m_settings[nPlaceOf(kKeptLocks, lock, adLockOptimistic)];
}

void CursorSettingsTable::SetCursorSetting(const CursorSettings& probed) {
    // These places come from kLocks, not kKeptLocks: read-only is 0 here but 2 in ForLock.
    // Read-only, client and static go to [0][1][1], and a later probe of the same combination
    // replaces the earlier one.
    const size_t lock = nPlaceOf(kLocks, probed.lock, adLockOptimistic);
    const size_t location = nPlaceOf(kLocations, probed.location, adUseServer);
    const size_t type = nPlaceOf(kTypes, probed.type, adOpenStatic);
    m_probed[lock][location][type] = probed.capabilities;
}

std::vector<CursorSettings> CursorSettingsTable::Probed() const {
    std::vector<CursorSettings> probed;
    for (size_t lock = 0; lock < std::size(kLocks); ++lock) {
        for (size_t location = 0; location < std::size(kLocations); ++location) {
            for (size_t type = 0; type < std::size(kTypes); ++type) {
                const std::optional<Capabilities>& found = m_probed[lock][location][type];
                // Combinations without capabilities are left out, so the result holds at most 3 *
                // 2 * 4 = 24 entries.
                if (found) probed.push_back({kLocks[lock], kLocations[location], kTypes[type], found});
            }
        }
    }
    return probed;
}

}  // namespace zdoldb
