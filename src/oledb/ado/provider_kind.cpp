#include "oledb/ado/provider_kind.h"

#include <algorithm>

#include "platform/registry.h"

namespace zdoldb {
namespace {

constexpr size_t kMaxDriverNameBytes = 256;

enum class Match { Start, Anywhere };

struct ProviderName {
    TextView text;
    Match match;
    ProviderKind kind;
};

// The first that matches decides.
constexpr ProviderName kProviderNames[] = {
    {u"Microsoft.Jet", Match::Start, ProviderKind::Jet},
    {u"Microsoft.ACE", Match::Start, ProviderKind::Ace},
    {u"SQLOLEDB", Match::Start, ProviderKind::SqlServer},
    {u"SQLnCLI", Match::Start, ProviderKind::SqlServer},
    {u"MSOLEDBSQL", Match::Start, ProviderKind::SqlServer},
    {u"oraOLEDB.Oracle", Match::Start, ProviderKind::Oracle},
    {u"MSDAORA", Match::Start, ProviderKind::MsOracle},
    {u"MSDASQL", Match::Start, ProviderKind::Odbc},
    {u"MySQLProv", Match::Start, ProviderKind::MySql},
    {u"IBMDADB2", Match::Start, ProviderKind::Db2},
    {u"PERVASIVE.SQL", Match::Anywhere, ProviderKind::Pervasive},
    {u"NORVADE.QBSQL", Match::Anywhere, ProviderKind::QbSql},
};

constexpr TextView kJetFileFormats[] = {
    u";EXTENDED PROPERTIES=DBASE III;",
    u";EXTENDED PROPERTIES=DBASE IV;",
    u";EXTENDED PROPERTIES=DBASE 5.0;",
    u";EXTENDED PROPERTIES=PARADOX 5.X;",
};

struct DriverName {
    TextView text;
    OdbcDriverKind kind;
};

// The first that the name holds decides.
constexpr DriverName kDriverNames[] = {
    {u"MICROSOFT ACCESS", OdbcDriverKind::Access},
    {u"SQL SERVER", OdbcDriverKind::SqlServer},
    {u"ORACLE", OdbcDriverKind::Oracle},
    {u"MYSQL", OdbcDriverKind::MySql},
    {u"Pervasive ODBC Client Interface", OdbcDriverKind::Pervasive},
    {u"IBM DB2 ODBC DRIVER", OdbcDriverKind::Db2},
    {u"QuillBaseSQL", OdbcDriverKind::QbSql},
};

bool bHolds(TextView text, TextView part) { return nFindNoCase(text, part) != kNotFound; }

std::u16string ReadDriverName(RegistryRoot root, TextView dataSource) {
    return ReadRegistryText(root, kOdbcDataSourcesKey, dataSource, kMaxDriverNameBytes).text;
}

DbmsKind nDbmsKindOf(OdbcDriverKind driver) {
    switch (driver) {
        case OdbcDriverKind::Access: return DbmsKind::Jet;
        case OdbcDriverKind::Oracle: return DbmsKind::Oracle;
        case OdbcDriverKind::SqlServer: return DbmsKind::SqlServer;
        case OdbcDriverKind::MySql: return DbmsKind::MySql;
        case OdbcDriverKind::Db2: return DbmsKind::Db2;
        case OdbcDriverKind::QbSql: return DbmsKind::QbSql;
        default: return DbmsKind::Generic;
    }
}

}  // namespace

ProviderKind DetectProviderKind(TextView provider) {
    if (provider.empty()) return ProviderKind::Odbc;

    const auto known = std::ranges::find_if(kProviderNames, [&](const ProviderName& name) {
        return name.match == Match::Start ? bStartsWithNoCase(provider, name.text)
                                          : bHolds(provider, name.text);
    });
    if (known == std::end(kProviderNames)) return ProviderKind::Other;

    const bool readsFiles =
        ProviderIdentity{known->kind}.bIsJetFamily() &&
        std::ranges::any_of(kJetFileFormats, [&](TextView format) { return bHolds(provider, format); });
    return readsFiles ? ProviderKind::JetFiles : known->kind;
}

OdbcDriverKind DetectOdbcDriverKind(TextView dataSource) {
    std::u16string driver = ReadDriverName(RegistryRoot::CurrentUser, dataSource);
    if (driver.empty()) driver = ReadDriverName(RegistryRoot::LocalMachine, dataSource);

    const auto known =
        std::ranges::find_if(kDriverNames, [&](const DriverName& name) { return bHolds(driver, name.text); });
    return known != std::end(kDriverNames) ? known->kind : OdbcDriverKind::Other;
}

DbmsKind ProviderIdentity::nGetDbmsKind() const {
    switch (kind) {
        case ProviderKind::Jet:
        case ProviderKind::JetFiles:
        case ProviderKind::Ace:
        case ProviderKind::Pervasive: return DbmsKind::Jet;
        case ProviderKind::Oracle:
        case ProviderKind::MsOracle: return DbmsKind::Oracle;
        case ProviderKind::SqlServer: return DbmsKind::SqlServer;
        case ProviderKind::MySql: return DbmsKind::MySql;
        case ProviderKind::QbSql: return DbmsKind::QbSql;
        case ProviderKind::Db2: return DbmsKind::Db2;
        case ProviderKind::Odbc: return nDbmsKindOf(driver);
        default: return DbmsKind::Generic;
    }
}

}  // namespace zdoldb
