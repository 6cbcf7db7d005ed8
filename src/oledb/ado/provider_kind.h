// Which provider, and behind ODBC which driver, a connection goes through.
#pragma once

#include <cstdint>
#include <span>

#include "core/text.h"
#include "platform/oledb.h"
#include "sql/dbms_traits.h"
#include "sql/value_family.h"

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

// What sets a provider apart, one row a kind.
struct ProviderTraits {
    ProviderKind kind = ProviderKind::Other;
    DbmsKind dbms = DbmsKind::Generic;  // the database behind it; through ODBC the driver's row says
    bool jetFamily = false;             // Jet or ACE themselves, not through ODBC
    bool changesLocale = false;         // it leaves the process in a C locale of its own
    ValueFamilies unbound = {};         // what it is known not to bind, and is written as literals
    bool clientStaticCursors = false;   // its cursors are static ones on the client unless told otherwise
    HRESULT catalogKnowsBetter = S_OK;  // a refusal of a table's empty result that its catalog may not share
    uint32_t unlimitedTextSize = 0;     // a text of this size has no limit; 0 for none
    bool eightBitTexts = false;         // its texts are 8-bit, whatever it says of them

    // ---- Connections, files and tables ----
    bool throughOdbc = false;                   // its database is that of the ODBC driver of the data source
    TextView databaseKey = u"Initial Catalog";  // names the database in the connection string
    TextView filePasswordKey = {};  // names the password of a protected file where no user is given
    bool datesWithTimes = false;    // it describes a date column as a date-time
    bool sortsMemos = false;        // ORDER BY and comparisons take long texts
    uint32_t maxSortItems = 0;      // the most items that ORDER BY takes; 0 for what the database takes
    bool refusesOwnIdentityOnUpdate = false;  // an update that sets an identity column is refused
    bool showsNewTablesLate = false;  // a new table reaches its file, and so the catalog, only after a while
    std::span<const OwnTypeName> typeNames = {};  // in place of the standard ones
};

// The types that CREATE TABLE is given through Jet or ACE themselves.
inline constexpr OwnTypeName kJetFamilyTypes[] = {
    {{ColumnType::AutoId32, ColumnType::AutoId64}, u"COUNTER"},
    {{ColumnType::Currency}, u"DECIMAL(24,6)"},
    {{ColumnType::Decimal}, u"DECIMAL(%d,%d)"},
    {{ColumnType::Binary, ColumnType::BinaryMemo, ColumnType::Type39}, u"IMAGE"},
};

// One row a kind, at its number less `ProviderKind::Other`.
inline constexpr ProviderTraits kProviderTraits[] = {
    // A provider of no kind that the library knows.
    {.kind = ProviderKind::Other},
    // Jet: Access files, whose dates have times and whose password may be the file's own. It sorts memos,
    // takes 128 items in ORDER BY, refuses an update that sets an identity, and shows a new table late.
    {.kind = ProviderKind::Jet,
     .dbms = DbmsKind::Jet,
     .jetFamily = true,
     .filePasswordKey = u"Jet OLEDB:Database Password=",
     .datesWithTimes = true,
     .sortsMemos = true,
     .maxSortItems = 128,
     .refusesOwnIdentityOnUpdate = true,
     .showsNewTablesLate = true,
     .typeNames = kJetFamilyTypes},
    // Oracle's own: it binds no booleans.
    {.kind = ProviderKind::Oracle, .dbms = DbmsKind::Oracle, .unbound = ValueFamily::Boolean},
    // Microsoft's for Oracle: it refuses the empty result of tables that its catalog describes.
    {.kind = ProviderKind::MsOracle, .dbms = DbmsKind::Oracle, .catalogKnowsBetter = E_FAIL},
    // SQL Server's: it binds no booleans and no decimals.
    {.kind = ProviderKind::SqlServer,
     .dbms = DbmsKind::SqlServer,
     .unbound = ValueFamily::Boolean | ValueFamily::Decimal},
    // MySQL's: it refuses the empty result of tables that its catalog describes, and a text of 65535 has
    // no limit.
    {.kind = ProviderKind::MySql,
     .dbms = DbmsKind::MySql,
     .catalogKnowsBetter = DB_E_NOTABLE,
     .unlimitedTextSize = 65535},
    // ODBC: the driver's row says the rest.
    {.kind = ProviderKind::Odbc, .throughOdbc = true, .databaseKey = u"Database"},
    // Pervasive's: Jet's SQL, and a C locale of its own.
    {.kind = ProviderKind::Pervasive, .dbms = DbmsKind::Jet, .changesLocale = true},
    // dBase and Paradox files, through Jet or ACE: their texts are 8-bit, and the rest is as Jet's.
    {.kind = ProviderKind::JetFiles,
     .dbms = DbmsKind::Jet,
     .jetFamily = true,
     .eightBitTexts = true,
     .datesWithTimes = true,
     .sortsMemos = true,
     .maxSortItems = 128,
     .refusesOwnIdentityOnUpdate = true,
     .showsNewTablesLate = true,
     .typeNames = kJetFamilyTypes},
    // QbSql's: static cursors on the client.
    {.kind = ProviderKind::QbSql, .dbms = DbmsKind::QbSql, .clientStaticCursors = true},
    // DB2's.
    {.kind = ProviderKind::Db2, .dbms = DbmsKind::Db2},
    // ACE: Access files, as Jet.
    {.kind = ProviderKind::Ace,
     .dbms = DbmsKind::Jet,
     .jetFamily = true,
     .filePasswordKey = u"Jet OLEDB:Database Password=",
     .datesWithTimes = true,
     .sortsMemos = true,
     .maxSortItems = 128,
     .refusesOwnIdentityOnUpdate = true,
     .showsNewTablesLate = true,
     .typeNames = kJetFamilyTypes},
};

// What sets an ODBC driver apart, one row a kind.
struct DriverTraits {
    OdbcDriverKind kind = OdbcDriverKind::Other;
    DbmsKind dbms = DbmsKind::Generic;
    bool changesLocale = false;         // it leaves the process in a C locale of its own
    bool hidesBindingRefusals = false;  // it refuses a binding without saying so
    bool forwardOnlyResults = false;    // a result of plain SQL is read forward only, on the client
};

// One row a kind, at its number less `OdbcDriverKind::None`.
inline constexpr DriverTraits kDriverTraits[] = {
    {.kind = OdbcDriverKind::None},
    {.kind = OdbcDriverKind::Other},
    {.kind = OdbcDriverKind::Access, .dbms = DbmsKind::Jet},
    {.kind = OdbcDriverKind::Oracle, .dbms = DbmsKind::Oracle, .forwardOnlyResults = true},
    // 5 is the number of no driver.
    {.kind = OdbcDriverKind(5)},
    {.kind = OdbcDriverKind::SqlServer, .dbms = DbmsKind::SqlServer},
    {.kind = OdbcDriverKind::MySql, .dbms = DbmsKind::MySql, .hidesBindingRefusals = true},
    // Pervasive's: its SQL is that of a database of no known kind, and it sets a C locale of its own.
    {.kind = OdbcDriverKind::Pervasive, .changesLocale = true},
    // DB2's: a C locale of its own.
    {.kind = OdbcDriverKind::Db2, .dbms = DbmsKind::Db2, .changesLocale = true},
    {.kind = OdbcDriverKind::QbSql, .dbms = DbmsKind::QbSql},
};

// A number that no row has reads as the first row.
constexpr const ProviderTraits& TraitsOf(ProviderKind kind) {
    const uint32_t index = nValueOf(kind) - nValueOf(ProviderKind::Other);
    return index < std::size(kProviderTraits) ? kProviderTraits[index] : kProviderTraits[0];
}

constexpr const DriverTraits& TraitsOf(OdbcDriverKind kind) {
    const uint32_t index = nValueOf(kind) - nValueOf(OdbcDriverKind::None);
    return index < std::size(kDriverTraits) ? kDriverTraits[index] : kDriverTraits[0];
}

// By the provider's text. Without one, ADO goes through ODBC.
ProviderKind DetectProviderKind(TextView provider);

// By the name of the driver that is registered for the data source.
OdbcDriverKind DetectOdbcDriverKind(TextView dataSource);

struct ProviderIdentity {
    ProviderKind kind = ProviderKind::Other;
    OdbcDriverKind driver = OdbcDriverKind::None;

    const ProviderTraits& Provider() const { return TraitsOf(kind); }
    const DriverTraits& Driver() const { return TraitsOf(driver); }

    DbmsKind nGetDbmsKind() const { return Provider().throughOdbc ? Driver().dbms : Provider().dbms; }
    // What sets its kind of database apart.
    const DbmsTraits& Dbms() const { return TraitsOf(nGetDbmsKind()); }

    // Through Jet or ACE themselves, not through ODBC.
    bool bIsJetFamily() const { return Provider().jetFamily; }

    // Whether it leaves the process in a C locale of its own.
    bool bChangesLocale() const { return Provider().changesLocale || Driver().changesLocale; }
};

}  // namespace zdoldb
