/*
 * Fills a random table and a vector with the same rows, opens a walker for each key it can browse
 * by, and draws operations that act on both sides. A walker pairs a browse of the library with its
 * model, while all walkers share the rows, the current row and the dice. One generator makes every
 * choice, so adding or moving a draw changes all that follows for a given seed. At the end the
 * transaction and the table are closed before the stored rows are compared.
 */
#include "tests/e2e/model/scenario.h"

#include <algorithm>
#include <stdexcept>

namespace zdoldb::test {
namespace {

// Empty when the description has none, as that of a query.
CNatString CompositeKeyOf(const ITableDesc& table) {
    // The first composite key gives the name, which OpenTable uses for any key of several columns.
    for (uint32_t i = 0; i < table.nGetKeyCount(); ++i) {
        const auto key = HostRef<IItemDesc>::Adopt(table.piGetKey(i));
        if (key->bIsCompositeKey()) return key->pszGetName();
    }
    return {};
}

}  // namespace

// Database, connection and variant are kept by reference and must outlive the scenario.
Scenario::Scenario(TestDatabase& database, Connection& connection, const Variant& variant, unsigned seed)
    : m_database(database),
      m_connection(connection),
      m_variant(variant),
      m_shape(*variant.shape),
      m_dice(seed) {}

void Scenario::Run(int operations) {
    // An operation that is listed twice is drawn twice as often.
    static constexpr void (Scenario::*kOperations[])(Walker&) = {
        &Scenario::ReadFromEnd, &Scenario::Step,     &Scenario::Step,      &Scenario::Step,
        &Scenario::Step,        &Scenario::Step,     &Scenario::Step,      &Scenario::Search,
        &Scenario::Search,      &Scenario::WalkAll,  &Scenario::SetFilter, &Scenario::SwitchFilter,
        &Scenario::Count,       &Scenario::PerMille, &Scenario::Save,      &Scenario::Restore,
        &Scenario::Align,       &Scenario::Add,      &Scenario::Add,       &Scenario::Modify,
        &Scenario::Modify,      &Scenario::Delete,   &Scenario::Reread,    &Scenario::Transact,
    };

    CreateTable();
    OpenTable();
    // Pointers to walkers are taken only after OpenTable has filled the vector, since adding one
    // could move the others.
    Walker* walker = &m_dice.Among(m_walkers);
    for (int i = 0; i < operations; ++i) {
        if (m_dice.OneIn(6)) walker = &m_dice.Among(m_walkers);
        (this->*(walker->ordersTies ? m_dice.Among(kOperations) : &Scenario::WalkAll))(*walker);
        // A walker that can only be walked whole gets one walk, then the first walker takes over,
        // rather than walking again until the dice switch.
        if (!walker->ordersTies) walker = &m_walkers.front();
    }
    // Commits what is still open, so that its writes are there when the stored rows are compared
    // with the model's.
    if (m_rowsAtBegin) m_connection.Commit();
    m_table.reset();
    CheckStoredRows();
}

void Scenario::CreateTable() {
    std::string columns;
    for (const ModelColumn& column : m_shape.columns)
        columns += (columns.empty() ? "" : ", ") + column.name + " " + column.definition;
    m_database.Run("DROP TABLE IF EXISTS t");
    m_database.Run("CREATE TABLE t (" + columns + ")");
    for (const std::string& index : m_shape.indexes) m_database.Run("CREATE " + index);

    std::string rows;
    // Up to 29 rows, or fewer where some collide. An empty table is drawn on purpose as well.
    for (size_t count = m_dice.OneIn(8) ? 0 : m_dice.Below(30); count > 0; --count) {
        Cells cells = NewCells();
        for (size_t i = 0; i < cells.size(); ++i) {
            // Done before the check for collisions, which has to compare the values that will be
            // stored.
            if (m_shape.columns[i].kind == Kind::Moment) cells[i] = WithMicroseconds(cells[i], m_dice);
        }
        // Serials start at 1, so 0 excludes no row. A row that collides is left out, as it would
        // make the one INSERT fail for all.
        if (Collides(cells, 0)) continue;
        m_rows.push_back({cells, ++m_lastSerial});
        rows += rows.empty() ? "(" : ", (";
        for (size_t i = 0; i < cells.size(); ++i)
            rows += (i ? ", " : "") + ToSql(cells[i], m_shape.columns[i].kind);
        rows += ")";
    }
    if (!rows.empty()) m_database.Run("INSERT INTO t VALUES " + rows);
    Note("rows " + rows);
}

void Scenario::OpenTable() {
    constexpr TextView kQuery = u"SELECT * FROM t";
    const Road road = m_variant.road;
    m_table.emplace(road == Road::Table ? m_connection.Open(u"t")
                    : road == Road::RawText
                        ? m_connection.Select(*host::Query::Raw(kQuery), {.modes = QueryMode::RawText})
                        : m_connection.Select(kQuery));

    // A query that keeps its browse is sorted by a client-side index, which leaves ties in any
    // order.
    const bool indexed = road != Road::Table && m_variant.options.has(ReadOption::KeepBrowse);
    const std::vector<std::vector<size_t>> unique = m_shape.UniqueKeys();
    for (const std::vector<size_t>& key : m_shape.keys) {
        const ModelColumn& first = m_shape.columns[key.front()];
        if (key.size() > 1 && road != Road::Table) continue;
        const CNatString item =
            key.size() > 1 ? CompositeKeyOf(m_table->Description()) : FromUtf8(first.name);

        // The key comes first because the model compares bounds and searches with the start of
        // this order.
        std::vector<size_t> order = key;
        order.insert(order.end(), m_shape.tieBreakers.begin(), m_shape.tieBreakers.end());
        order.insert(order.end(), m_shape.memoTieBreakers.begin(), m_shape.memoTieBreakers.end());
        const bool onlyWalked =
            std::ranges::find(m_shape.onlyWalked, key.front()) != m_shape.onlyWalked.end();
        // On such an index only a unique column without NULL has no ties. A nullable one may
        // repeat NULL, so its browse is walked whole instead of stepped through.
        m_walkers.push_back({m_table->By(item, m_variant.options),
                             {key, order, unique, Directions(key, order)},
                             !onlyWalked && (!indexed || (first.unique && !first.nullable))});
    }
}

// A table's key follows its index, and the ties of a key of one column that descends are broken
// descending too. A query sorts as it is told.
std::vector<bool> Scenario::Directions(const std::vector<size_t>& key,
                                       const std::vector<size_t>& order) const {
    // The result goes by position in `order`. If only column 2 descends, key {2} with order {2, 0}
    // gives {true, true}, and key {2, 1} with order {2, 1, 0} gives {true, false, false}.
    std::vector<bool> descending(order.size());
    if (m_variant.road != Road::Table) return descending;
    const auto descends = [&](size_t column) { return std::ranges::count(m_shape.descending, column) > 0; };
    for (size_t i = 0; i < order.size(); ++i) {
        descending[i] = i < key.size() ? descends(order[i]) : key.size() == 1 && descends(key.front());
    }
    return descending;
}

void Scenario::CheckStoredRows() {
    std::vector<Cells> stored, expected;
    for (const Row& row : m_database.Run("SELECT * FROM t")) {
        Cells& cells = stored.emplace_back();
        for (size_t i = 0; i < row.size(); ++i) cells.push_back(ToCell(row[i], m_shape.columns[i].kind));
    }
    for (const ModelRow& row : m_rows) expected.push_back(row.cells);
    // The SELECT names no order, so any order passes, but identical rows must be there as often as
    // in the model.
    Require(std::ranges::is_permutation(stored, expected), "the table does not hold the model's rows");
}

Cells Scenario::NewCells() {
    Cells cells;
    for (const ModelColumn& column : m_shape.columns) cells.push_back(m_dice.CellOf(column));
    return cells;
}

// Whether a row other than `serial` already has one of these unique values.
bool Scenario::Collides(const Cells& cells, int serial, Keys keys) const {
    const auto shares = [&](const ModelRow& row, const std::vector<size_t>& key) {
        if (keys == Keys::OfOneColumn && key.size() > 1) return false;
        // A NULL in any part never collides: (1, NULL) may be there twice under a unique pair, (1,
        // 2) may not.
        return std::ranges::all_of(key,
                                   [&](size_t i) { return cells[i] != Cell() && cells[i] == row.cells[i]; });
    };
    return std::ranges::any_of(m_rows, [&](const ModelRow& row) {
        return row.serial != serial &&
               std::ranges::any_of(m_shape.UniqueKeys(), [&](auto& key) { return shares(row, key); });
    });
}

Cells Scenario::Record() {
    Cells cells;
    for (const ModelColumn& column : m_shape.columns)
        cells.push_back(ToCell(m_table->Get(FromUtf8(column.name)).ToString(), column.kind));
    return cells;
}

Cells Scenario::Shown(const Cells& cells) const {
    Cells shown;
    // The qualifier reaches the free function, which the member of the same name hides.
    for (size_t i = 0; i < cells.size(); ++i) shown.push_back(test::Shown(cells[i], m_shape.columns[i].kind));
    return shown;
}

// Null once the row is deleted. The pointer leads into `m_rows` and holds only until rows are
// added or removed.
ModelRow* Scenario::Stored(int serial) {
    const auto row = std::ranges::find(m_rows, serial, &ModelRow::serial);
    return row == m_rows.end() ? nullptr : &*row;
}

bool Scenario::HasTwin(const ModelRow& row) const {
    return std::ranges::any_of(
        m_rows, [&](auto& other) { return other.serial != row.serial && other.cells == row.cells; });
}

// The caller builds the message before the check, so it must be valid to build even when the check
// holds.
void Scenario::Require(bool holds, const std::string& what) const {
    if (!holds) throw std::runtime_error(what);
}

}  // namespace zdoldb::test
