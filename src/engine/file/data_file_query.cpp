// Filling a data file from a query: one that it browses like a table, or a text that it runs as it is.
#include "core/code_page.h"
#include "core/host_locale.h"
#include "engine/file/data_file.h"

namespace zdoldb {
namespace {

constexpr TextView kInternalQueryName = u"$ZDInternal";
constexpr QueryModes kInternalQueryModes = QueryMode::RawText | QueryMode::NoRowCache;

bool bHasJoin(TextView query) {
    const size_t position = UpperCaseHost(query).nFind(u" JOIN ");
    return position != kNotFound && position > 0;
}

}  // namespace

bool CNatDataFile::bExecuteQuery(const QueryRequest& request, QueryOutcome& outcome, CNatErrorInfo* error) {
    if (request.query) return bExecuteQueryIntoFile(request, {}, outcome, error);
    CNatString table;
    return m_connection->bQuoteIdentifier(request.name, table, error) &&
           bExecuteQueryIntoFile(request, u"SELECT * FROM " + table, outcome, error);
}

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
    if (!preparesOnly && bQuerySnapshotFlag() && &m_querySnapshot->Source() == request.query) {
        EndBrowses();
        m_open = false;
        m_queryModes.clear(QueryMode::PrepareOnly);
    } else if (!bPrepareFileQuery(request, sql, error)) {
        return false;
    }
    if (!bIsBrowsedQuery()) return bRunQueryStatement(outcome, error);
    return outcome.found = m_open = bReadFirstOfQuery(request.browse, error);
}

bool CNatDataFile::bPrepareFileQuery(const QueryRequest& request, TextView sql, CNatErrorInfo* error) {
    Close();
    m_querySnapshot = nullptr;
    m_record = nullptr;
    m_origin = {};
    m_boundDescription = m_queryDescription = nullptr;
    m_existsAndMatches = false;
    m_positions.Reset();
    if (!bCheckCodePage(request, error)) return false;

    m_queryBased = true;
    m_queryItems = gpEngineFactory->piCreateTableDesc(*m_connection);
    m_queryItems->SetName(request.name);
    m_queryItems->SetSqlTableName(request.name);
    m_description = m_queryItems.get();

    m_queryText = sql;
    m_queryModes = request.modes.without(QueryMode::HasJoin);
    if (request.query) {
        m_querySnapshot = MakeRef<CNatDescSnapshot>(*request.query, request.query->piGetOwner());
    } else {
        m_queryModes.set(QueryMode::RawText);
    }
    if (!bRunsQueryAsWritten())
        m_queryModes.set(QueryMode::HasJoin, bHasJoin(m_querySnapshot->pszGetQueryText()));
    return true;
}

// Nothing is converted in a text that is sent as it is, so the connection must be able to spell it.
bool CNatDataFile::bCheckCodePage(const QueryRequest& request, CNatErrorInfo* error) const {
    if (!request.query || !request.modes.has(QueryMode::RawText)) return true;
    const CodePage page = m_connection->nGetSqlCodePage();
    const TextView text = TextOf(request.query->pszGetText());
    if (bIsOneOf(page, CodePage::Utf8, CodePage::Wide) || bTextFitsCodePage(text, page)) return true;

    return Failure(Err::QueryNotInCodePage, request.name, page, m_connection->pszGetDescriptionName(),
                   m_connection->pszGetInitialCatalog(), m_connection->pszGetSource())
        .WithDetail(text)
        .At(Unit::DataFile, Site{26})
        .In(m_connection.get())
        .bReport(error);
}

bool CNatDataFile::bIsBrowsedQuery() const { return !bRunsQueryAsWritten() && m_querySnapshot->bIsSelect(); }

bool CNatDataFile::bRowsCanBeSelected() const {
    if (!m_queryBased) return true;
    return !bRunsQueryAsWritten() && m_querySnapshot->nGetKind() == QueryKind::Select && !bQueryHasLimit() &&
           !m_querySnapshot->bHasAggregate() && !m_querySnapshot->bHasClause(QueryClause::GroupBy);
}

bool CNatDataFile::bRowsCanBeWritten() const {
    if (!m_queryBased || bRunsQueryAsWritten()) return true;
    return m_querySnapshot->nGetKind() == QueryKind::Select && m_querySnapshot->FromEntries().size() == 1 &&
           !m_querySnapshot->bHasAggregate() && !m_querySnapshot->bHasClause(QueryClause::GroupBy);
}

bool CNatDataFile::bAppendRawQuery(CNatSqlText& sql, CNatErrorInfo* error) const {
    if (m_querySnapshot)
        return sql.bTranslateQuery(*m_querySnapshot, {.treeMode = bRunsQueryAsWritten()}, error);
    sql.AppendSqlText(m_queryText);
    return true;
}

// ---- A query that is browsed ----

bool CNatDataFile::bReadFirstOfQuery(const IQueryBrowse* browse, CNatErrorInfo* error) {
    if (!m_record) m_queryItems->RefreshFromQuery(*m_querySnapshot);
    if (!bSetUpRecordContext(error)) return false;

    ReadOptions options =
        browse ? ReadOptions(browse->nGetReadOptions()) | ReadOption::KeepBrowse : ReadOptions();
    const CNatColumnValue* item =
        browse ? m_record->pFindColumnByName(TextOf(browse->pszGetItemName())) : nullptr;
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
    return m_justQueried = true;
}

bool CNatDataFile::bDescribeFromStatement(CNatStatement& statement, CNatErrorInfo* error) {
    if (!m_queryItems || m_boundDescription) return true;
    const Ref<CNatTableDesc> result = gpEngineFactory->piCreateTableDesc(*m_connection);
    result->SetName(pszGetTableName());
    result->SetSqlTableName(pszGetSqlTableName());
    return statement.bDescribeResult(*result, error) && bAlignDescription(*result, error);
}

// The analysis only guesses the type of an expression. Answers whether the record's layout has changed.
bool CNatDataFile::bAlignQueryItems(const CNatTableDesc& bound) {
    using Fold = CNatColumnDesc::Fold;
    bool changed = false;
    for (size_t index = 0; index < std::min(bound.Items().size(), m_queryItems->Items().size()); ++index) {
        const CNatColumnDesc& column = *bound.Items()[index];
        CNatColumnDesc& item = *m_queryItems->Items()[index];
        if (item.nGetQueryColumnKind() == SelectEntryKind::Column) continue;

        const ISelectEntry* entry = m_querySnapshot->pGetList2Entry(static_cast<int32_t>(index));
        if (TextOf(entry->pszGetName()).empty() && !m_queryItems->pFindItem(column.pszGetName())) {
            item.SetName(column.pszGetName());
        }
        if (item.bIsMemo() != column.bIsMemo() || item.bAcceptsItemType(column, Fold::UnicodeTo8Bit))
            continue;
        item.CopyShape(column, CNatColumnDesc::AutoId::AsInteger);
        item.SetProviderType(column.nGetProviderType(), column.pszGetProviderTypeName());
        changed = true;
    }
    return changed;
}

bool CNatDataFile::bSetColumnQualifiers(CNatErrorInfo* error) {
    for (CNatColumnValue* column : m_record->FieldColumns()) {
        const TextView table = column->pGetQueryItem()->pszGetSourceTable();
        if (table.empty()) continue;
        const CNatString qualifier = m_querySnapshot->QualifierOf(table);
        CNatString quoted;
        if (!m_connection->bQuoteIdentifier(qualifier, quoted, error)) return false;
        column->SetQualifier(qualifier, quoted);
    }
    return true;
}

// ---- A text that is run as it is ----

bool CNatDataFile::bRunQueryStatement(QueryOutcome& outcome, CNatErrorInfo* error) {
    CNatBrowse& statement = m_browses.GetOrCreate({}, *this);
    if (!m_statementText) {
        Ref<CNatSqlText> text = statement.piNewTextBuilder();
        if (m_querySnapshot) text->SetStatementKind(nStatementKind(m_querySnapshot->nGetKind()));
        if (!bAppendRawQuery(*text, error)) return false;
        m_statementText = std::move(text);
    }
    if (m_queryModes.has(QueryMode::PrepareOnly))
        return statement.bPrepareStatementText(*m_statementText, error);

    const ReadOptions options = m_queryModes.has(QueryMode::NoRowCache) ? kWithoutRowCache : ReadOptions();
    if (!statement.bRunText(*m_statementText, options, error)) return false;
    outcome.rowCount = statement.nGetAffectedRows();

    if (!m_record && !statement.bDescribeResult(*m_queryItems, error)) return false;
    if (m_queryItems->Items().empty()) {
        statement.Reset();
        return true;
    }
    return outcome.found = m_open = bTakeQueryResult(statement, error);
}

// Whatever kind the statement is of, all that can be done with its rows is to run it again.
bool CNatDataFile::bTakeQueryResult(CNatBrowse& statement, CNatErrorInfo* error) {
    m_queryModes.set(QueryMode::RawText);
    m_boundDescription = m_queryItems;
    if (!bSetUpRecordContext(error)) return false;
    m_existsAndMatches = true;

    m_browses.Rename(statement, pGetIdentifyingColumn()->pszGetItemName());
    m_browses.SetCurrent(statement);
    m_justQueried = true;
    statement.TakeResultAsBrowse();
    if (m_queryModes.has(QueryMode::NoRowCache)) return true;
    statement.SetRowCacheMode(true);
    return bAttachDeferredResult(statement, nullptr, error);
}

}  // namespace zdoldb
