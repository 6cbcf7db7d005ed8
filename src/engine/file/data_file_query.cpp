// Filling a data file from a query: one that it browses like a table, or a text that it runs as it is.
#include "core/code_page.h"
#include "engine/file/data_file.h"

namespace zdoldb {
namespace {

// Both kinds of query go through bExecuteQueryIntoFile, which opens the connection, prepares the
// file or reuses a prepared query, and then branches. A browsed query gets its record set up and
// its first row read through bRead. Any other text runs on the browse with the empty name, which
// describes the items from its result and then becomes the current browse. When there is a result
// to read, both ways leave the file open and the browse named after an item.
constexpr TextView kInternalQueryName = u"$ZDInternal";
constexpr QueryModes kInternalQueryModes = QueryMode::RawText | QueryMode::NoRowCache;

}  // namespace

// Without a query object the request's name is taken as a table, and all its columns are selected.
// The name is quoted first, so that one with blanks or a reserved word still makes a valid text.
bool CNatDataFile::bExecuteQuery(const QueryRequest& request, QueryOutcome& outcome, CNatErrorInfo* error) {
    if (request.query) return bExecuteQueryIntoFile(request, {}, outcome, error);
    CNatString table;
    return m_connection->bQuoteIdentifier(request.name, table, error) &&
           bExecuteQueryIntoFile(request, u"SELECT * FROM " + table, outcome, error);
}

// A text that yields no columns counts as a failure here, although bExecuteQueryIntoFile accepts
// it. The browse returned remains the file's own, and the next query ends it.
CNatBrowse* CNatDataFile::ExecuteInternalQuery(TextView sql, CNatErrorInfo* error) {
    QueryOutcome outcome;
    const QueryRequest request{.name = kInternalQueryName, .modes = kInternalQueryModes};
    if (!bExecuteQueryIntoFile(request, sql, outcome, error)) return nullptr;
    if (!outcome.found) Describe(Failure(Err::TableHasNoItems), Site{33}).bReport(error);
    return outcome.found ? m_browses.pCurrent() : nullptr;
}

// A prepared query keeps its description, its record and its text from one run to the next.
bool CNatDataFile::bExecuteQueryIntoFile(const QueryRequest& request, TextView sql, QueryOutcome& outcome,
                                         CNatErrorInfo* error) {
    outcome = {};
    if (!m_connection->bOpen(error)) return false;

    const bool preparesOnly = request.modes.has(QueryMode::PrepareOnly);
    if (!preparesOnly && m_query.bIsPreparedRunOf(request.query)) {
        EndBrowses();
        // The file is marked closed before the new run, so it does not stay open on the former
        // rows if the run fails.
        m_open = false;
        m_query.RunAgain();
    } else if (!bPrepareFileQuery(request, sql, error)) {
        return false;
    }
    if (!m_query.bIsBrowsed()) return bRunQueryStatement(outcome, error);
    // bReadFirstOfQuery opens the file before it reads; a failed read is undone here, where m_open
    // takes the result.
    return outcome.found = m_open = bReadFirstOfQuery(request.browse, error);
}

bool CNatDataFile::bPrepareFileQuery(const QueryRequest& request, TextView sql, CNatErrorInfo* error) {
    // Everything that belongs to the former content is dropped before the new query is looked at,
    // so a text refused by bCheckCodePage leaves the file closed and empty. The null record later
    // tells both ways of running that the items must be described anew.
    Close();
    m_query.ForgetSnapshot();
    m_record = nullptr;
    m_origin = {};
    m_boundDescription = nullptr;
    m_existsAndMatches = false;
    m_positions.Reset();
    if (!bCheckCodePage(request, error)) return false;

    Ref<CNatTableDesc> items = gpEngineFactory->piCreateTableDesc(*m_connection);
    items->SetName(request.name);
    items->SetSqlTableName(request.name);
    // Taken before `items` is moved into m_query, which would leave it null. Both then refer to
    // one description, so items that the result adds through m_query.pItems() appear in
    // m_description too.
    m_description = items.get();
    m_query.Begin(request.query, sql, request.modes, std::move(items));
    return true;
}

// Nothing is converted in a text that is sent as it is, so the connection must be able to spell it.
bool CNatDataFile::bCheckCodePage(const QueryRequest& request, CNatErrorInfo* error) const {
    if (!request.query || !request.modes.has(QueryMode::RawText)) return true;
    const CodePage page = m_connection->nGetSqlCodePage();
    const TextView text = TextOf(request.query->pszGetText());
    // Utf8 and Wide can spell every character, so only other pages need the test. A Greek letter,
    // for instance, fails on a page for Western European text.
    if (bIsOneOf(page, CodePage::Utf8, CodePage::Wide) || bTextFitsCodePage(text, page)) return true;

    return Failure(Err::QueryNotInCodePage, request.name, page, m_connection->pszGetDescriptionName(),
                   m_connection->pszGetInitialCatalog(), m_connection->pszGetSource())
        .WithDetail(text)
        .At(Unit::DataFile, Site{26})
        .In(m_connection.get())
        .bReport(error);
}

// ---- A query that is browsed ----

bool CNatDataFile::bReadFirstOfQuery(const IQueryBrowse* browse, CNatErrorInfo* error) {
    // A record is still there only when a prepared query runs again, and its items are then kept.
    if (!m_record) m_query.RefreshItems();
    if (!bSetUpRecordContext(error)) return false;

    ReadOptions options =
        browse ? ReadOptions(browse->nGetReadOptions()) | ReadOption::KeepBrowse : ReadOptions();
    const CNatColumnValue* item =
        browse ? m_record->pFindColumnByName(TextOf(browse->pszGetItemName())) : nullptr;
    // Without a wanted item, or with one that the record lacks, the browse goes by the identifying
    // column but keeps the order of the query.
    if (!item) {
        item = pGetIdentifyingColumn();
        options.set(ReadOption::QueryOrder);
    }

    m_open = m_existsAndMatches = true;
    const CNatString name = item->pszGetItemName();
    if (!bRead({.browse = name, .lock = LockMode::None, .options = options}, error)) return false;

    // The result may have given its name to an expression that had none.
    const TextView named = item->pszGetItemName();
    if (!m_browses.pFind(named)) m_browses.Rename(*m_browses.pCurrent(), named);
    m_query.MarkJustRun();
    return true;
}

bool CNatDataFile::bDescribeFromStatement(CNatStatement& statement, CNatErrorInfo* error) {
    // Nothing is left to do for a file without query items, or once a description is bound, as
    // bTakeQueryResult does at the start.
    if (!m_query.pItems() || m_boundDescription) return true;
    // The result is described into a table of its own and then aligned, so the file's description
    // is not simply overwritten.
    const Ref<CNatTableDesc> result = gpEngineFactory->piCreateTableDesc(*m_connection);
    result->SetName(pszGetTableName());
    result->SetSqlTableName(pszGetSqlTableName());
    return statement.bDescribeResult(*result, error) && bAlignDescription(*result, error);
}

bool CNatDataFile::bSetColumnQualifiers(CNatErrorInfo* error) {
    for (CNatColumnValue* column : m_record->FieldColumns()) {
        const TextView table = column->pGetQueryItem()->pszGetSourceTable();
        // A column without a source table, such as an expression, gets no qualifier.
        if (table.empty()) continue;
        const CNatString qualifier = m_query.pSnapshot()->QualifierOf(table);
        CNatString quoted;
        if (!m_connection->bQuoteIdentifier(qualifier, quoted, error)) return false;
        column->SetQualifier(qualifier, quoted);
    }
    return true;
}

// ---- A text that is run as it is ----

bool CNatDataFile::bRunQueryStatement(QueryOutcome& outcome, CNatErrorInfo* error) {
    CNatBrowse& statement = m_browses.GetOrCreate({}, *this);
    CNatSqlText* text = m_query.pGetStatementText(statement, error);
    if (!text) return false;
    // Preparing stops before the run, so `outcome` keeps found as false and the file stays closed.
    if (m_query.nGetModes().has(QueryMode::PrepareOnly)) return statement.bPrepareStatementText(*text, error);

    const ReadOptions options =
        m_query.nGetModes().has(QueryMode::NoRowCache) ? kWithoutRowCache : ReadOptions();
    if (!statement.bRunText(*text, options, error)) return false;
    outcome.rowCount = statement.nGetAffectedRows();

    CNatTableDesc& items = *m_query.pItems();
    if (!m_record && !statement.bDescribeResult(items, error)) return false;
    // A text without result columns, such as an UPDATE, is a success: rowCount is filled in, found
    // stays false and the statement is free again.
    if (items.Items().empty()) {
        statement.Reset();
        return true;
    }
    return outcome.found = m_open = bTakeQueryResult(statement, error);
}

// Whatever kind the statement is of, all that can be done with its rows is to run it again.
bool CNatDataFile::bTakeQueryResult(CNatBrowse& statement, CNatErrorInfo* error) {
    m_query.TreatAsWritten();
    m_boundDescription = m_query.pItems();
    if (!bSetUpRecordContext(error)) return false;
    m_existsAndMatches = true;

    m_browses.Rename(statement, pGetIdentifyingColumn()->pszGetItemName());
    m_browses.SetCurrent(statement);
    m_query.MarkJustRun();
    statement.TakeResultAsBrowse();
    if (m_query.nGetModes().has(QueryMode::NoRowCache)) return true;
    statement.SetRowCacheMode(true);
    // The cached result becomes the deferred result that other browses can use. No order item is
    // given, since nothing is known of the order the text asks for. Under NoRowCache this is
    // skipped, as there are no kept rows to share.
    return bAttachDeferredResult(statement, nullptr, error);
}

}  // namespace zdoldb
