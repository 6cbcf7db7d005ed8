// A database that holds the sample table, and each workload as one run on it.
#pragma once

#include "bench/library_side.h"
#include "bench/measure.h"
#include "bench/odbc_side.h"
#include "tests/support/databases.h"

namespace zdoldb::bench {

inline constexpr int32_t kSearches = 5'000;
inline constexpr int32_t kAdditions = 5'000;

// Runs the work that it is given, and measures it.
using Meter = std::function<void(const Work&)>;

// A run gives `meter` the work that counts. It throws when that work reads or stores anything but the
// rows that it should, so both sides are held to the same sums.
class SampleDatabase {
public:
    SampleDatabase(host::Client& client, test::Route route, int32_t rows);

    int32_t nRowCount() const { return m_rowCount; }
    Side& Library() { return *m_library; }
    Side& Odbc() { return m_odbc; }

    void Scan(Side& side, const Meter& meter);
    void Seek(Side& side, const Meter& meter, int32_t searches = kSearches);

    // Takes the added rows away again, after the work.
    void Add(Side& side, const Meter& meter, int32_t additions = kAdditions);

    // Building a client-side index and walking it count. Fetching its rows does not.
    void WalkIndex(TextView item, const Meter& meter);

private:
    int32_t m_rowCount;
    Sum m_sum;
    test::TestDatabase m_database;
    OdbcSide m_odbc;
    std::optional<LibrarySide> m_library;
};

}  // namespace zdoldb::bench
