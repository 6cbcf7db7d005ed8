// What a table and its browses should hold, worked out on a sorted vector.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zdoldb/table_options.h"

namespace zdoldb::test {

// NULL sorts first, as it does on both databases, and so last where a column descends. A date is its eight
// digits.
using Cell = std::variant<std::monostate, int64_t, std::string>;
using Cells = std::vector<Cell>;

struct ModelRow {
    Cells cells;
    int serial = 0;  // tells identical rows apart, and survives a change

    Cells At(const std::vector<size_t>& columns) const;
};

struct ModelBound {
    Cells key;
    bool inclusive = true;
};

struct ModelFilter {
    std::optional<ModelBound> lower, upper;
    bool on = false;
};

// A `prefix` has fewer cells than the key, or the start of its text.
struct ModelSearch {
    Cells key;
    bool prefix = false;
};

// A browse stands on the values that it read last, whatever has become of their row.
struct ModelBrowse {
    std::vector<size_t> key;                  // the columns of its item
    std::vector<size_t> order;                // those, then the columns that break ties
    std::vector<std::vector<size_t>> unique;  // the columns of each key that no two rows share values of
    std::vector<bool> descending;             // of each column of `order`

    std::optional<ModelRow> place = {};  // none where the library promises nothing
    std::optional<ModelSearch> search = {};
    ModelFilter filter = {};

    // The values of rows that the walk has met, and that a write moved elsewhere among the rows of the
    // same key: a move passes over a row with such values, and forgets them. Identical rows cannot be told
    // apart, so it is the first that it meets. A read from an end forgets them all.
    std::vector<Cells> written = {};

    // The rows that its filter lets through, in its order.
    std::vector<ModelRow> View(const std::vector<ModelRow>& rows) const;

    // The row that a read or the search reaches, if any. A move that reaches one forgets the written
    // rows that it passed.
    std::optional<ModelRow> Reach(const std::vector<ModelRow>& rows, Direction direction, int64_t count);
    std::optional<ModelRow> Seek(const std::vector<ModelRow>& rows, Direction end) const;

    bool Answers(const ModelRow& row) const { return !search || Compare(row) == 0; }
    bool KeyBefore(const Cells& a, const Cells& b) const { return InOrder(a, b) < 0; }
    bool Ties(const ModelRow& row) const { return place && SortKey(*place) == SortKey(row); }

private:
    // Beyond the item, a unique key whose columns are all sorted by and all have a value leaves no tie to
    // break.
    Cells SortKey(const ModelRow& row) const;
    // In the order of the browse, the first columns of the order against as many values.
    std::strong_ordering InOrder(const Cells& a, const Cells& b) const;
    bool Passes(const ModelRow& row) const;
    bool Before(const ModelRow& a, const ModelRow& b) const;
    std::strong_ordering Compare(const ModelRow& row) const;
};

}  // namespace zdoldb::test
