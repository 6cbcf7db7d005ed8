// A pooled connection, and the tables, queries and lists that it gives.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ref.h"
#include "host/client/table.h"
#include "host/connection_desc.h"
#include "host/query/query.h"
#include "zdoldb/component.h"
#include "zdoldb/listings.h"

namespace zdoldb::host {

// How a query is opened. Without `browse` it is read in its own order.
struct QueryOptions {
    CNatString name = {};  // empty for one of its own
    QueryModes modes = {};
    IQueryBrowse* browse = nullptr;
};

// It is opened with the object and closed with it. Whatever the library refuses throws an `Error`.
// Its tables belong to the context that `parameters` names.
class Connection {
public:
    Connection(HostRef<IComponent> component, ConnectionParameters parameters);
    Connection(Connection&&) = default;
    ~Connection();

    // ---- Tables. Each object has a record and browses of its own. ----

    HostRef<ITableDesc> Describe(const CNatString& table);
    bool Exists(const CNatString& table);

    // With the items and keys that the database reports.
    Table Open(const CNatString& table) { return Open(Describe(table)); }
    Table Open(const HostRef<ITableDesc>& description);
    Table OpenOrCreate(const HostRef<ITableDesc>& description);
    // Replaces a table of the same name.
    Table Create(const HostRef<ITableDesc>& description);
    void Drop(const HostRef<ITableDesc>& description);

    // ---- Queries ----

    // Analyses a text against the tables of this connection.
    HostRef<Query> Analyse(TextView text, QueryValues values = {});

    // The result of a statement that gives columns. Any other throws `std::logic_error`, once it has run.
    Table Select(TextView text, QueryValues values = {}) { return Select(*Analyse(text, std::move(values))); }
    Table Select(const Query& query, QueryOptions options = {});

    // Runs a statement that gives none, and answers the rows that it changed.
    int64_t Execute(TextView text, QueryValues values = {}) {
        return Execute(*Analyse(text, std::move(values)));
    }
    int64_t Execute(const Query& query, QueryOptions options = {});

    // ---- Transactions, which nest by name ----

    void Begin(const CNatString& name = {});
    void Commit(const CNatString& name = {});
    void Rollback(const CNatString& name = {});

    // ---- Lists, in the formats of listings.h ----

    CNatString ListTables(ListFlags flags = ListFlag::Tables | ListFlag::Sorted);
    CNatString ListSchemas(ListFlags flags = {});
    CNatString ListForeignKeys(const CNatString& table, ListFlags flags = {});
    CNatString ListProviderTypes();
    CNatString ReportCapabilities(const CNatString& table);

    IComponent& component() const { return *m_component; }
    IConnectionDesc* description() const { return m_description.get(); }

private:
    TableContext NewContext() const { return TableContext(m_description->pGetIdentity()->context); }
    Table Attach(ITableDesc* description);
    std::optional<Table> Run(const Query& query, const QueryOptions& options, int64_t& rowCount);

    HostRef<IComponent> m_component;
    HostRef<IConnectionDesc> m_description;
};

}  // namespace zdoldb::host
