// How recordsets are opened on a connection, and what they have turned out to support.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/text.h"
#include "platform/ado.h"
#include "zdoldb/flags.h"

namespace zdoldb {

// What Recordset.Supports has confirmed.
using Capabilities = Flags<CursorOptionEnum>;

struct NamedCapability {
    CursorOptionEnum option;
    TextView name;
};

// In the order in which they are probed and reported.
inline constexpr NamedCapability kCapabilities[] = {
    {adAddNew, u"adAddNew"},
    {adApproxPosition, u"adApproxPosition"},
    {adBookmark, u"adBookmark"},
    {adDelete, u"adDelete"},
    {adFind, u"adFind"},
    {adHoldRecords, u"adHoldRecords"},
    {adIndex, u"adIndex"},
    {adMovePrevious, u"adMovePrevious"},
    {adNotify, u"adNotify"},
    {adResync, u"adResync"},
    {adSeek, u"adSeek"},
    {adUpdate, u"adUpdate"},
    {adUpdateBatch, u"adUpdateBatch"},
};

struct CursorSettings {
    LockTypeEnum lock = adLockUnspecified;
    CursorLocationEnum location = adUseNone;
    CursorTypeEnum type = adOpenUnspecified;
    std::optional<Capabilities> capabilities = {};  // nothing until they are probed
    bool locationIsForced = false;                  // by the program, so no other is tried

    bool bIsSettled() const { return location != adUseNone && type != adOpenUnspecified; }
};

// "LockType = <adLockOptimistic>, Location = <adUseServer>, Type = <adOpenKeyset>, Capacities = <82200>"
CNatString FormatCursorSettings(const CursorSettings& settings);

// A connection's settings for each lock type, and the capabilities of every combination that was tried.
class CursorSettingsTable {
public:
    // Whatever `wanted` specifies becomes the setting of every lock type.
    void SetDefaultCursorSettings(const CursorSettings& wanted);

    // Any lock type but read-only and pessimistic has the optimistic settings.
    CursorSettings& ForLock(LockTypeEnum lock);

    // Optimistic, pessimistic, read-only.
    const std::array<CursorSettings, 3>& All() const { return m_settings; }

    // Files the capabilities under the lock type, the location and the cursor type.
    void SetCursorSetting(const CursorSettings& probed);

    // What was filed, by lock type, then by location, then by cursor type.
    std::vector<CursorSettings> Probed() const;

private:
    static constexpr LockTypeEnum kLocks[] = {adLockReadOnly, adLockPessimistic, adLockOptimistic};
    static constexpr CursorLocationEnum kLocations[] = {adUseServer, adUseClient};
    static constexpr CursorTypeEnum kTypes[] = {adOpenKeyset, adOpenStatic, adOpenDynamic, adOpenForwardOnly};

    std::array<CursorSettings, 3> m_settings;
    std::optional<Capabilities> m_probed[std::size(kLocks)][std::size(kLocations)][std::size(kTypes)];
};

}  // namespace zdoldb
