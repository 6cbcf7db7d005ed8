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

consteval bool bEachRowIsInItsPlace() {
    for (uint32_t index = 0; index < std::size(kProviderTraits); ++index) {
        if (nValueOf(kProviderTraits[index].kind) != nValueOf(ProviderKind::Other) + index) return false;
    }
    for (uint32_t index = 0; index < std::size(kDriverTraits); ++index) {
        if (nValueOf(kDriverTraits[index].kind) != nValueOf(OdbcDriverKind::None) + index) return false;
    }
    return std::size(kProviderTraits) == nValueOf(ProviderKind::Ace) - nValueOf(ProviderKind::Other) + 1 &&
           std::size(kDriverTraits) == nValueOf(OdbcDriverKind::QbSql) - nValueOf(OdbcDriverKind::None) + 1;
}
static_assert(bEachRowIsInItsPlace(), "each kind has its row, at its number");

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

}  // namespace zdoldb
