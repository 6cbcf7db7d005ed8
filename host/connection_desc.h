// The stand-in runtime's description of a connection.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ref.h"
#include "core/text.h"
#include "zdoldb/connection_desc.h"

namespace zdoldb::host {

// What a program says about a connection.
//
//     MakeConnectionDesc({.provider = u"MSDASQL", .source = u"Shop", .user = u"ann", .password = u"…"});
struct ConnectionParameters {
    CNatString name = {};
    CNatString provider = {};
    CNatString source = {};
    CNatString database = {};

    // Without a user, or without a password, none is sent.
    std::optional<CNatString> user = {};
    std::optional<CNatString> password = {};

    CNatString extendedInfo = {};
    AccessMode access = AccessMode::ReadWrite;
    CursorOptions cursor = {};
    int32_t connectionTimeout = kNoTimeout;
    int32_t commandTimeout = kNoTimeout;
    int64_t cacheSize = kNoCacheSize;
    uint32_t context = 0;

    // An earlier version stands for an earlier runtime.
    int32_t interfaceVersion = IConnectionDesc::kVersion;
};

// It keeps the password only scrambled, in a host string, so it must not outlive the runtime.
HostRef<IConnectionDesc> MakeConnectionDesc(ConnectionParameters parameters);

}  // namespace zdoldb::host
