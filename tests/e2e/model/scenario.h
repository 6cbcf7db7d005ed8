// A random table and random operations on it, each done to the library and to the model.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/model/shapes.h"

namespace zdoldb::test {

// The first answer that differs throws `std::runtime_error`, as does whatever the library refuses.
class Scenario {
public:
    Scenario(TestDatabase& database, Connection& connection, const Variant& variant, unsigned seed);

    // Runs that many operations, then compares the table as plain ODBC reads it.
    void Run(int operations);

    // The table as it began, and what has been done to it.
    const std::string& log() const { return m_log; }

private:
    struct Walker {
        Browse real;
        ModelBrowse model;
        bool ordersTies = true;  // a client-side index leaves equal keys in any order
    };

    struct Saved {
        host::Position number;
        Walker* walker;
        ModelRow row;
        std::optional<ModelSearch> search;
    };

    // scenario.cpp
    void CreateTable();
    void OpenTable();
    std::vector<bool> Directions(const std::vector<size_t>& key, const std::vector<size_t>& order) const;
    void CheckStoredRows();
    Cells NewCells();
    // A query knows the keys of one column of its table, and the result of a raw text none.
    enum class Keys { All, OfOneColumn };
    bool Collides(const Cells& cells, int serial, Keys keys = Keys::All) const;
    Cells Record();
    Cells Shown(const Cells& cells) const;
    ModelRow* Stored(int serial);
    ModelRow* Current() { return Stored(m_current); }
    bool HasTwin(const ModelRow& row) const;
    void Note(const std::string& line) { m_log += line + "\n"; }
    void Require(bool holds, const std::string& what) const;

    // scenario_reads.cpp
    void ReadFromEnd(Walker& walker);
    void Step(Walker& walker);
    void Search(Walker& walker);
    void WalkAll(Walker& walker);
    void SetFilter(Walker& walker);
    void SwitchFilter(Walker& walker);
    void Count(Walker& walker);
    void PerMille(Walker& walker);
    void Save(Walker& walker);
    void Restore(Walker& walker);
    void Align(Walker& walker);
    void Read(Walker& walker, Direction direction);
    void Arrive(Walker& walker, bool reached, const std::optional<ModelRow>& expected);
    Cells RandomKey(const Walker& walker);
    Value KeyValue(const Walker& walker, const Cells& key);
    bool IsOnRecord(const Walker& walker);

    // scenario_writes.cpp
    void Add(Walker& walker);
    void Modify(Walker& walker);
    void Rewrite(Walker& walker, const std::vector<size_t>& columns, WriteOptions options);
    std::vector<size_t> BesideKey(const Walker& walker) const;
    void Delete(Walker& walker);
    void Reread(Walker& walker);
    void Transact(Walker& walker);
    bool Store(const Cells& cells, int serial, void (Table::*write)(const host::Fields&, WriteOptions),
               WriteOptions options);
    WriteOptions RandomWriteOptions();
    void ForgetPlacesAmongTwins(const ModelRow& row, const Walker* writer);
    void FollowWrittenRows(const ModelRow& before, const ModelRow* after);
    void PassOverLater(const ModelRow& before, const ModelRow& after);
    void Settle(const ModelRow& row, WriteOptions options);

    TestDatabase& m_database;
    Connection& m_connection;
    const Variant& m_variant;
    const Shape& m_shape;
    Dice m_dice;
    std::string m_log;

    std::optional<Table> m_table;
    std::vector<Walker> m_walkers;
    std::vector<Saved> m_saved;
    Walker* m_filtered = nullptr;  // had its filter set last

    std::vector<ModelRow> m_rows;
    std::optional<std::vector<ModelRow>> m_rowsAtBegin;  // during a transaction
    int m_lastSerial = 0;
    int m_current = 0;           // the serial of the row that a write changes
    Walker* m_reader = nullptr;  // has read it, and has not moved since
};

}  // namespace zdoldb::test
