// Writing by SQL texts, for a provider that has no better way.
#include <algorithm>

#include "engine/file/data_file.h"
#include "engine/statement/identity_fetcher.h"

namespace zdoldb {

// Stores, changes and deletes the record through statements that run on FileStatement(). The three
// share bRunStatementOfKind, which builds the text, runs it, closes the statement and, after a
// failure, lets DiagnoseFailure name the item at fault. An insert sets its lock mode before the
// text is built, and afterwards reads the new identifier back into the record unless the options
// include one of kOwnIdentifier.
bool CNatDataFile::bAddBySql(const WriteRequest& request, CNatErrorInfo* error) {
    FileStatement().SetLockMode(request.lock);
    return bRunStatementOfKind(StatementKind::Insert, request.options, error) &&
           (request.options.hasAny(kOwnIdentifier) || bReadNewIdentity(error));
}

// A record whose row is known to be gone is stored again, under its own identifier.
bool CNatDataFile::bModifyBySql(const WriteRequest& request, RowChange& change, CNatErrorInfo* error) {
    if (m_record->CurrentSnapshot().nGetRowFlags().has(RowFlag::NotStored)) {
        // The caller learns through `change` that a row was added and not updated. movesBrowses is
        // read from the old value before the assignment replaces it, so it carries over.
        change = {.kind = StatementKind::Insert, .movesBrowses = change.movesBrowses};
        return bAddBySql({.options = request.options | WriteOption::ForceIdentifier, .lock = request.lock},
                         error);
    }
    if (!bRunStatementOfKind(StatementKind::Update, request.options, error)) return false;

    // An identifier that was not sent is still the one that was read.
    CNatColumnValue* identity = m_record->pFindAutoIdColumn();
    // Otherwise the value that was read goes back into the record. If 7 was read and the buffer
    // now says 9, the record shows 7 again after the update, as the stored row does.
    if (!identity || request.options.hasAny(kOwnIdentifier | WriteOption::ComputeIdentifier)) return true;
    CNatTypedValue value;
    return identity->bReadOriginalValue(value, error) && identity->bWriteValue(value, error);
}

bool CNatDataFile::bDeleteBySql(CNatErrorInfo* error) {
    return bRunStatementOfKind(StatementKind::Delete, {}, error);
}

bool CNatDataFile::bRunStatementOfKind(StatementKind kind, WriteOptions options, CNatErrorInfo* error) {
    CNatStatement& statement = FileStatement();
    const Ref<CNatSqlText> text = statement.piNewTextBuilder();
    if (!bBuildStatementOfKind(statement, kind, options, *text, error)) return false;
    const bool done = statement.bRunText(*text, {}, error);
    // Closed after success and failure alike, and before the diagnosis, which may look for
    // duplicates in the database.
    statement.Close();
    if (!done && error) DiagnoseFailure(kind, *error);
    return done;
}

bool CNatDataFile::bReadNewIdentity(CNatErrorInfo* error) {
    CNatColumnValue* identity = m_record->pGetIdentityColumn();
    // A record without an identifier that the database counts up has nothing to fetch, which is a
    // success.
    if (!identity || !identity->bIsDescAutoIncrement()) return true;
    CNatTypedValue value;
    return IdentityFetcher().bFetchLastIdentity(value, error) && identity->bWriteValue(value, error);
}

// Names the item that the database has refused.
void CNatDataFile::DiagnoseFailure(StatementKind kind, CNatErrorInfo& error) {
    // A failed delete is left as reported, since no item value was being written.
    if (!bIsOneOf(kind, StatementKind::Insert, StatementKind::Update)) return;
    const CNatColumnValue* culprit = nullptr;
    if (error.nGetCode() == ErrorCode::DuplicateKey) {
        std::vector<CNatColumnValue*> unsent;
        // The automatic identifier is listed as unsent, so the search for the duplicate knows that
        // its value did not come from the record.
        if (CNatColumnValue* identity = m_record->pFindAutoIdColumn()) unsent.push_back(identity);
        culprit = pFindDuplicateKey(kind, unsent, Duplicate::Reported);
    } else if (error.nGetCode() == ErrorCode::MandatoryValueMissing) {
        const CNatRecordContext::Columns columns = m_record->FieldColumns();
        const auto missing = std::ranges::find_if(columns, [](const CNatColumnValue* column) {
            return !column->bAllowsDuplicates() && !column->bIsAutoIncrement() && !column->bHasValue();
        });
        if (missing != columns.end()) culprit = *missing;
    }
    // If no item can be singled out, the error keeps what the database reported.
    if (culprit) error.SetFileItem(pszGetTableName(), culprit->pszGetItemName());
}

}  // namespace zdoldb
