// The table: creating and dropping it, through the catalog or by SQL.
#include <chrono>

#include "oledb/adox/schema_catalog.h"
#include "oledb/connection.h"
#include "oledb/data_file.h"
#include "platform/clock.h"

namespace zdoldb {
namespace {

constexpr int kPollsForNewTable = 60;
constexpr std::chrono::milliseconds kPollInterval{1000};

// Where the indexes of all of a schema's tables share one set of names.
int32_t gnSchemaIndexNameCounter = 0;

void Explain(CNatErrorInfo* error, Msg message, TextView table) {
    if (error) error->PrependMessage(message, table);
}

// The SQL attempt starts without the catalog's error.
void SetAside(CNatErrorInfo* error, CNatErrorInfo& catalogAttempt) {
    if (!error) return;
    catalogAttempt.MoveFrom(*error);
    error->Reset();
}

// The caller learns first why the last attempt failed, and below it why the first one did.
void HeadCatalogAttempt(CNatErrorInfo* error, const CNatErrorInfo& catalogAttempt, TextView table) {
    if (!error) return;
    error->error().PrependMessage(Msg::SqlCreateFailed, table);
    if (catalogAttempt.bHasError()) error->SetFirstError(catalogAttempt.nGetCode(), catalogAttempt.error());
}

}  // namespace

CNatOleDbConnection& CNatOleDbFile::OleDbConnection() const { return CNatOleDbConnection::Of(Connection()); }

bool CNatOleDbFile::bCreateTable(TableChange change, CNatErrorInfo* error) {
    const std::optional<Route> route = ChangeTableSomehow(change, error);
    if (!route || change == TableChange::Drop) return route.has_value();
    if (bWaitForNewTable(error) && m_file.bOpen(error)) return true;
    TakeBackNewTable(*route, error);
    return false;
}

// Answers the way that worked.
std::optional<CNatOleDbFile::Route> CNatOleDbFile::ChangeTableSomehow(TableChange change,
                                                                      CNatErrorInfo* error) {
    const bool triesCatalog =
        Connection().Dbms().changesTablesByCatalog && !Connection().bReadsNameAsSql(pszGetSqlTableName());
    // A drop that fails is told by its own errors: the words of a creation would mislead.
    const bool explains = triesCatalog && change != TableChange::Drop;
    CNatErrorInfo catalogAttempt;
    if (triesCatalog) {
        if (bCreateTableThroughAdox(change, error)) return Route::Catalog;
        if (explains) {
            Explain(error, Msg::AdoxCreateFailed, pszGetTableName());
            Explain(error, Msg::RetryingCreateWithSql, pszGetTableName());
            SetAside(error, catalogAttempt);
        }
    }
    if (!m_file.bCreateTableBySql(change, error)) {
        if (explains) HeadCatalogAttempt(error, catalogAttempt, pszGetTableName());
        return std::nullopt;
    }
    if (error) error->Reset();
    return Route::Sql;
}

bool CNatOleDbFile::bCreateTableThroughAdox(TableChange change, CNatErrorInfo* error) {
    CAdoxSchemaCatalog catalog(OleDbConnection());
    if (!catalog.bOpenSchemaCatalog(MissingDatabase::Create, error)) return false;
    if (change != TableChange::Create) {
        const DropResult dropped = catalog.nDropCatalogTable(pszGetSqlTableName(), error);
        if (!bIsOneOf(dropped, DropResult::Dropped, DropResult::NoSuchTable)) return false;
    }
    return change == TableChange::Drop || catalog.bCreateCatalogTable(*m_file.piGetTableDesc(), error);
}

// Some providers write a new table to its file only after a while. The catalog would never show one by a
// name that only SQL reads.
bool CNatOleDbFile::bWaitForNewTable(CNatErrorInfo* error) {
    const bool isLate = OleDbConnection().Provider().Provider().showsNewTablesLate;
    if (!isLate || Connection().bReadsNameAsSql(pszGetSqlTableName())) return true;
    CAdoxSchemaCatalog catalog(OleDbConnection());
    if (!catalog.bOpenSchemaCatalog(MissingDatabase::Fail, error) || !Connection().bOpen(error)) return false;

    for (int poll = 0; poll < kPollsForNewTable; ++poll) {
        bool exists = false;
        if (!catalog.bTableExistsInCatalog(exists, pszGetSqlTableName(), error)) return false;
        if (exists) return true;
        gpClock->Sleep(kPollInterval);
    }
    return false;
}

void CNatOleDbFile::TakeBackNewTable(Route route, CNatErrorInfo* error) {
    const bool byCatalog = route == Route::Catalog;
    Explain(error, byCatalog ? Msg::AdoxTableNotOpened : Msg::SqlTableNotOpened, pszGetTableName());
    const bool dropped = byCatalog ? bCreateTableThroughAdox(TableChange::Drop, nullptr)
                                   : ChangeTableSomehow(TableChange::Drop, nullptr).has_value();
    if (!dropped)
        Explain(error, byCatalog ? Msg::AdoxCleanUpFailed : Msg::SqlCleanUpFailed, pszGetTableName());
}

CNatString CNatOleDbFile::MakeIndexName(const CNatColumnValue& key) const {
    return Connection().Dbms().indexNamesPerSchema ? CNatDataFile::BuildIndexName(gnSchemaIndexNameCounter)
                                                   : m_file.SqlIndexName(key);
}

}  // namespace zdoldb
