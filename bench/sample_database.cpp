/*
 * Keeps a table of generated rows, reachable from both sides, and runs each workload on it under a
 * meter passed in by the caller. Results are checked against sums computed from the generated
 * rows, so a side that skips or misreads rows throws instead of looking fast.
 */
#include "bench/sample_database.h"

#include <stdexcept>

namespace zdoldb::bench {
namespace {

void Expect(const Sum& sum, const Sum& expected) {
    if (sum != expected) throw std::runtime_error("The sum is not that of the rows");
}

}  // namespace

SampleDatabase::SampleDatabase(host::Client& client, test::Route route, int32_t rows)
    : m_rowCount(rows), m_database(route), m_odbc(m_database.OdbcConnectionString()) {
    const SampleRows content = MakeRows(1, rows);
    m_sum = SumOf(content);
    m_database.Run(kCreateTable);
    m_odbc.Add(content);
    // Comes last because the library side describes table t as it is constructed, so the table has
    // to exist.
    m_library.emplace(client, test::ParametersOf(m_database));
}

void SampleDatabase::Scan(Side& side, const Meter& meter) {
    meter([&] { Expect(side.Scan(), m_sum); });
}

void SampleDatabase::Seek(Side& side, const Meter& meter, int32_t searches) {
    const std::vector<int32_t> ids = ScatteredIds(searches, m_rowCount);
    SampleRows rows;
    for (const int32_t id : ids) rows.push_back(MakeRows(id, 1).front());
    const Sum expected = SumOf(rows);
    meter([&] { Expect(side.Seek(ids), expected); });
}

void SampleDatabase::Add(Side& side, const Meter& meter, int32_t additions) {
    const SampleRows rows = MakeRows(m_rowCount + 1, additions);
    meter([&] { side.Add(rows); });
    // Checked over ODBC whichever side added the rows, and outside the meter. With 2,000 rows and
    // 1,000 additions, ids 2,001 to 3,000 are read back and then deleted, which restores the table
    // for the next run.
    Expect(m_odbc.ScanFrom(m_rowCount + 1), SumOf(rows));
    m_database.Run("DELETE FROM t WHERE id > " + std::to_string(m_rowCount));
}

void SampleDatabase::WalkIndex(TextView item, const Meter& meter) {
    // The fetch stays outside the meter, which sees only the ordering and the walk.
    host::Table rows = m_library->FetchAll();
    meter([&] { Expect(LibrarySide::WalkIndex(rows, item), m_sum); });
}

}  // namespace zdoldb::bench
