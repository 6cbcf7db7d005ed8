// A thin C++ client of the library, for examples, tests and benchmarks. It reaches the library only
// through the interfaces of `zdoldb/`, as the runtime does.
#pragma once

#include "host/client/connection.h"
#include "host/client/sql_connection.h"
#include "host/runtime.h"
#include "host/table_builder.h"

namespace zdoldb::host {

// One component of the library. It must not outlive its runtime. The library works through the
// component that was made last, so use one client at a time.
class Client {
public:
    explicit Client(const Runtime& runtime);

    Connection Connect(ConnectionParameters parameters) {
        return Connection(m_component, std::move(parameters));
    }
    SqlConnection ConnectSql(ConnectionParameters parameters) {
        return SqlConnection(m_component, std::move(parameters));
    }

    // A line for each installed provider: its description, a tab and its name.
    CNatString ListProviders();

    IComponent& component() const { return *m_component; }

private:
    HostRef<IComponent> m_component;
};

}  // namespace zdoldb::host
