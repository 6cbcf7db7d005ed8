// A connection of the SQL functions, which run texts in the database's own SQL.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "host/client/error.h"
#include "host/client/value.h"
#include "host/connection_desc.h"
#include "zdoldb/component.h"
#include "zdoldb/listings.h"
#include "zdoldb/sql_functions.h"

namespace zdoldb::host {

// The rows of one text, freed with the object. Columns count from 1.
class SqlResult {
public:
    SqlResult(HostRef<ISqlFunctions> functions, uint32_t number)
        : m_functions(std::move(functions)), m_number(number) {}
    SqlResult(SqlResult&&) = default;
    ~SqlResult();

    // Goes to the next row, or to the first. False at the end.
    bool Next();

    uint32_t ColumnCount();
    CNatString ColumnName(int32_t column);
    HostRef<ITableDesc> Describe();

    // NULL, or the value in that form.
    Value Text(int32_t column);
    Value Binary(int32_t column);

    // A `limit` above 0 keeps that many columns.
    CNatString RowText(const CNatString& separator = u"\t", int32_t limit = 0);

    // 0 for a statement that gives no columns.
    uint32_t number() const { return m_number; }

private:
    HostRef<ISqlFunctions> m_functions;
    uint32_t m_number;
};

// It shares nothing with any other connection. Whatever the library refuses throws an `Error`.
class SqlConnection {
public:
    SqlConnection(HostRef<IComponent> component, ConnectionParameters parameters);
    SqlConnection(SqlConnection&&) = default;
    ~SqlConnection();

    // Each value takes the place of the next "?" of the text, wherever that stands.
    SqlResult Execute(const CNatString& sql, const std::vector<Value>& values = {});

    void Begin();
    void Commit();
    void Rollback();

    HostRef<ITableDesc> Describe(const CNatString& table);
    CNatString ListTables(ListFlags flags = ListFlag::Tables | ListFlag::Sorted);
    CNatString ListColumns(const CNatString& table);

    ISqlFunctions& api() const { return *m_functions; }
    uint32_t number() const { return m_number; }

private:
    HostRef<IComponent> m_component;
    HostRef<ISqlFunctions> m_functions;
    uint32_t m_number = 0;
};

}  // namespace zdoldb::host
