// A statement of a data file: it runs one text at a time and holds the provider's result.
#pragma once

#include <cstdint>
#include <memory>

#include "core/error_info.h"
#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/provider.h"
#include "engine/record/record_context.h"
#include "engine/statement/requests.h"
#include "engine/statement/statement_text.h"
#include "sql/sql_result.h"
#include "sql/sql_text.h"

namespace zdoldb {

class CNatDataFile;

// Runs one text at a time and reads its rows into the file's record. Its provider's result executes and
// fetches. The file's own writes and counts run on statements of this kind; a browse, which keeps a
// place among the rows, is a `CNatBrowse`. It is not used once its file is gone.
class CNatStatement : public CNatRefCounted {
public:
    CNatDataFile& File() const { return m_file; }
    CNatConnection& Connection() const;
    CNatRecordContext& Record() const;

    // The provider's part, which runs the texts and holds their result.
    IProviderResult& Result() const { return *m_result; }

    // The name under which the file keeps it.
    const CNatString& pszGetName() const { return m_name; }
    void SetName(TextView name) { m_name = name; }

    // ---- Running a text ----

    Ref<CNatSqlText> piNewTextBuilder() const;

    // Closes the statement and gives it a text, which is then translated or run. An empty text runs as
    // nothing.
    bool bPrepareStatementText(CNatSqlText& text, CNatErrorInfo* error);
    bool bRunText(CNatSqlText& text, ReadOptions options, CNatErrorInfo* error);

    // Runs the text again, with the values that its named parameters have now.
    bool bExecuteStatement(ReadOptions options, CNatErrorInfo* error);

    // The rows that the last INSERT, UPDATE or DELETE text changed.
    int64_t nGetAffectedRows() const { return m_affectedRows; }

    // Adds an item for each column of the open result, if there is one.
    bool bDescribeResult(CNatTableDesc& description, CNatErrorInfo* error);

    // Gives up the result, and with `Close` the text too. A browse gives up its own state first.
    virtual void Reset();
    void Close();

    void SetLockMode(LockMode lock) { m_lock = lock; }
    LockMode nGetLockMode() const { return m_lock; }

    // ---- Rows outside a browse ----

    // Runs a SELECT without an order.
    bool bSelectRows(RowSelection rows, ReadOptions options, CNatErrorInfo* error);

    // Reads the provider's next row into the current values.
    ReadOutcome nReadNextRow(CNatErrorInfo* error) { return nFetchIntoRecord(Direction::Next, 1, error); }

    // Selects the row of the record's original values, stands on it and reads it into the current
    // values. Those are spoilt when it is not found.
    ReadOutcome nRereadCurrentRow(CNatErrorInfo* error);

    // Counts them; the record is left alone.
    bool bCountRows(RowSelection rows, int64_t& count, CNatErrorInfo* error);

    bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error) {
        return m_result->bSaveItemValueToFile(column, path, error);
    }

    // Reports that the row is no longer there. Answers false.
    bool bReportLostRow(Unit unit, Site site, CNatErrorInfo* error) const;

    // Whether the database stores an empty value as NULL.
    EmptyValues nGetEmptyValues() const { return m_result->nGetEmptyValues(); }

    // An error about this statement.
    Failure Describe(Failure failure, Unit unit, Site site) const;

protected:
    explicit CNatStatement(CNatDataFile& file) : m_file(file) {}

    // Once, by the browse that is made, before anything else asks for it.
    void TakeResult(std::unique_ptr<IProviderResult> result) { m_result = std::move(result); }

    // Fetches and reads the row into the current values, which a row that fails to read leaves as they
    // were. A browse also keeps track of its window.
    virtual ReadOutcome nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error);

    // The provider stands on a row that the record cannot hold, and `error` says why. The record may
    // hold anything until `nFetchIntoRecord` puts back what it held.
    virtual void PassUnreadableRow(CNatErrorInfo*) {}

private:
    bool bCountByReading(int64_t& count, CNatErrorInfo* error);
    bool bFetchCount(int64_t& count, CNatErrorInfo* error);
    ReadOutcome nFindRecordAmong(const CNatFilter* keyFilter, bool identifies, CNatErrorInfo* error);

    CNatDataFile& m_file;
    std::unique_ptr<IProviderResult> m_result;
    CNatString m_name;
    Ref<CNatSqlText> m_text;
    LockMode m_lock = LockMode::None;
    int64_t m_affectedRows = 0;
};

}  // namespace zdoldb
