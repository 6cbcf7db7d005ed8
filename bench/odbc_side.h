// The workloads as a careful user of ODBC writes them: a statement is prepared once, its parameters and
// columns are bound once, the cursor only goes forwards, and texts stay UTF-8.
#pragma once

#include "bench/side.h"
#include "tests/support/plain_odbc.h"

namespace zdoldb::bench {

class OdbcSide final : public Side {
public:
    explicit OdbcSide(const std::string& connectionString) : m_connection(connectionString) {}

    Sum Scan() override { return ScanFrom(1); }
    Sum Seek(std::span<const int32_t> ids) override;
    void Add(const SampleRows& rows) override;

    Sum ScanFrom(int32_t firstId);

private:
    test::PlainOdbc m_connection;
};

}  // namespace zdoldb::bench
