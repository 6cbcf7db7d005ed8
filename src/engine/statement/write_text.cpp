// The texts that write rows: INSERT, UPDATE and DELETE.
#include <algorithm>
#include <vector>

#include "engine/file/data_file.h"
#include "engine/statement/statement_text.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

using Columns = std::vector<CNatColumnValue*>;

// The callers return its answer as their own failure, so it counts on `bReport` answering false.
bool bRefuse(const CNatStatement& statement, Err id, Site site, CNatErrorInfo* error) {
    const Failure failure(id, statement.File().pszGetTableName());
    return statement.Describe(failure, Unit::Statement, site).bReport(error);
}

// Writes the verb and the table name. Both checks come before the first change to `sql`, so a
// refused file leaves the text empty and without a kind.
bool bBuildDmlHead(const CNatStatement& statement, StatementKind kind, CNatSqlText& sql,
                   CNatErrorInfo* error) {
    const CNatDataFile& file = statement.File();
    if (!file.bRowsCanBeWritten()) return bRefuse(statement, Err::NotSupported, Site{2}, error);
    CNatString table;
    if (!file.bGetQuotedTableName(table, error)) return false;

    sql.SetStatementKind(kind);
    if (kind == StatementKind::Update) sql.AppendSqlText(u"UPDATE ");
    if (kind == StatementKind::Insert) sql.AppendSqlText(u"INSERT INTO ");
    if (kind == StatementKind::Delete) sql.AppendSqlText(u"DELETE FROM ");
    sql.AppendSqlText(table);
    return true;
}

bool bTakesPart(const CNatColumnValue& column, StatementKind kind, WriteOptions options) {
    if (column.bIsComputedColumn()) return false;
    // An UPDATE sets only what was changed, while an INSERT takes unmodified columns too.
    if (kind == StatementKind::Update && !column.bIsModified()) return false;
    if (!column.bIsAutoIncrement()) return column.bIsUpdatable();
    // An automatic column is written when the options supply its value or have it computed, or
    // when the description does not call it automatic. Otherwise it is left out of the text.
    // `bIsUpdatable` has no say here.
    return options.hasAny(kOwnIdentifier | WriteOption::ComputeIdentifier) || !column.bIsDescAutoIncrement();
}

// Keeps the order of the record's columns. An INSERT uses this one list for its names and again
// for its values, which is what makes them match.
Columns WrittenColumns(const CNatRecordContext& record, StatementKind kind, WriteOptions options) {
    Columns columns;
    for (CNatColumnValue* column : record.FieldColumns()) {
        if (bTakesPart(*column, kind, options)) columns.push_back(column);
    }
    return columns;
}

bool bBindColumnValue(CNatDataFile& file, CNatColumnValue& column, WriteOptions options, CNatSqlText& sql,
                      CNatErrorInfo* error) {
    // The identifier is computed unless the options say that the caller brings its own. This has
    // to come before `bReadValue`, which takes the column's value as it stands at that moment.
    const bool computesIdentifier = column.bIsAutoIncrement() && !options.hasAny(kOwnIdentifier);
    if (computesIdentifier && !file.bReadInsertedIdentity(error)) return false;

    CNatTypedValue value;
    if (!column.bReadValue(value, error)) return false;
    CNatSqlParameter* parameter = sql.pAddValueParameter(value, {}, error);
    // The parameter remembers its column. A null one means that the value could not be added, and
    // the text is then given up.
    if (parameter) parameter->SetColumn(&column);
    return parameter != nullptr;
}

// With `named`, each value follows its column and "=".
bool bAppendValues(CNatDataFile& file, const Columns& columns, bool named, WriteOptions options,
                   CNatSqlText& sql, CNatErrorInfo* error) {
    // The columns are visited in order and the walk stops at the first that fails, leaving `sql`
    // half written. For A and B with `named`, the text is "A = " and a parameter, then ", B = "
    // and a parameter.
    return std::ranges::all_of(columns, [&](CNatColumnValue* column) {
        if (column != columns.front()) sql.AppendSqlText(u", ");
        if (named) sql.AppendSqlText(column->pszGetQuotedSqlName() + u" = ");
        return bBindColumnValue(file, *column, options, sql, error);
    });
}

// The row is named by the values that it was read with, or by its bookmark.
bool bBuildRowWhere(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error) {
    const CNatRecordContext& record = statement.Record();
    const CNatPositionKey* key = record.OriginalSnapshot().pGetKey();
    // Without original values or a key, nothing tells which row is meant, so the statement is
    // refused before a WHERE is begun.
    if (!record.bHasOriginalValues() || !key) return bRefuse(statement, Err::NoCurrentRecord, Site{3}, error);

    sql.AppendSqlText(u" WHERE ");
    // The kind is what makes the cast to `CNatBookmarkKey` valid. A bookmark names the row alone,
    // so no column is compared.
    if (key->nGetKind() == PositionKeyKind::Bookmark) {
        sql.AppendSqlText(u" ROWID=");
        sql.AddParameterAtEnd(static_cast<const CNatBookmarkKey*>(key)->Bookmark());
        return true;
    }

    // The condition is built from the original values in a dialect of its own, so that it can be
    // found empty before it is joined to a text that already holds the table and WHERE.
    CNatFilter row;
    bool identifies = false;
    const Ref<CNatSqlText> condition = statement.piNewTextBuilder();
    if (!bInitRowFilter(record, record.OriginalSnapshot(), Compare::RecordOnly, row, identifies, error) ||
        !bAppendFilterSql(*condition, &row, nullptr, statement.nGetEmptyValues(), error)) {
        return false;
    }
    // Without a condition the statement would reach every row.
    if (condition->bIsEmpty()) return bRefuse(statement, Err::NoCurrentRecord, Site{3}, error);
    sql.AppendDialect(*condition);
    return true;
}

bool bBuildInsert(const CNatStatement& statement, WriteOptions options, CNatSqlText& sql,
                  CNatErrorInfo* error) {
    const Columns columns = WrittenColumns(statement.Record(), StatementKind::Insert, options);
    if (!bBuildDmlHead(statement, StatementKind::Insert, sql, error)) return false;
    // An INSERT without columns is still a statement to run, unlike an UPDATE without columns,
    // which is emptied.
    if (columns.empty()) {
        sql.AppendSqlText(u" VALUES ( DEFAULT )");
        return true;
    }

    CTextList names;
    for (const CNatColumnValue* column : columns) names.AppendItem(column->pszGetQuotedSqlName());
    sql.AppendSqlText(Concat(u" (", names.text(), u") VALUES ( "));
    if (!bAppendValues(statement.File(), columns, false, options, sql, error)) return false;
    sql.AppendSqlText(u" )");
    return true;
}

bool bBuildUpdate(const CNatStatement& statement, WriteOptions options, CNatSqlText& sql,
                  CNatErrorInfo* error) {
    const Columns columns = WrittenColumns(statement.Record(), StatementKind::Update, options);
    if (!bBuildDmlHead(statement, StatementKind::Update, sql, error)) return false;
    // The head comes first so that a file that cannot be written is refused even when nothing was
    // changed. It has then left its verb and table in `sql`, and `Reset` takes them out again,
    // since a bare head is no statement.
    if (columns.empty()) {
        sql.Reset();
        return true;
    }
    sql.AppendSqlText(u" SET ");
    // The SET part uses the current values and the WHERE the original ones. If a key was read as 5
    // and changed to 7, the text sets 7 on the row that still has 5. The parameters are added in
    // the order in which they stand in the text.
    return bAppendValues(statement.File(), columns, true, options, sql, error) &&
           bBuildRowWhere(statement, sql, error);
}

// `bBuildRowWhere` either adds a condition or fails, so this does not succeed with a DELETE that
// has none.
bool bBuildDelete(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error) {
    return bBuildDmlHead(statement, StatementKind::Delete, sql, error) &&
           bBuildRowWhere(statement, sql, error);
}

// Has no WHERE on purpose, and so reaches the whole table. A file based on a query is refused
// before the head is written.
bool bBuildDeleteAllRows(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error) {
    if (statement.File().bIsQueryBased()) return bRefuse(statement, Err::NotSupported, Site{4}, error);
    return bBuildDmlHead(statement, StatementKind::Delete, sql, error);
}

}  // namespace

bool bBuildStatementOfKind(const CNatStatement& statement, StatementKind kind, WriteOptions options,
                           CNatSqlText& sql, CNatErrorInfo* error) {
    // `DeleteAll` leaves `sql` with the kind `Delete`, as its head is that of a DELETE. A kind
    // without a case here, SELECT among them, is reported as nothing to execute.
    switch (kind) {
        case StatementKind::Update: return bBuildUpdate(statement, options, sql, error);
        case StatementKind::Insert: return bBuildInsert(statement, options, sql, error);
        case StatementKind::Delete: return bBuildDelete(statement, sql, error);
        case StatementKind::DeleteAll: return bBuildDeleteAllRows(statement, sql, error);
        case StatementKind::CreateTable: return bBuildCreateTable(statement, sql, error);
        case StatementKind::DropTable: return bBuildDropTable(statement, sql, error);
        default: return bRefuse(statement, Err::NothingToExecute, Site{5}, error);
    }
}

}  // namespace zdoldb
