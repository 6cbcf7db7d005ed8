#include "oledb/connection.h"

#include <algorithm>

#include "oledb/ado/com_errors.h"
#include "oledb/ado/connection_report.h"
#include "oledb/ado/data_types.h"
#include "oledb/ado/recordset.h"
#include "oledb/sql_text.h"
#include "values/date_digits.h"

namespace zdoldb {
namespace {

// Of several options in a group, the first that is tested wins.
LockTypeEnum nLockTypeOf(CursorOptions options, LockTypeEnum otherwise) {
    if (options.has(CursorOption::Optimistic)) return adLockOptimistic;
    if (options.has(CursorOption::Pessimistic)) return adLockPessimistic;
    return options.has(CursorOption::ReadOnly) ? adLockReadOnly : otherwise;
}

CursorLocationEnum nLocationOf(CursorOptions options) {
    if (options.has(CursorOption::Server)) return adUseServer;
    return options.has(CursorOption::Client) ? adUseClient : adUseNone;
}

CursorTypeEnum nCursorTypeOf(CursorOptions options) {
    if (options.has(CursorOption::ForwardOnly)) return adOpenForwardOnly;
    if (options.has(CursorOption::Static)) return adOpenStatic;
    if (options.has(CursorOption::Keyset)) return adOpenKeyset;
    return options.has(CursorOption::Dynamic) ? adOpenDynamic : adOpenUnspecified;
}

void SetTypeNames(CNatTypeNameMap& names, std::span<const OwnTypeName> own) {
    for (const OwnTypeName& type : own) names.SetTypeName(type.types, type.name);
}

}  // namespace

LockTypeEnum nLockTypeForLockMode(LockMode mode) {
    return bIsOneOf(mode, LockMode::Write, LockMode::ReadWrite) ? adLockPessimistic : adLockOptimistic;
}

// A catalog opens the ADO connection by itself, so the quotes come through a listener.
CNatOleDbConnection::CNatOleDbConnection(TextView poolKey, IConnectionDesc& description)
    : CNatConnection(poolKey, description, CodePage::Wide), m_ado(piCreateAdoConnection()) {
    SetDbmsKind(Provider().nGetDbmsKind());
    m_ado->SetOpenListener([this] {
        SetIdentifierQuotes(m_ado->Literals().quotes);
        SetLikeTexts(m_ado->Literals().like);
    });
}

CNatOleDbConnection::~CNatOleDbConnection() { m_ado->SetOpenListener(nullptr); }

Ref<CAdoConnection> CNatOleDbConnection::piCreateAdoConnection() const {
    const char16_t* user = pszGetUserId();
    auto connection = MakeRef<CAdoConnection>(AdoConnectionParameters{
        .provider = pszGetProviderName(),
        .dataSource = pszGetSource(),
        .database = pszGetInitialCatalog(),
        .extendedInfo = pszGetExtendedInfo(),
        .userId = user ? std::optional<CNatString>(user) : std::nullopt,
        .password = pszGetPassword(),
        .mode = nGetAccessMode() == AccessMode::ReadOnly ? adModeRead : adModeReadWrite,
        .connectionTimeout = Settings().connectionTimeout,
        .commandTimeout = Settings().commandTimeout,
    });

    if (const CursorOptions options = nGetCursorOptions(); !options.empty()) {
        connection->Cursors().SetDefaultCursorSettings({
            .lock = nLockTypeOf(options, adLockUnspecified),
            .location = nLocationOf(options),
            .type = nCursorTypeOf(options),
            .locationIsForced = true,
        });
    }
    return connection;
}

// ---- Opening, closing and transactions ----

bool CNatOleDbConnection::bOpen(CNatErrorInfo* error) {
    return bCatchErrors(this, error, [&] { m_ado->EnsureConnectionOpen(); });
}

bool CNatOleDbConnection::bClose(CNatErrorInfo* error) {
    return bCatchErrors(this, error, [&] { m_ado->CloseAdoConnection(); });
}

bool CNatOleDbConnection::bBeginTransaction(CNatErrorInfo* error) {
    return bCatchErrors(this, error, [&] { m_ado->BeginAdoTransaction(); });
}

bool CNatOleDbConnection::bCommitTransaction(CNatErrorInfo* error) {
    return bCatchErrors(this, error, [&] { m_ado->CommitAdoTransaction(); });
}

bool CNatOleDbConnection::bRollbackTransaction(CNatErrorInfo* error) {
    return bCatchErrors(this, error, [&] { m_ado->RollbackAdoTransaction(); });
}

// ---- What it tells about itself ----

void CNatOleDbConnection::AddInfoToError(CXError& error) const {
    CNatConnection::AddInfoToError(error);
    AddMdacDiagnostics(error);
    error.AppendExtraText(DumpConnectionSettings(*m_ado, ReportParameters::Without));
}

bool CNatOleDbConnection::bReportTableCapabilities(CNatTypedValue& report, TextView table,
                                                   CursorOptions options, CNatErrorInfo* error) {
    CNatString name = table;
    if ((name.empty() && !bFindCatalogTableName(name, error)) || !bProbeTable(name, options, error)) {
        report.SetNullFlag();
        return false;
    }
    report.SetText(DumpConnectionSettings(*m_ado, ReportParameters::With));
    return true;
}

// That no cursor serves is no failure here: it is what the report then shows.
bool CNatOleDbConnection::bProbeTable(TextView table, CursorOptions options, CNatErrorInfo* error) {
    CNatString quoted;
    if (!bQuoteIdentifier(table, quoted, error)) return false;
    const auto select = MakeRef<CNatOleDbSqlText>(*this);
    select->AppendSqlText(Concat(u"SELECT * FROM ", quoted));

    const auto rows = MakeRef<CAdoRecordset>(table, *m_ado, Settings().cacheSize);
    try {
        if (!rows->bOpenTableRecordset(*select,
                                       {.lock = nLockTypeOf(options, adLockOptimistic), .maxRecords = 1})) {
            Failure(Err::RecordsetOpenFailed, table)
                .On(table)
                .At(Unit::OleDbConnection, Site{1})
                .In(this)
                .bReport(error);
        }
        rows->CloseIfOpen();
        return true;
    } catch (const _CXErrorModule17& caught) {
        return caught.nGetId() == Err::NoUsableCursor || bReportCaught(caught, this, error);
    }
}

bool CNatOleDbConnection::bLikeFollowsOrder() {
    if (Dbms().likeFollowsOrder) return true;
    if (!m_ordersByCodePoints) m_ordersByCodePoints = bProbeCodePointOrder();
    return !*m_ordersByCodePoints;
}

// Whether the SELECT gives a row. One that the database refuses gives none.
bool CNatOleDbConnection::bSelectFindsARow(TextView text) {
    const auto select = MakeRef<CNatOleDbSqlText>(*this);
    select->AppendSqlText(text);
    const auto rows = MakeRef<CAdoRecordset>(u"", *m_ado, Settings().cacheSize);
    try {
        const bool opened = rows->bOpenTableRecordset(*select, {.lock = adLockReadOnly, .maxRecords = 1});
        const bool found = opened && !rows->bIsEmpty();
        rows->CloseIfOpen();
        return found;
    } catch (const _CXErrorModule17&) {
        return false;
    }
}

// A database that puts "B" before "a" compares texts by their code points. One that cannot say, or
// refuses a SELECT without a table, is taken to compare them as its LIKE does.
bool CNatOleDbConnection::bProbeCodePointOrder() { return bSelectFindsARow(u"SELECT 1 WHERE 'B' < 'a'"); }

bool CNatOleDbConnection::bCanSortMemos() {
    if (Provider().Provider().sortsMemos) return true;
    switch (Dbms().memoSort) {
        case MemoSort::Never: return false;
        case MemoSort::Always: return true;
        case MemoSort::AsTheDatabaseSays: break;
    }
    if (!m_sortsMemos) m_sortsMemos = bProbeMemoOrder();
    return *m_sortsMemos;
}

// TEXT is the type of a memo on such a database. One that cannot compare two of them, as a database
// whose long texts are stored apart from the row, refuses the SELECT; one that refuses a SELECT without a
// table is taken to sort no memos either, as before it was asked.
bool CNatOleDbConnection::bProbeMemoOrder() {
    return bSelectFindsARow(u"SELECT 1 WHERE CAST('b' AS TEXT) > CAST('a' AS TEXT)");
}

TextView CNatOleDbConnection::pszGetListedColumnsQuery() {
    if (!Dbms().asksForListedColumns) return Dbms().listedColumnsQuery;
    if (!m_namesColumnTypes) m_namesColumnTypes = bProbeColumnTypes();
    return *m_namesColumnTypes ? Dbms().listedColumnsQuery : TextView();
}

// A catalog whose columns have a COLUMN_TYPE, which names an ENUM's list, is that of MySQL or MariaDB
// reached as a database of no known kind. The catalog is asked about itself, so that the SELECT fails
// nowhere that has one, and within a sub-query: a driver that looks up the tables that a statement's FROM
// names leaks what it learns of the catalog's own (PostgreSQL's, under the sanitizer).
bool CNatOleDbConnection::bProbeColumnTypes() {
    return bSelectFindsARow(
        u"SELECT 1 AS named FROM (SELECT 1 AS one FROM INFORMATION_SCHEMA.COLUMNS"
        u" WHERE UPPER(TABLE_SCHEMA) = 'INFORMATION_SCHEMA' AND UPPER(TABLE_NAME) = 'COLUMNS'"
        u" AND UPPER(COLUMN_NAME) = 'COLUMN_TYPE') probe");
}

bool CNatOleDbConnection::bGetProviderTypes(CNatTypedValue& list, CNatErrorInfo* error) const {
    return bCatchErrors(this, error, [&] { list.SetText(m_ado->LoadProviderTypes()); });
}

// ---- Its SQL ----

bool CNatOleDbConnection::bNullsSortFirst() const {
    switch (Dbms().nullsSort) {
        case NullsSort::First: return true;
        case NullsSort::Last: return false;
        case NullsSort::AsTheProviderSays: break;
    }
    return m_ado->NullsSortFirst().value_or(true);
}

uint32_t CNatOleDbConnection::nGetMaxSortItems() const {
    const uint32_t own = Provider().Provider().maxSortItems;
    return own ? own : CNatConnection::nGetMaxSortItems();
}

std::optional<CNatString> CNatOleDbConnection::GetNativeTypeName(uint32_t type) const {
    return pszAdoTypeName(static_cast<DataTypeEnum>(type));
}

void CNatOleDbConnection::BuildTypeMap(CNatTypeNameMap& names) const {
    if (!Dbms().typeNames.empty()) return SetTypeNames(names, Dbms().typeNames);
    if (!Provider().Provider().typeNames.empty()) return SetTypeNames(names, Provider().Provider().typeNames);
    const std::optional<CNatString> own =
        Dbms().asksBinaryType ? m_ado->LongBinaryTypeName() : std::optional<CNatString>();
    names.SetTypeName({ColumnType::Binary, ColumnType::BinaryMemo, ColumnType::Type39},
                      own ? TextView(*own) : Dbms().binaryType);
}

bool CNatOleDbConnection::bDateTimeToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value,
                                                ColumnType column, CNatErrorInfo* error) const {
    // A blank time is NULL and one that is not digits is refused, on every database.
    const TextView digits =
        value.type() == TypeCode::WideTimeText ? WithoutTrailingBlanks(value.text()) : u"";
    const int32_t year = Dbms().yearOfTimeLiterals;
    if (!year || digits.empty() || !std::ranges::all_of(digits, bIsDigit)) {
        return bWriteDateTimeLiteral(literal, value, column, OdbcEscapes::On, error);
    }
    const CNatDateTime dated(year, 1, 1, ParseTimeDigitsW(digits).nMillisecondsOfDay());
    return bWriteDateTimeLiteral(literal, CNatTypedValue::From(dated), ColumnType::None, OdbcEscapes::On,
                                 error);
}

}  // namespace zdoldb
