// What a SELECT reads. Whatever is not understood here counts as a result that cannot be written.
#pragma once

#include <optional>

#include "ado_on_odbc/data/table.h"
#include "ado_on_odbc/sql/tokens.h"

namespace zdoldb::odbc {

// "[schema.]table [[AS] alias]"
struct TableReference {
    TableName name;
    std::string alias;
    size_t end = 0;  // the token after it

    static std::optional<TableReference> Parse(const Tokens& tokens, size_t start);

    const std::string& qualifier() const { return alias.empty() ? name.name : alias; }
};

struct SelectEntry {
    enum class Kind { Star, Column, Expression };

    Kind kind = Kind::Expression;
    std::string column;
    std::string alias;
};

struct SelectShape {
    std::vector<SelectEntry> entries;
    size_t listStart = 0;
    size_t from = 0;  // the token after the list

    // Set when each row of the result is one row of this table.
    std::optional<TableReference> table;

    // Whether it ends in "WHERE 0=1", and so is run only for its columns.
    bool onlyDescribes = false;

    // Whether a LIMIT can be put at its end.
    bool takesLimit = false;

    static std::optional<SelectShape> Parse(const Tokens& tokens);

    bool bHasStar() const {
        return std::ranges::count(entries, SelectEntry::Kind::Star, &SelectEntry::kind) > 0;
    }
};

}  // namespace zdoldb::odbc
