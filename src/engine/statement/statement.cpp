// A statement's life, the texts that it runs, and the rows that it reads outside a browse.
#include "engine/statement/statement.h"

#include "engine/file/data_file.h"
#include "sql/factory.h"
#include "values/factory.h"

namespace zdoldb {

using enum ReadOutcome;

CNatConnection& CNatStatement::Connection() const { return m_file.Connection(); }

CNatRecordContext& CNatStatement::Record() const { return m_file.Record(); }

Ref<CNatSqlText> CNatStatement::piNewTextBuilder() const {
    return gpSqlFactory->piCreateSqlDialect(Connection());
}

Failure CNatStatement::Describe(Failure failure, Unit unit, Site site) const {
    failure.On(m_file.pszGetTableName(), m_name).At(unit, site).In(&Connection());
    return failure;
}

// Only translates the text and remembers it; a later bExecuteStatement runs it. The previous text
// and its rows are given up first, even if the translation then fails.
bool CNatStatement::bPrepareStatementText(CNatSqlText& text, CNatErrorInfo* error) {
    Close();
    m_text = &text;
    return text.pGetTranslatedBuffer({}, error) != nullptr;
}

bool CNatStatement::bRunText(CNatSqlText& text, ReadOptions options, CNatErrorInfo* error) {
    m_text = &text;
    return bExecuteStatement(options, error);
}

bool CNatStatement::bExecuteStatement(ReadOptions options, CNatErrorInfo* error) {
    if (!m_text) {
        return Describe(Failure(Err::NothingToExecute, m_file.pszGetTableName()), Unit::Statement, Site{5})
            .bReport(error);
    }
    // The rows of the previous run go before the new one starts, and the affected rows return to
    // 0, so that an empty text succeeds with no rows and a count of 0.
    Reset();
    m_affectedRows = 0;
    if (m_text->bIsEmpty()) return true;
    return m_text->bResolveNamedParameters(error) &&
           m_result->bPrepareAndExecute(*m_text, options, m_affectedRows, error);
}

bool CNatStatement::bDescribeResult(CNatTableDesc& description, CNatErrorInfo* error) {
    CNatSqlResult* result = m_result->pGetOpenResult();
    // Having no open result is a success, and leaves the description untouched.
    return !result || description.bOpenFromResult(*result, error);
}

void CNatStatement::Reset() { m_file.NoteReset(*this); }

void CNatStatement::Close() {
    Reset();
    m_text = nullptr;
}

bool CNatStatement::bReportLostRow(Unit unit, Site site, CNatErrorInfo* error) const {
    return Describe(Failure(Err::RowLost), unit, site)
        .WithDetail(Msg::RowLostDetail)
        .WithDetail(Record().DumpRecord())
        .WithCode(ErrorCode::RowLost)
        .bReport(error);
}

bool CNatStatement::bSelectRows(RowSelection rows, ReadOptions options, CNatErrorInfo* error) {
    const Ref<CNatSqlText> select = piNewTextBuilder();
    return bBuildSelect(*this, {.rows = rows}, *select, error) && bRunText(*select, options, error);
}

// The database does the counting unless the file is a query that cannot be wrapped as a sub-query;
// then the rows are read and counted here. The statement is closed either way, so its earlier text
// is gone afterwards.
bool CNatStatement::bCountRows(RowSelection rows, int64_t& count, CNatErrorInfo* error) {
    bool counted = false;
    if (m_file.bIsQueryBased() && !Connection().bSupportsQueryAsSubquery()) {
        counted = bSelectRows(rows, kWithoutRowCache, error) && bCountByReading(count, error);
    } else {
        const Ref<CNatSqlText> select = piNewTextBuilder();
        counted = bBuildCountSelect(*this, rows, *select, error) &&
                  bRunText(*select, ReadOption::AnyCursor, error) && bFetchCount(count, error);
    }
    Close();
    return counted;
}

bool CNatStatement::bCountByReading(int64_t& count, CNatErrorInfo* error) {
    // With three rows the fourth move runs off the end, and `count` is 3. After a failure it holds
    // the rows passed so far.
    for (count = 0;; ++count) {
        const ReadOutcome outcome = m_result->nMove(Direction::Next, 1, error);
        if (outcome != ReadOutcome::Reached) return outcome == ReadOutcome::RanOff;
    }
}

bool CNatStatement::bFetchCount(int64_t& count, CNatErrorInfo* error) {
    // The value is made as Int64 whatever type the database counts in, so that raw<int64_t> below
    // reads the right type.
    const Ref<CNatValue> value = piNewValueObjectLike(&Connection(), nullptr, TypeCode::Int64);
    const ReadOutcome outcome = m_result->nMove(Direction::Next, 1, error);
    if (outcome == ReadOutcome::RanOff) {
        return Describe(Failure(Err::NoCurrentRecord, m_file.pszGetTableName()), Unit::Statement, Site{6})
            .bReport(error);
    }
    if (outcome == ReadOutcome::Failed || !m_result->bReadRowValues(*value, 0, error)) return false;
    count = value->raw<int64_t>();
    return true;
}

ReadOutcome CNatStatement::nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error) {
    const ReadOutcome outcome = m_result->nMove(direction, count, error);
    if (outcome == Failed) return Failed;

    CNatRecordContext& record = Record();
    if (outcome == Reached && !record.bReadRow(*m_result, error)) {
        PassUnreadableRow(error);
        // The null keeps a failure of the restoring from replacing the error that the caller is to
        // see.
        record.bRestoreCurrentValues(nullptr);
        return Failed;
    }
    return outcome;
}

// Looks for the record's row by ever weaker means. Where a filter cannot be used, all rows are
// compared; otherwise the filter holds the record's original values, and is enough if these
// identify the row.
ReadOutcome CNatStatement::nRereadCurrentRow(CNatErrorInfo* error) {
    if (m_file.bRunsQueryAsWritten() || !m_file.bRowsCanBeWritten())
        return nFindRecordAmong(nullptr, false, error);

    CNatFilter sameValues;
    bool identifies = false;
    if (!bInitRowFilter(Record(), Record().OriginalSnapshot(), Compare::RecordOnly, sameValues, identifies,
                        error))
        return Failed;
    if (identifies) return nFindRecordAmong(&sameValues, true, error);

    // The record may hold a value less exactly than the database does, which then finds no equal.
    if (nFindRecordAmong(&sameValues, false, nullptr) == Reached) return Reached;
    return nFindRecordAmong(nullptr, false, error);
}

// A row with the record's values and memos is the record's. Failing that, so is the first with its
// values, or the only one with its key.
ReadOutcome CNatStatement::nFindRecordAmong(const CNatFilter* keyFilter, bool identifies,
                                            CNatErrorInfo* error) {
    // The rows are read with no options, not with kWithoutRowCache, because the last step may have
    // to go back to an earlier one.
    if (!bSelectRows({.keyFilter = keyFilter}, {}, error)) return Failed;

    const CNatRecordSnapshot& sought = Record().OriginalSnapshot();
    const CNatRecordSnapshot& read = Record().CurrentSnapshot();
    int64_t rows = 0;
    int64_t nextBest = 0;
    for (ReadOutcome outcome; (outcome = nReadNextRow(error)) != RanOff;) {
        // An exact match ends the search at once, with that row already in the record.
        if (outcome == Failed || bEqualSnapshots(read, sought, Compare::WithMemos)) return outcome;
        ++rows;
        // Keeps the ordinal of the first row that differs in memos at most. If rows 2 and 3 both
        // match so far, it stays 2 while the loop goes on looking for an exact match.
        if (nextBest == 0 && bEqualSnapshots(read, sought, Compare::RecordOnly)) nextBest = rows;
    }
    if (identifies && rows == 1) nextBest = 1;
    // The loop has run past that row, so it is fetched again by its ordinal from the start. An
    // ordinal of 0 means that nothing matched.
    return nextBest == 0 ? RanOff : nFetchIntoRecord(Direction::First, nextBest, error);
}

}  // namespace zdoldb
