// Which provider, and behind ODBC which driver, a connection goes through.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "sql/dbms_kind.h"

namespace zdoldb {

enum class ProviderKind : uint32_t {
    Other = 2,
    Jet = 3,
    Oracle = 4,
    MsOracle = 5,
    SqlServer = 6,
    MySql = 7,
    Odbc = 8,
    Pervasive = 9,
    JetFiles = 10,  // dBase and Paradox, through Jet or ACE
    QbSql = 11,
    Db2 = 12,
    Ace = 13,
};

enum class OdbcDriverKind : uint32_t {
    None = 1,  // the provider is not ODBC
    Other = 2,
    Access = 3,
    Oracle = 4,
    SqlServer = 6,
    MySql = 7,
    Pervasive = 8,
    Db2 = 9,
    QbSql = 10,
};

// By the provider's text. Without one, ADO goes through ODBC.
ProviderKind DetectProviderKind(TextView provider);

// By the name of the driver that is registered for the data source.
OdbcDriverKind DetectOdbcDriverKind(TextView dataSource);

struct ProviderIdentity {
    ProviderKind kind = ProviderKind::Other;
    OdbcDriverKind driver = OdbcDriverKind::None;

    DbmsKind nGetDbmsKind() const;
    bool bIsOracle() const { return nGetDbmsKind() == DbmsKind::Oracle; }
    bool bIsSqlServer() const { return nGetDbmsKind() == DbmsKind::SqlServer; }

    // Through Jet or ACE themselves, not through ODBC.
    bool bIsJetFamily() const {
        return kind == ProviderKind::Jet || kind == ProviderKind::Ace || kind == ProviderKind::JetFiles;
    }

    // Whether it leaves the process in a C locale of its own.
    bool bChangesLocale() const {
        return kind == ProviderKind::Pervasive || driver == OdbcDriverKind::Pervasive ||
               driver == OdbcDriverKind::Db2;
    }
};

}  // namespace zdoldb
