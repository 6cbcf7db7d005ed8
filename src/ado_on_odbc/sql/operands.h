// The markers and the date escapes of a statement, each with the column that it meets. No driver here
// tells that column, yet a date or a GUID has to be written in its form.
#pragma once

#include <functional>
#include <memory>

#include "ado_on_odbc/data/table.h"
#include "ado_on_odbc/sql/tokens.h"

namespace zdoldb::odbc {

// Answers null for a table of which nothing can be learnt.
using TableLookup = std::function<std::shared_ptr<const TableFacts>(const TableName&)>;

struct Operand {
    enum class Role {
        Other,     // in a list, or in an expression
        Assigned,  // to the column
        Equal,     // by the token before it, which may also be "<>"
        Lower,     // the first value that counts, or the first that no longer does: ">=", "<"
        Upper,     // the last value that counts, or the last that does not yet: "<=", ">"
    };

    size_t start = 0;  // a marker is one token; an escape is "{", its keyword, its literal and "}"
    size_t end = 0;
    Role role = Role::Other;
    std::optional<DataType> column;
};

std::vector<Operand> FindOperands(const Tokens& tokens, const TableLookup& lookUp);

}  // namespace zdoldb::odbc
