// The INSERT, UPDATE and DELETE of one row of a result.
//
// Each touches exactly one row, or fails having changed nothing. Once the database has the write,
// nothing fails any more: a row that cannot be read back is kept as it was sent, unconfirmed.
#pragma once

#include "ado_on_odbc/session/result.h"

namespace zdoldb::odbc {

class RowWriter {
public:
    // The new values, by field. Only fields that are columns of the table have one.
    using Changes = std::span<const std::optional<Cell>>;

    // The result must have a source, and must outlive the writer.
    explicit RowWriter(Result& result) : m_result(result), m_source(*result.layout().source) {}

    // The new row is the result's last.
    void Insert(Driver& driver, Changes changes);
    void Update(Driver& driver, size_t index, Changes changes);
    void Delete(Driver& driver, size_t index);

private:
    enum class Write { Insert, Update };

    void LoadRow(size_t index);
    void TakeChanges(const Driver& driver, Changes changes);
    void TakeSequenceValues(Driver& driver);
    static Cell NumberOf(Driver& driver, const std::string& query);
    void ApplyChanges();
    bool bIsStoredAsSent(Write write) const;
    const Cell& CellOf(size_t column) const { return m_row[*m_source.nCellOf(column)]; }

    std::string InsertText(const Driver& driver) const;
    void WriteInsert(const Driver& driver);
    void WriteReturning();
    void WriteKeyCondition();
    void WriteWitnessCondition(const Driver& driver, bool isChanged);
    void WriteOneRowCondition(const Driver& driver);
    void WriteSentCondition(const Driver& driver);
    StatementLease Run(Driver& driver);
    [[noreturn]] static void FailUnwritten();
    void RunOnOneRow(Driver& driver);
    bool bIsStoredUncounted(Driver& driver);
    bool bTakeKeyMadeAnew(Driver& driver);
    bool bIsFound(Driver& driver, bool hasSentValues);

    bool bWriteConditionOfWrittenRow(const Driver& driver, Write write);
    bool bTakeOnlyRow(Statement& statement, size_t index);
    bool bReadBack(Driver& driver, size_t index, Write write);
    void Confirm(size_t index, const auto& read) noexcept;

    Result& m_result;
    const RowSource& m_source;

    std::vector<Cell> m_row;
    std::vector<Cell> m_rowBefore;               // while a read-back may replace it
    std::vector<std::optional<Cell>> m_changes;  // by column of the table
    std::vector<size_t> m_sentColumns;
    const TableFacts::Sequence* m_takenKey =
        nullptr;  // the key's, when its value was taken before the INSERT
    std::string m_sql;
    std::vector<Cell> m_parameters;

    struct {
        std::vector<size_t> columns;
        std::string text;
    } m_insert;  // the last one
};

}  // namespace zdoldb::odbc
