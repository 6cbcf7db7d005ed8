// A statement of a data file: it runs one text at a time and holds the provider's result.
#pragma once

#include <cstdint>

#include "core/error_info.h"
#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/record/record_context.h"
#include "engine/statement/requests.h"
#include "engine/statement/statement_text.h"
#include "sql/sql_result.h"
#include "sql/sql_text.h"

namespace zdoldb {

class CNatDataFile;

// How a read ends.
enum class ReadOutcome { Reached, RanOff, Failed };

constexpr ReadOutcome nReachedIf(bool success) {
    return success ? ReadOutcome::Reached : ReadOutcome::Failed;
}

// Runs one text at a time and reads its rows into the file's record. The provider's subclass executes
// and fetches. The file's own writes and counts run on statements of this kind; a browse, which keeps a
// place among the rows, is a `CNatBrowse`. It is not used once its file is gone.
class CNatStatement : public CNatRefCounted, public IRowSource {
public:
    CNatDataFile& File() const { return m_file; }
    CNatConnection& Connection() const;
    CNatRecordContext& Record() const;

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

    // Gives up the result, and with `Close` the text too.
    virtual void Reset();
    void Close();

    void SetLockMode(LockMode lock) { m_lock = lock; }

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

    virtual bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error);

    // Reports that the row is no longer there. Answers false.
    bool bReportLostRow(Unit unit, Site site, CNatErrorInfo* error) const;

    // Whether the database stores an empty value as NULL.
    virtual EmptyValues nGetEmptyValues() const { return EmptyValues::AreValues; }

    // An error about this statement.
    Failure Describe(Failure failure, Unit unit, Site site) const;

protected:
    explicit CNatStatement(CNatDataFile& file) : m_file(file) {}

    LockMode nGetLockMode() const { return m_lock; }

    // Fetches and reads the row into the current values, which a row that fails to read leaves as they
    // were. A browse also keeps track of its window.
    virtual ReadOutcome nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error);

    // The provider stands on a row that the record cannot hold, and `error` says why. The record may
    // hold anything until `nFetchIntoRecord` puts back what it held.
    virtual void PassUnreadableRow(CNatErrorInfo*) {}

    // ---- What a provider supplies ----

    // Sends the text, which is not empty. Only `ReadOption::AnyCursor` matters in `options`.
    virtual bool bPrepareAndExecute(CNatSqlText& text, ReadOptions options, int64_t& affectedRows,
                                    CNatErrorInfo* error) = 0;

    // The result of the last text when it gave rows, else null.
    virtual CNatSqlResult* pGetOpenResult() const = 0;

    // Moves over the provider's rows, without reading them. Before the first move, next is first.
    virtual ReadOutcome nFetch(Direction direction, int64_t count, CNatErrorInfo* error) = 0;

private:
    bool bCountByReading(int64_t& count, CNatErrorInfo* error);
    bool bFetchCount(int64_t& count, CNatErrorInfo* error);
    ReadOutcome nFindRecordAmong(const CNatFilter* keyFilter, bool identifies, CNatErrorInfo* error);

    CNatDataFile& m_file;
    CNatString m_name;
    Ref<CNatSqlText> m_text;
    LockMode m_lock = LockMode::None;
    int64_t m_affectedRows = 0;
};

}  // namespace zdoldb
