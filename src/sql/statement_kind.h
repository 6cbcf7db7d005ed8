// What a statement does.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "zdoldb/query.h"

namespace zdoldb {

enum class StatementKind : uint32_t {
    None = 0,  // nothing is prepared
    Select = 1,
    Update = 2,
    Insert = 3,
    Delete = 4,
    DeleteAll = 5,
    CreateTable = 6,
    NoRows = 8,  // any other statement that returns no rows
    DropTable = 9,
    Set = 10,
    Kind11 = 11,
};

// The runtime's numbers for the same. `QueryKind` has those up to `Delete`.
enum class HostStatementCode : uint32_t {
    Other = 0,
    Select = 1,
    CompoundSelect = 2,
    Update = 3,
    Insert = 4,
    Delete = 5,
    CreateTable = 6,
    DropTable = 7,
    Code12 = 12,
};

// `NoRows` for a code that has no kind of its own.
StatementKind nStatementKind(HostStatementCode code);
StatementKind nStatementKind(QueryKind kind);

// Whether the text is "SET name value" or "SET name=value", and nothing more.
bool bIsSetStatement(TextView text);

}  // namespace zdoldb
