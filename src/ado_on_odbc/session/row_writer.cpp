#include "ado_on_odbc/session/row_writer.h"

#include <new>

namespace zdoldb::odbc {

void RowWriter::LoadRow(size_t index) {
    if (m_result.rows().state(index) == RowState::Unconfirmed) {
        Fail(DB_E_CONCURRENCYVIOLATION,
             "The row was not read back after its last write, so it cannot be identified.");
    }
    m_row.resize(m_result.layout().cellCount);
    m_result.rows().Unpack(index, m_row);
}

void RowWriter::TakeChanges(const Driver& driver, Changes changes) {
    m_changes.assign(m_source.table->columns.size(), std::nullopt);
    for (size_t field = 0; field < changes.size(); ++field) {
        if (!changes[field]) continue;
        driver.CheckStorable(*changes[field]);
        m_changes[*m_source.columnOfCell[field]] = changes[field];
    }
    m_sentColumns.clear();
    for (size_t column = 0; column < m_changes.size(); ++column) {
        if (m_changes[column]) m_sentColumns.push_back(column);
    }
}

// A rule of the database may store the row in another table, uncounted, and then only a key that was
// sent can find it. A value that this session was given by the sequence is no other row's.
void RowWriter::TakeSequenceValues(Driver& driver) {
    m_takenKey = nullptr;
    for (const TableFacts::Sequence& sequence : m_source.table->sequences) {
        if (m_changes[sequence.column]) continue;
        m_changes[sequence.column] = NumberOf(driver, sequence.nextValue);
        m_sentColumns.insert(std::ranges::upper_bound(m_sentColumns, sequence.column), sequence.column);
        const std::vector<size_t>& key = m_source.table->key;
        if (key.size() == 1 && key.front() == sequence.column) m_takenKey = &sequence;
    }
}

Cell RowWriter::NumberOf(Driver& driver, const std::string& query) {
    const StatementLease statement = driver.link().Prepare(query);
    statement->Execute({});
    statement->SetReadings({Reading{.kind = CellKind::Integer, .room = 0, .exactColumn = std::nullopt}});
    const std::span<const Cell> cells = statement->Fetch();
    if (cells.empty() || cells.front().bIsNull()) Fail(E_FAIL, "A sequence gave no value.");
    return cells.front();
}

void RowWriter::ApplyChanges() {
    for (size_t cell = 0; cell < m_row.size(); ++cell) {
        const std::optional<size_t> column = m_source.columnOfCell[cell];
        if (column && m_changes[*column]) m_row[cell] = *m_changes[*column];
    }
}

// When it is, the write needs no second round trip.
bool RowWriter::bIsStoredAsSent(Write write) const {
    return !m_source.table->hasTriggers &&
           std::ranges::all_of(m_source.columnOfCell, [&](std::optional<size_t> index) {
               if (!index) return false;
               const ColumnFacts& column = m_source.table->columns[*index];
               const std::optional<Cell>& sent = m_changes[*index];
               if (sent) return sent->bIsNull() ? column.isNullable : column.storesAsSent;
               if (column.isComputed) return false;
               return write == Write::Insert ? column.isNullable && !column.hasDefault
                                             : !column.changesOnUpdate;
           });
}

std::string RowWriter::InsertText(const Driver& driver) const {
    std::string columns;
    std::string markers;
    for (const size_t column : m_sentColumns) {
        AppendItem(columns, m_source.quotedColumns[column]);
        AppendItem(markers, "?");
    }
    const std::string start = "INSERT INTO " + m_source.quotedTable + " ";
    return start + (columns.empty() ? std::string(driver.facts().rowOfDefaults)
                                    : "(" + columns + ") VALUES (" + markers + ")");
}

// One row after another mostly sends the same columns.
void RowWriter::WriteInsert(const Driver& driver) {
    if (m_insert.text.empty() || m_insert.columns != m_sentColumns)
        m_insert = {m_sentColumns, InsertText(driver)};
    m_sql = m_insert.text;
    m_parameters.clear();
    for (const size_t column : m_sentColumns) m_parameters.push_back(*m_changes[column]);
}

void RowWriter::WriteReturning() {
    const char* separator = " RETURNING ";
    for (const std::optional<size_t> column : m_source.columnOfCell) {
        m_sql.append(std::exchange(separator, ", "))
            .append(column ? m_source.quotedColumns[*column] : "NULL");
    }
}

// Each of these conditions follows a WHERE that starts with a term of its own.
void RowWriter::WriteKeyCondition() {
    for (const size_t column : m_source.table->key) {
        m_sql.append(" AND ").append(m_source.quotedColumns[column]).append(" = ?");
        m_parameters.push_back(CellOf(column));
    }
}

// Of a row that `isChanged`, the columns that the database changes by itself are not known.
void RowWriter::WriteWitnessCondition(const Driver& driver, bool isChanged) {
    for (const size_t column : m_source.table->witnesses) {
        if (isChanged && m_source.table->columns[column].changesOnUpdate && !m_changes[column]) continue;
        const std::string& name = m_source.quotedColumns[column];
        const Cell& cell = CellOf(column);
        m_sql +=
            " AND " + (cell.bIsNull() ? name + " IS NULL" : driver.ExactOperand(name, cell.kind) + " = ?");
        if (!cell.bIsNull()) m_parameters.push_back(cell);
    }
}

// The values of a new row besides its key. A real number may be stored rounded, and is left out.
void RowWriter::WriteSentCondition(const Driver& driver) {
    const std::vector<size_t>& key = m_source.table->key;
    for (const size_t column : m_sentColumns) {
        const Cell& cell = *m_changes[column];
        if (cell.kind == CellKind::Real || std::ranges::count(key, column) > 0) continue;
        const std::string& name = m_source.quotedColumns[column];
        m_sql +=
            " AND " + (cell.bIsNull() ? name + " IS NULL" : driver.ExactOperand(name, cell.kind) + " = ?");
        if (!cell.bIsNull()) m_parameters.push_back(cell);
    }
}

// Of identical rows any one will do. A database that cannot be limited to one is made to count them.
void RowWriter::WriteOneRowCondition(const Driver& driver) {
    const auto writeCondition = [&] {
        m_sql += " WHERE 1=1";
        WriteKeyCondition();
        WriteWitnessCondition(driver, false);
    };
    writeCondition();
    if (driver.facts().limitsWrites) {
        m_sql += " LIMIT 1";
        return;
    }
    m_sql.append(" AND 1 = (SELECT COUNT(*) FROM ").append(m_source.quotedTable);
    writeCondition();
    m_sql += ')';
}

StatementLease RowWriter::Run(Driver& driver) {
    StatementLease statement = driver.link().Prepare(m_sql);
    statement->Execute(m_parameters);
    return statement;
}

void RowWriter::FailUnwritten() {
    Fail(DB_E_CONCURRENCYVIOLATION,
         "No row was written: it is gone, has changed, or cannot be told from another.");
}

void RowWriter::RunOnOneRow(Driver& driver) {
    if (Run(driver)->nAffectedRows() == 0) FailUnwritten();
}

// A rule of the database may store a new row in another table, which the table shows as well, and then
// no row is counted. Only a key that was sent tells such a row from one that a trigger threw away.
bool RowWriter::bIsStoredUncounted(Driver& driver) {
    const std::vector<size_t>& key = m_source.table->key;
    if (key.empty() || std::ranges::any_of(key, [&](size_t column) { return CellOf(column).bIsNull(); }))
        return false;
    return bIsFound(driver, false) || (bTakeKeyMadeAnew(driver) && bIsFound(driver, true));
}

// A rule that gives the row its key from the sequence anew leaves it as the value that this session took
// last. Another row that the INSERT made may have taken it, so the row must hold every value that was sent.
bool RowWriter::bTakeKeyMadeAnew(Driver& driver) {
    if (!m_takenKey) return false;
    const Cell last = NumberOf(driver, m_takenKey->lastValue);
    if (last == *m_changes[m_takenKey->column]) return false;
    m_changes[m_takenKey->column] = last;
    ApplyChanges();
    return true;
}

bool RowWriter::bIsFound(Driver& driver, bool hasSentValues) {
    m_sql.assign("SELECT 1 FROM ").append(m_source.quotedTable).append(" WHERE 1=1");
    m_parameters.clear();
    WriteKeyCondition();
    if (hasSentValues) WriteSentCondition(driver);
    const StatementLease statement = Run(driver);
    statement->SetReadings(std::vector<Reading>(statement->nColumnCount()));
    return !statement->Fetch().empty();
}

// Answers false when what is known of the row could lead to another.
bool RowWriter::bWriteConditionOfWrittenRow(const Driver& driver, Write write) {
    const TableFacts& table = *m_source.table;
    if (table.key.empty()) {
        WriteWitnessCondition(driver, true);
        return write == Write::Update || std::ranges::all_of(table.witnesses, [&](size_t column) {
                   const ColumnFacts& facts = table.columns[column];
                   return m_changes[column] || !(facts.hasDefault || facts.isIdentity);
               });
    }
    if (std::ranges::none_of(table.key, [&](size_t column) { return CellOf(column).bIsNull(); })) {
        WriteKeyCondition();
        return true;
    }
    m_sql += " AND " + table.lastInsertedRow;
    return write == Write::Insert && !table.lastInsertedRow.empty();
}

// Several rows are as good as one when they are identical. Of rows that differ none is taken, and the
// row keeps the cells that it had.
bool RowWriter::bTakeOnlyRow(Statement& statement, size_t index) {
    const Layout& layout = m_result.layout();
    if (statement.nColumnCount() != layout.readings.size()) return false;
    statement.SetReadings(layout.readings);
    std::span<const Cell> cells = statement.Fetch();
    if (cells.empty()) return false;

    RowStore& rows = m_result.rows();
    m_rowBefore.assign(m_row.begin(), m_row.end());
    rows.Replace(index, rows.Pack(cells.first(layout.cellCount)));
    rows.Unpack(index, m_row);
    while (!(cells = statement.Fetch()).empty()) {
        if (std::ranges::equal(cells.first(layout.cellCount), m_row)) continue;
        m_row.swap(m_rowBefore);
        rows.Replace(index, rows.Pack(m_row));
        return false;
    }
    return true;
}

bool RowWriter::bReadBack(Driver& driver, size_t index, Write write) {
    m_sql.assign(m_source.selectText).append(" WHERE 1=1");
    m_parameters.clear();
    for (const OwnedCell& value : m_result.selectValues()) m_parameters.push_back(value.get());
    return bWriteConditionOfWrittenRow(driver, write) && bTakeOnlyRow(*Run(driver), index);
}

void RowWriter::Confirm(size_t index, const auto& read) noexcept {
    try {
        if (read()) return;
    } catch (const ProviderError&) {
    } catch (const std::bad_alloc&) {
    }
    m_result.rows().SetState(index, RowState::Unconfirmed);
}

void RowWriter::Insert(Driver& driver, Changes changes) {
    m_result.FetchAll();
    TakeChanges(driver, changes);
    TakeSequenceValues(driver);
    m_row.assign(m_result.layout().cellCount, Cell{});
    ApplyChanges();

    RowStore& rows = m_result.rows();
    const size_t index = rows.size();
    const RowStore::Packed sent = rows.Pack(m_row);
    const bool isKnown = bIsStoredAsSent(Write::Insert);
    WriteInsert(driver);
    if (isKnown || !driver.facts().hasReturning) {
        const bool isCounted = Run(driver)->nAffectedRows() != 0;
        if (!isCounted && !bIsStoredUncounted(driver)) FailUnwritten();
        // The database may have made the key anew.
        rows.Append(m_takenKey && !isCounted ? rows.Pack(m_row) : sent);
        Confirm(index, [&] { return (isKnown && isCounted) || bReadBack(driver, index, Write::Insert); });
        return;
    }

    WriteReturning();
    const StatementLease statement = Run(driver);
    rows.Append(sent);

    // The columns that come back identify the row as well as those of an updated one do.
    const bool hasExpressions = std::ranges::count(m_source.columnOfCell, std::optional<size_t>()) > 0;
    Confirm(index, [&] {
        return bTakeOnlyRow(*statement, index) &&
               (!hasExpressions || bReadBack(driver, index, Write::Update));
    });
}

void RowWriter::Update(Driver& driver, size_t index, Changes changes) {
    LoadRow(index);
    TakeChanges(driver, changes);

    m_parameters.clear();
    m_sql.assign("UPDATE ").append(m_source.quotedTable);
    for (const size_t column : m_sentColumns) {
        m_sql.append(m_parameters.empty() ? " SET " : ", ")
            .append(m_source.quotedColumns[column])
            .append(" = ?");
        m_parameters.push_back(*m_changes[column]);
    }
    WriteOneRowCondition(driver);

    ApplyChanges();
    const RowStore::Packed sent = m_result.rows().Pack(m_row);
    RunOnOneRow(driver);
    m_result.rows().Replace(index, sent);
    Confirm(index, [&] { return bIsStoredAsSent(Write::Update) || bReadBack(driver, index, Write::Update); });
}

void RowWriter::Delete(Driver& driver, size_t index) {
    LoadRow(index);
    m_parameters.clear();
    m_sql.assign("DELETE FROM ").append(m_source.quotedTable);
    WriteOneRowCondition(driver);
    RunOnOneRow(driver);
    m_result.rows().SetState(index, RowState::Deleted);
}

}  // namespace zdoldb::odbc
