// What is known of a table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ado_on_odbc/data/column.h"
#include "ado_on_odbc/text.h"
#include "platform/adox.h"

namespace zdoldb::odbc {

struct TableName {
    std::string schema;  // empty for the connection's own
    std::string name;

    friend bool operator==(const TableName&, const TableName&) = default;
};

enum class TableKind { Table, View, System };

struct TableEntry {
    std::string name;
    TableKind kind = TableKind::Table;
    std::string owner;
};

struct IndexFacts {
    std::string name;
    bool isPrimary = false;
    bool isUnique = false;
    std::vector<std::string> columns;
    std::vector<bool> descending;  // for each column, whether the index sorts it from the greatest value

    friend bool operator==(const IndexFacts&, const IndexFacts&) = default;
};

struct ForeignKey {
    std::string name;
    std::string relatedTable;
    RuleEnum updateRule = adRINone;
    RuleEnum deleteRule = adRINone;
    std::vector<std::string> columns;
    std::vector<std::string> relatedColumns;
};

struct TableFacts {
    TableName name;
    std::vector<ColumnFacts> columns;
    std::vector<IndexFacts> indexes;  // the primary one first, then the unique ones
    bool hasTriggers = true;

    // A row is found again by its key, a set of columns that is unique and never NULL, and must still
    // hold the values of its witnesses. With neither, the table cannot be written.
    std::vector<size_t> key;
    std::vector<size_t> witnesses;

    // The condition that finds the row whose key the last INSERT generated. Empty when there is none.
    std::string lastInsertedRow;

    // A column whose value the database takes from a sequence where an INSERT sends none, the query that
    // takes the sequence's next value, and the one that answers the value that the session took last. The
    // value is taken before the INSERT and sent, so that the new row is known by it even where a rule of
    // the database stores the row in another table.
    struct Sequence {
        size_t column;
        std::string nextValue;
        std::string lastValue;

        friend bool operator==(const Sequence&, const Sequence&) = default;
    };
    std::vector<Sequence> sequences;

    std::optional<size_t> nFindColumn(std::string_view wanted) const {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (bSameName(columns[i].name, wanted)) return i;
        }
        return std::nullopt;
    }

    friend bool operator==(const TableFacts&, const TableFacts&) = default;
};

}  // namespace zdoldb::odbc
