// The table as a whole: opening, creating, dropping and emptying it.
#include "engine/file/data_file.h"
#include "platform/clock.h"

namespace zdoldb {
namespace {

// SqlIndexName draws on this one counter whichever table it serves, so two names built at the same
// clock reading still differ.
int32_t gnIndexNameCounter = 0;

// A program may go on after any of these operations has failed.
bool bRecoverable(bool success, CNatErrorInfo* error) {
    // The outcome passes through unchanged, so a caller can wrap a whole return expression. A null
    // `error` is allowed.
    if (!success && error) error->SetErrorLevel2();
    return success;
}

// A unique column has its index from its constraint.
bool bNeedsIndex(const CNatColumnValue& column) {
    // A composite key passes whether or not it is unique. A single column passes only as a key
    // that is not unique.
    return column.bIsCompositeKey() || (column.Item().bIsKey() && !column.Item().bIsUniqueKey());
}

}  // namespace

bool CNatDataFile::bOpen(CNatErrorInfo* error) {
    // An open file is not tested again. Otherwise the record context is set up only once the table
    // has matched, and a failure leaves `m_open` false, so the next call tries afresh.
    if (!m_open) m_open = bExistsAndMatches(error) && bSetUpRecordContext(error);
    return bRecoverable(m_open, error);
}

bool CNatDataFile::bOpenOrCreate(CNatErrorInfo* error) {
    // Only Missing leads to a CREATE. Matches goes on to bOpen, and Differs fails with the error
    // that the test has left, so a table with other columns is never replaced here.
    const TableState state = nTestTable(error);
    if (state != TableState::Missing)
        return bRecoverable(state == TableState::Matches && bOpen(error), error);
    // The test has just recorded the missing table as an error, which would otherwise remain after
    // a successful create.
    if (error) error->Reset();
    return bCreateTable(TableChange::Create, error);
}

bool CNatDataFile::bCreateTable(TableChange change, CNatErrorInfo* error) {
    return bRecoverable(bChangeTable(change, error) && bOpen(error), error);
}

bool CNatDataFile::bDropTable(CNatErrorInfo* error) {
    return bRecoverable(bChangeTable(TableChange::Drop, error), error);
}

bool CNatDataFile::bEmptyTable(CNatErrorInfo* error) {
    if (!bRecoverable(bDeleteAllRows(error), error)) return false;
    Close();
    return true;
}

bool CNatDataFile::bExistsAndMatches(CNatErrorInfo* error) {
    // A remembered match spares the database another look. nTestTable and bChangeTable are what
    // clear it in this file.
    return m_existsAndMatches || nTestTable(error) == TableState::Matches;
}

// Any answer but a match comes with an error.
CNatDataFile::TableState CNatDataFile::nTestTable(CNatErrorInfo* error) {
    // Cleared first, so that no way out of the test leaves an earlier match standing.
    m_existsAndMatches = false;
    const Ref<CNatTableDesc> found = gpEngineFactory->piCreateTableDesc(*m_connection);
    if (m_description && m_connection->bOpen(error) &&
        found->bOpenByName(pszGetSqlTableName(), zdoldb::Describe::ColumnsOnly, error)) {
        // The table is there by now, so failing either step means Differs and not Missing. The
        // description is aligned only with a table that has all the columns.
        m_existsAndMatches =
            found->bHasAllColumnsOf(*m_description, error) && bAlignDescription(*found, error);
        return m_existsAndMatches ? TableState::Matches : TableState::Differs;
    }
    if (!error) return TableState::Missing;
    // An attempt that failed silently gets an error of its own. A general Failure is narrowed to
    // TableMissing, while a more specific code is kept for the caller.
    if (!error->bHasError()) {
        Describe(Failure(Err::CannotOpen, pszGetTableName(), u""), Site{12}).bReport(error);
    } else if (error->nGetCode() == ErrorCode::Failure) {
        error->SetCode(ErrorCode::TableMissing);
    }
    return TableState::Missing;
}

bool CNatDataFile::bChangeTable(TableChange change, CNatErrorInfo* error) {
    // A query describes its rows, not a table, unless it was opened by the table's name.
    if (!m_description || m_query.pSnapshot()) {
        return Describe(Failure(Err::NotSupported), Site{32}).WithCode(ErrorCode::NotOffered).bReport(error);
    }
    // Checked before anything is given up, so a refused name leaves the file as it was.
    if (!m_connection->bCheckTableName(pszGetSqlTableName(), error)) return false;
    Close();
    m_existsAndMatches = false;
    m_boundDescription = nullptr;
    // The row that the record came from goes with the old table. With this flag set,
    // bRereadCurrent does not look for it. All of this is forgotten before the provider starts, so
    // it holds after a failed change too.
    m_origin.deleted = true;
    return Provider().bCreateTable(change, error);
}

bool CNatDataFile::bCreateTableBySql(TableChange change, CNatErrorInfo* error) {
    if (!m_connection->bOpen(error) || !bSetUpRecordContext(error)) return false;
    if (change == TableChange::Drop) return bRunStatementOfKind(StatementKind::DropTable, {}, error);

    // There may be no table to replace. When one stays, the CREATE says so.
    if (change == TableChange::Replace) bRunStatementOfKind(StatementKind::DropTable, {}, nullptr);
    if (!bRunCreateTable(error)) return false;
    CreateIndexes();
    return true;
}

// A database that refuses a long VARCHAR is offered its long text type instead.
bool CNatDataFile::bRunCreateTable(CNatErrorInfo* error) {
    CNatStatement& statement = FileStatement();
    const Ref<CNatSqlText> create = statement.piNewTextBuilder();
    if (!bBuildCreateTable(statement, *create, error)) return false;
    if (statement.bRunText(*create, {}, error)) return true;

    // The second attempt starts from the text that has just been refused and changes only its
    // column types.
    CNatString text = create->pszGetOriginalText();
    const Backslash backslash = m_connection->nGetBackslash();
    const bool narrow = bReplaceOversizeTypes(text, m_connection->GetVarcharNames(), backslash);
    // Works on the result of the line before. Both replacements run before either answer is looked
    // at, so a table with oversize columns of both kinds needs only one retry.
    const bool wide = bReplaceOversizeTypes(text, m_connection->GetNVarcharNames(), backslash);
    // With no type to replace, a retry would send the same text, so the error of the first attempt
    // stands.
    if (!narrow && !wide) return false;

    // The builder still holds the refused statement, and the new text would be appended to it.
    create->Reset();
    create->AppendSqlText(text);
    if (!statement.bRunText(*create, {}, error)) return false;
    // Removes the error of the first attempt, which the second has made good.
    if (error) error->Reset();
    return true;
}

// The table serves without an index that the database refuses.
void CNatDataFile::CreateIndexes() {
    CNatStatement& statement = FileStatement();
    for (const Ref<CNatColumnValue>& column : m_record->AllColumns()) {
        if (!bNeedsIndex(*column)) continue;
        const Ref<CNatSqlText> create = statement.piNewTextBuilder();
        // The null error keeps a refused index out of the caller's report, and the loop goes on to
        // the next column.
        if (bBuildCreateIndex(statement, *column, Provider().MakeIndexName(*column), *create, nullptr)) {
            statement.bRunText(*create, {}, nullptr);
        }
    }
    statement.Close();
}

CNatString CNatDataFile::SqlIndexName(const CNatColumnValue& key) const {
    // A composite key brings its own name. The index of a single column gets a generated one,
    // which differs with each call, so call this once per index.
    return key.bIsCompositeKey() ? key.pszGetQuotedItemName() : BuildIndexName(gnIndexNameCounter);
}

CNatString CNatDataFile::BuildIndexName(int32_t& counter) {
    // The cast keeps the low 32 bits of the clock reading, as %u expects. A reading of 1700000000
    // with the counter at 7 gives ZDIDX17000000007 and leaves the counter at 8.
    return FormatText(u"ZDIDX%u%d", static_cast<uint32_t>(gpClock->Now().count()), counter++);
}

bool CNatDataFile::bDeleteAllRows(CNatErrorInfo* error) {
    if (!m_description) return bCheckOpen(error);
    if (!m_connection->bCheckTableName(pszGetSqlTableName(), error) || !m_connection->bOpen(error))
        return false;
    // A file based on a query walks its rows and deletes them singly. Any other file sends one
    // statement for the whole table.
    if (m_query.bIsBased()) return bDeleteRowByRow(error);
    if (!bSetUpRecordContext(error) || !bRunStatementOfKind(StatementKind::DeleteAll, {}, error))
        return false;
    m_origin.deleted = true;
    return true;
}

bool CNatDataFile::bDeleteRowByRow(CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    const CNatString browse = pGetIdentifyingColumn()->pszGetItemName();
    // A filter still active on this browse would hide rows from the walk.
    DeactivateFilter(browse);
    ReadRequest read{.browse = browse, .lock = LockMode::None, .options = ReadOption::QueryOrder};
    // The first read uses the request's initial direction, and each later one goes on to the next
    // row. Running out of range is the only success; a failed read ends the loop and falls through
    // to false.
    for (; bRead(read, error); read.direction = Direction::Next) {
        if (m_browses.pCurrent()->bIsOutOfRange()) return true;
        if (!bDeleteRecord({.lock = LockMode::None}, error)) return false;
    }
    return false;
}

}  // namespace zdoldb
