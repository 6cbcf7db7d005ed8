// From what a program says about a connection to the string that ADO opens.
#pragma once

#include <cstdint>
#include <optional>

#include "core/host_string.h"
#include "core/text.h"
#include "oledb/ado/provider_kind.h"
#include "platform/ado.h"
#include "zdoldb/connection_desc.h"

namespace zdoldb {

struct AdoConnectionParameters {
    CNatString provider = {};  // may be left to the key "Provider" of the extended information
    CNatString dataSource = {};
    CNatString database = {};
    CNatString extendedInfo = {};
    std::optional<CNatString> userId = {};  // an empty one is sent too
    CNatPassword password = {};
    ConnectModeEnum mode = adModeReadWrite;  // any but this and `adModeRead` is left to the provider
    int32_t connectionTimeout = kNoTimeout;
    int32_t commandTimeout = kNoTimeout;
};

// The parameters put in order, and the provider that they lead to.
class ConnectionTarget {
public:
    explicit ConnectionTarget(AdoConnectionParameters parameters);

    // The database has moved into the extended information, and the provider out of it.
    const AdoConnectionParameters& Parameters() const { return m_parameters; }
    const ProviderIdentity& Provider() const { return m_provider; }

    // It holds the plain password: hand it to ADO, and neither keep nor show it.
    CNatString BuildConnectionString() const;

private:
    void AddDatabase();
    TextView ProviderText() const;
    bool bIsProtectedJetFile() const;

    AdoConnectionParameters m_parameters;
    ProviderIdentity m_provider;
};

}  // namespace zdoldb
