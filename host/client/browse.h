// A walk over a table in the order of one item.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "host/client/value.h"
#include "zdoldb/query.h"
#include "zdoldb/table_options.h"

namespace zdoldb::host {

class Table;

// The number of a saved position, and whether it outlasts a restore.
enum class Position : uint32_t {};
enum class Keep { No, Yes };

enum class Match { Exact, Prefix };

// One end of a filter. NULL leaves that end open.
struct Bound {
    Value value = nullptr;
    bool inclusive = true;
};

// The library keeps the position, so two objects for the same item are the same browse.
//
//     Browse byName = customers.By(u"name");
//     for (bool more = byName.First(); more; more = byName.Next()) std::cout << customers[u"name"];
class Browse {
public:
    Browse(Table& table, TextView item, ReadOptions options)
        : m_table(&table), m_item(item), m_options(options) {}

    const CNatString& item() const { return m_item; }

    // ---- Each answers whether it reached a record ----

    bool First() { return Read(Direction::First); }
    bool Last() { return Read(Direction::Last); }
    bool Next() { return Read(Direction::Next); }
    bool Previous() { return Read(Direction::Previous); }
    bool Read(Direction direction);

    // `count` records on or back, or to that ordinal from an end.
    bool Move(Direction direction, int64_t count);
    bool GoToPerMille(int32_t perMille);

    // ---- Searching. Each answers `Found`; a miss lands on the nearest record beyond the value. ----

    bool Find(const Value& value, Match match = Match::Exact) {
        return Search(value, match, Direction::First);
    }
    bool FindLast(const Value& value, Match match = Match::Exact) {
        return Search(value, match, Direction::Last);
    }
    void EndSearch();

    // Whether the last read reached a record, and whether that record answers the search.
    bool InRange();
    bool Found();

    int32_t PerMille();

    // ---- Filtering ----

    void Filter(const Bound& lower, const Bound& upper, IQueryAnalysis* condition = nullptr);
    void FilterOff();
    void FilterOn();

    // ---- Positions ----

    Position Save();
    void Restore(Position position, Keep keep = Keep::No, RestoreOptions options = {});

    // Goes on from the record that the table is on, however it came there.
    void AlignWithRecord();

private:
    bool Search(const Value& value, Match match, Direction end);

    Table* m_table;
    CNatString m_item;
    ReadOptions m_options;
};

}  // namespace zdoldb::host
