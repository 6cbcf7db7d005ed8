// The work that is measured. It is written once for the library and once for plain ODBC.
#pragma once

#include <span>

#include "bench/sample_table.h"

namespace zdoldb::bench {

// A side stays connected. Each workload opens the table or prepares its statement, takes every column
// of every row that it reads as a value, and frees all that again. A failure throws.
class Side {
public:
    virtual ~Side() = default;

    // The whole table, in the order of its ids.
    virtual Sum Scan() = 0;

    // An exact search for each id.
    virtual Sum Seek(std::span<const int32_t> ids) = 0;

    // One by one, in one transaction.
    virtual void Add(const SampleRows& rows) = 0;
};

}  // namespace zdoldb::bench
