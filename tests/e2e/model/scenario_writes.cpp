#include <algorithm>
#include <numeric>

#include "tests/e2e/model/scenario.h"

namespace zdoldb::test {

// Nothing tells the library where a written row stands among identical ones.
WriteOptions Scenario::RandomWriteOptions() {
    return m_shape.HasUniqueKey() && m_dice.OneIn(5) ? WriteOption::MoveBrowse : WriteOptions();
}

// Sets the items that differ from the record, and writes. False when a duplicate key is duly refused.
bool Scenario::Store(const Cells& cells, int serial, void (Table::*write)(const host::Fields&, WriteOptions),
                     WriteOptions options) {
    const Cells before = Record();
    const Cells shown = Shown(cells);
    for (size_t i = 0; i < cells.size(); ++i) {
        const ModelColumn& column = m_shape.columns[i];
        if (shown[i] != before[i]) m_table->Set(FromUtf8(column.name), ToValue(cells[i], column.kind));
    }

    const bool collides = Collides(cells, serial);
    if (collides) {
        const Error error = ErrorOf([&] { (*m_table.*write)({}, options); });

        // Where the library does not know the key, only MariaDB's own number for the refusal tells it which
        // constraint it is.
        const bool knowsKeys = !m_database.isSqlite() || m_variant.road == Road::Table ||
                               (m_variant.road == Road::Query && Collides(cells, serial, Keys::OfOneColumn));
        Require(error.code == (knowsKeys ? ErrorCode::DuplicateKey : ErrorCode::ConstraintViolated),
                "no duplicate key: " + error.fullText);
        m_current = 0;  // The record now holds values that no row has.
    } else {
        (*m_table.*write)({}, options);
    }
    Require(Record() == shown, "the write left " + Show(Record()));
    return !collides;
}

// When a row joins or leaves rows that sort alike, only the browse that is on it knows its place.
void Scenario::ForgetPlacesAmongTwins(const ModelRow& row, const Walker* writer) {
    for (Walker& walker : m_walkers) {
        if (&walker == writer || !walker.model.Ties(row)) continue;
        if (walker.model.place->serial != row.serial || HasTwin(row)) walker.model.place.reset();
    }
    std::erase_if(m_saved, [&](const Saved& saved) {
        const std::vector<size_t>& identity = m_shape.tieBreakers;
        return saved.row.At(identity) == row.At(identity) && (saved.row.serial != row.serial || HasTwin(row));
    });
}

void Scenario::Settle(const ModelRow& row, WriteOptions options) {
    for (Saved& saved : m_saved) {
        if (saved.row.serial == row.serial) saved.row = row;
    }
    ForgetPlacesAmongTwins(row, nullptr);
    for (Walker& walker : m_walkers) {
        if (!options.has(WriteOption::MoveBrowse) || !walker.model.place) continue;
        walker.model.place = row;
        walker.model.written.clear();
    }
    m_current = row.serial;
    if (m_reader && !m_reader->model.Ties(row)) m_reader = nullptr;
}

void Scenario::Add(Walker&) {
    const ModelRow row = {NewCells(), ++m_lastSerial};
    const WriteOptions options = RandomWriteOptions();
    Note("add " + Show(row.cells) + (options.empty() ? "" : ", moving the browses"));
    if (!Store(row.cells, row.serial, &Table::Add, options)) return;

    m_rows.push_back(row);
    m_reader = nullptr;
    Settle(row, options);
}

void Scenario::Modify(Walker& walker) {
    std::vector<size_t> all(m_shape.columns.size());
    std::iota(all.begin(), all.end(), 0);
    Rewrite(walker, all, RandomWriteOptions());
}

std::vector<size_t> Scenario::BesideKey(const Walker& walker) const {
    std::vector<size_t> columns;
    for (size_t column = 0; column < m_shape.columns.size(); ++column) {
        if (std::ranges::find(walker.model.key, column) == walker.model.key.end()) columns.push_back(column);
    }
    return columns;
}

// Gives some of `columns` new values.
void Scenario::Rewrite(Walker&, const std::vector<size_t>& columns, WriteOptions options) {
    if (!Current() || columns.empty()) return;
    ModelRow row = *Current();
    do {
        const size_t column = m_dice.Among(columns);
        const Kind kind = m_shape.columns[column].kind;
        const Cell cell = m_dice.CellOf(m_shape.columns[column]);
        // A value that the record shows as it was is not written, and keeps what the record cannot show.
        const Cell& was = Current()->cells[column];
        row.cells[column] = test::Shown(cell, kind) == test::Shown(was, kind) ? was : cell;
    } while (m_dice.OneIn(2));
    Note("modify " + Show(Current()->cells) + " to " + Show(row.cells) +
         (options.empty() ? "" : ", moving the browses"));
    if (!Store(row.cells, row.serial, &Table::Modify, options)) return;

    ForgetPlacesAmongTwins(*Current(), m_reader);
    FollowWrittenRows(*Current(), &row);
    PassOverLater(*Current(), row);
    *Current() = row;
    Settle(row, options);
}

// A row that a walk passes over is known by its values, which go on with it.
void Scenario::FollowWrittenRows(const ModelRow& before, const ModelRow* after) {
    for (Walker& walker : m_walkers) {
        std::vector<Cells>& written = walker.model.written;
        const auto row = std::ranges::find(written, before.cells);
        if (row == written.end()) continue;
        after ? void(*row = after->cells) : void(written.erase(row));
    }
}

// A browse that stands on the row has met it. When only the columns that break ties change, the row
// moves within its key, where the walk is not to meet it again. A browse that the row has left already
// stands in its gap.
void Scenario::PassOverLater(const ModelRow& before, const ModelRow& after) {
    for (Walker& walker : m_walkers) {
        ModelBrowse& model = walker.model;
        if (!walker.ordersTies || !model.place || model.place->serial != before.serial) continue;
        if (!model.Ties(before) || model.Ties(after) || before.At(model.key) != after.At(model.key)) continue;
        model.written.push_back(after.cells);
    }
}

void Scenario::Delete(Walker&) {
    if (!Current()) return;
    Note("delete " + Show(Current()->cells));
    m_table->Delete();
    ForgetPlacesAmongTwins(*Current(), m_reader);
    FollowWrittenRows(*Current(), nullptr);
    std::erase_if(m_rows, [&](const ModelRow& row) { return row.serial == m_current; });
}

void Scenario::Reread(Walker&) {
    if (!Current()) return;
    Note("reread");
    Require(m_table->Reread() && Record() == Shown(Current()->cells), "read " + Show(Record()));
}

void Scenario::Transact(Walker&) {
    if (!m_rowsAtBegin) {
        Note("begin");
        m_connection.Begin();
        m_rowsAtBegin = m_rows;
    } else if (m_dice.OneIn(2)) {
        Note("commit");
        m_connection.Commit();
        m_rowsAtBegin.reset();
    } else {
        Note("rollback");
        m_connection.Rollback();
        m_rows = *std::exchange(m_rowsAtBegin, std::nullopt);
        m_current = 0;
        m_saved.clear();
        for (Walker& walker : m_walkers) walker.model.written.clear();
        for (const ModelRow& row : m_rows) ForgetPlacesAmongTwins(row, nullptr);
    }
}

}  // namespace zdoldb::test
