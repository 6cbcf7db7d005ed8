// The columns of a result, and how they are fetched.
#pragma once

#include "ado_on_odbc/odbc/statement.h"
#include "ado_on_odbc/sql/plan.h"

namespace zdoldb::odbc {

struct Layout {
    std::vector<ColumnFacts> fields;
    size_t cellCount = 0;  // of a row as it is kept: the fields, then what only identifies it
    std::vector<Reading> readings;
    std::shared_ptr<const RowSource> source;  // null when the rows cannot be written

    static Layout Make(const Plan& plan, std::vector<DriverColumn> result, const Driver& driver,
                       const TableLookup& lookUp);
};

// Whether a result has the columns that the facts of its table promise.
bool bAgrees(const RowSource& source, const std::vector<DriverColumn>& result);

}  // namespace zdoldb::odbc
