// The tables that the model is tried on, and the ways of reaching them.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "tests/e2e/fixture.h"
#include "tests/e2e/model/model.h"

namespace zdoldb::test {

// Each draws from few values, so that many rows tie. A rating is its place in an ENUM's list, and a moment
// its twenty digits down to the microsecond, of which the record shows the millisecond.
enum class Kind { Identifier, Code, Small, Word, Date, Memo, Rating, Moment };

struct ModelColumn {
    std::string name;
    std::string definition;
    Kind kind;
    bool nullable = false;
    bool unique = false;
};

struct Shape {
    std::vector<ModelColumn> columns;
    std::vector<std::string> indexes;       // what follows CREATE
    std::vector<std::vector<size_t>> keys;  // the columns of each item that is browsed
    std::vector<size_t> tieBreakers;
    std::vector<std::vector<size_t>> uniqueKeys = {};  // of more than one column
    std::vector<size_t> memoTieBreakers = {};          // after the others
    std::vector<size_t> descending = {};               // the columns that their indexes sort descending
    std::vector<size_t> onlyWalked = {};               // the columns of keys that whole walks alone follow

    // One that every row has a value of, and so no two rows tie on.
    bool HasUniqueKey() const;

    // Each unique key as its columns, of one column or more.
    std::vector<std::vector<size_t>> UniqueKeys() const;
};

extern const Shape kKeyed;
extern const Shape kKeyless;
extern const Shape kKeylessWithMemo;  // where rows may differ only in a memo
extern const Shape kNullableKey;      // whose only unique key may be NULL, where rows tie
extern const Shape kUniquePair;       // whose only unique key has two columns
extern const Shape kNullablePair;     // the same, where a part may be NULL and rows tie
extern const Shape kAddress;          // a key whose middle part may be NULL, and indexes that descend
extern const Shape kListedAndFine;    // keys that MariaDB orders otherwise than the record shows them

// With `ReadOption::KeepBrowse`, client-side indexes order the rows of a query.
enum class Road { Table, Query, RawText };

struct Variant {
    const Shape* shape;
    Road road;
    int64_t cacheSize = kNoCacheSize;
    ReadOptions options = {};
};

class Dice {
public:
    explicit Dice(unsigned seed) : m_engine(seed) {}

    // From 0 up to, but not including, `limit`.
    size_t Below(size_t limit) { return m_engine() % limit; }
    bool OneIn(size_t times) { return Below(times) == 0; }
    auto& Among(auto& list) { return list[Below(std::size(list))]; }

    Cell ValueOf(Kind kind);
    Cell CellOf(const ModelColumn& column) {
        return column.nullable && OneIn(4) ? Cell() : ValueOf(column.kind);
    }

private:
    std::string Letters(size_t count);

    std::mt19937 m_engine;
};

Value ToValue(const Cell& cell, Kind kind);
std::string ToSql(const Cell& cell, Kind kind);

// From the text that the library or plain ODBC gives.
Cell ToCell(std::string text, Kind kind);

// The cell as the record holds it.
Cell Shown(const Cell& cell, Kind kind);

// A moment that only a write around the library gives, within the millisecond of `cell`.
Cell WithMicroseconds(const Cell& cell, Dice& dice);

std::string Show(const Cells& cells);

}  // namespace zdoldb::test
