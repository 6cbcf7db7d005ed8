/*
 * Runs the workloads through the host's tables and browses. The constructor fetches the
 * description of table t once, and Scan, Seek and Add each open a table from it. Rows that are
 * read pass through a Reader, which gathers them into a Sum that the caller can compare with the
 * expected one.
 */
#include "bench/library_side.h"

#include <array>
#include <stdexcept>

#include "platform/utf8.h"

namespace zdoldb::bench {
namespace {

using host::Browse;
using host::Table;

// These numbers index both the table's columns and the Reader's values, so FetchAll has to select
// its columns in this order for WalkIndex to read them rightly.
enum Column : size_t { kId, kQty, kBig, kPrice, kName, kCity, kColumnCount };

// A variable for each column, as a program of the runtime has.
class Reader {
public:
    explicit Reader(Table& table) : m_table(table) {}

    void AddRecord() {
        for (size_t column = 0; column < kColumnCount; ++column) m_table.Get(column, m_values[column]);
        m_sum.AddInteger(m_values[kId].AsInteger() + m_values[kQty].AsInteger() + m_values[kBig].AsInteger());
        m_sum.AddReal(m_values[kPrice].AsReal());
        m_sum.AddText(m_values[kName].typed().text());
        m_sum.AddText(m_values[kCity].typed().text());
    }

    const Sum& sum() const { return m_sum; }

private:
    Table& m_table;
    std::array<host::Value, kColumnCount> m_values;
    Sum m_sum;
};

Sum Walk(Table& table, Browse browse) {
    Reader reader(table);
    for (bool more = browse.First(); more; more = browse.Next()) reader.AddRecord();
    return reader.sum();
}

}  // namespace

LibrarySide::LibrarySide(host::Client& client, host::ConnectionParameters parameters)
    : m_connection(client.Connect(std::move(parameters))), m_description(m_connection.Describe(u"t")) {}

Sum LibrarySide::Scan() {
    Table table = m_connection.Open(m_description);
    return Walk(table, table.By(u"id"));
}

Sum LibrarySide::Seek(std::span<const int32_t> ids) {
    Table table = m_connection.Open(m_description);
    Browse byId = table.By(u"id");
    Reader reader(table);
    for (const int32_t id : ids) {
        // An id that is not found adds nothing, so it shows up as a sum that differs.
        if (byId.Find(id)) reader.AddRecord();
    }
    return reader.sum();
}

void LibrarySide::Add(const SampleRows& rows) {
    Table table = m_connection.Open(m_description);
    // One transaction spans all the rows, as on the ODBC side, which keeps the two comparable.
    m_connection.Begin();
    for (const SampleRow& row : rows) {
        table.Set(kId, row.id);
        table.Set(kQty, row.qty);
        table.Set(kBig, row.big);
        table.Set(kPrice, row.price);
        table.Set(kName, FromUtf8(row.name));
        table.Set(kCity, FromUtf8(row.city));
        table.Add({}, WriteOption::ForceIdentifier);
    }
    m_connection.Commit();
}

Table LibrarySide::FetchAll() {
    Table rows = m_connection.Select(u"SELECT id, qty, big, price, name, city FROM t");
    rows.By(u"id", ReadOption::KeepBrowse | ReadOption::QueryOrder).First();
    // Completes the fetch here, so that a walk timed afterwards does not include it.
    rows.Call(&ITable::bSetDeferredMode, FetchMode::Complete);
    return rows;
}

Sum LibrarySide::WalkIndex(Table& rows, TextView item) {
    return Walk(rows, rows.By(item, ReadOption::KeepBrowse | ReadOption::ThroughDeferredResult));
}

}  // namespace zdoldb::bench
