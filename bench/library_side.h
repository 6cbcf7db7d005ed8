// The workloads through the table operations of the built library, with no option that spares it work.
#pragma once

#include "bench/side.h"
#include "host/client/client.h"

namespace zdoldb::bench {

class LibrarySide final : public Side {
public:
    LibrarySide(host::Client& client, host::ConnectionParameters parameters);

    Sum Scan() override;
    Sum Seek(std::span<const int32_t> ids) override;
    void Add(const SampleRows& rows) override;

    // A query of the whole table, with all of its rows on the client.
    host::Table FetchAll();

    // Orders such rows on the client by `item`, and reads them in that order.
    static Sum WalkIndex(host::Table& rows, TextView item);

private:
    host::Connection m_connection;
    HostRef<ITableDesc> m_description;
};

}  // namespace zdoldb::bench
