// The catalog of any driver, through ODBC's catalog functions.
#include "ado_on_odbc/drivers/driver.h"
#include "ado_on_odbc/odbc/api.h"

namespace zdoldb::odbc {
namespace {

// The columns of the functions' results.
namespace tables {
enum { kSchema = 1, kName = 2, kType = 3 };
}
namespace primary_keys {
enum { kColumn = 3 };
}
namespace statistics {
enum { kAllowsDuplicates = 3, kIndex = 5, kType = 6, kColumn = 8, kOrder = 9, kFilter = 12 };
constexpr std::string_view kDescending = "D";
}  // namespace statistics
namespace foreign_keys {
enum { kRelatedTable = 2, kRelatedColumn = 3, kColumn = 7, kPlace = 8, kUpdateRule, kDeleteRule, kName };
}

std::string PatternOf(const std::string& name, const std::string& escape) {
    std::string pattern;
    for (const char c : name) {
        if (c == '%' || c == '_' || escape.starts_with(c)) pattern += escape;
        pattern += c;
    }
    return pattern;
}

RuleEnum RuleOf(int64_t action) {
    switch (action) {
        case SQL_CASCADE: return adRICascade;
        case SQL_SET_NULL: return adRISetNull;
        case SQL_SET_DEFAULT: return adRISetDefault;
        default: return adRINone;
    }
}

}  // namespace

std::vector<TableEntry> Driver::ListTablesLike(const std::string& pattern) const {
    std::vector<TableEntry> entries;
    DriverText tableName(pattern);
    for (const TextRow& row : link().QueryCatalog([&](SQLHSTMT handle) {
             return SQLTables(handle, nullptr, 0, nullptr, 0, tableName.pOrAny(), SQL_NTS, nullptr, 0);
         })) {
        const std::string type = row.text(tables::kType);
        // SYSTEM is looked for first and anywhere in the type, so a SYSTEM VIEW is System. A type
        // that is neither, such as GLOBAL TEMPORARY, counts as a table.
        const TableKind kind = bHolds(type, "SYSTEM") ? TableKind::System
                               : type == "VIEW"       ? TableKind::View
                                                      : TableKind::Table;
        entries.push_back({row.text(tables::kName), kind, row.text(tables::kSchema)});
    }
    return entries;
}

std::vector<TableEntry> Driver::ListTables() const { return ListTablesLike({}); }

std::optional<TableEntry> Driver::FindTable(const std::string& name) const {
    const std::vector<TableEntry> entries =
        ListTablesLike(PatternOf(name, link().InfoText(SQL_SEARCH_PATTERN_ESCAPE)));
    // The exact spelling goes first, so that with both Orders and orders present each name finds
    // its own table; bSameName is the fallback.
    auto found = std::ranges::find(entries, name, &TableEntry::name);
    if (found == entries.end()) {
        found = std::ranges::find_if(entries,
                                     [&](const TableEntry& entry) { return bSameName(entry.name, name); });
    }
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

void Driver::ReadDetails(TableFacts& table) const {
    DriverText schemaText(table.name.schema);
    DriverText nameText(table.name.name);
    DriverChar* const schema = schemaText.pOrAny();
    DriverChar* const name = nameText.get();

    std::vector<std::string> primary;
    for (const TextRow& row : link().QueryCatalog([&](SQLHSTMT handle) {
             return SQLPrimaryKeys(handle, nullptr, 0, schema, SQL_NTS, name, SQL_NTS);
         })) {
        primary.push_back(row.text(primary_keys::kColumn));
    }
    for (const TextRow& row : link().QueryCatalog([&](SQLHSTMT handle) {
             return SQLStatistics(handle, nullptr, 0, schema, SQL_NTS, name, SQL_NTS, SQL_INDEX_ALL,
                                  SQL_QUICK);
         })) {
        // Such a row carries statistics of the table itself and describes no index.
        if (row.number(statistics::kType) == SQL_TABLE_STAT) continue;
        // A filtered index is unique just among the rows it covers, so it must not pass for a key
        // of the whole table.
        const bool isUnique =
            row.number(statistics::kAllowsDuplicates) == 0 && row.text(statistics::kFilter).empty();
        // ODBC orders these rows so that the columns of an index arrive together and by position,
        // as AddIndexColumn needs.
        AddIndexColumn(table, {row.text(statistics::kIndex), false, isUnique, {}, {}},
                       row.text(statistics::kColumn),
                       row.text(statistics::kOrder) == statistics::kDescending);
    }
    // Columns are compared in order, so a unique index on (b, a) is not taken for a primary key on
    // (a, b). Without a primary key the list is empty and matches no index.
    for (IndexFacts& index : table.indexes) index.isPrimary = index.isUnique && index.columns == primary;
    for (ColumnFacts& column : table.columns)
        column.isComputed = column.described.isReadOnly && !column.isIdentity;
}

// The rows of the keys to one table are mixed, so each is put in its key by name. Keys without a name
// are told apart by their first column.
std::vector<ForeignKey> Driver::ReadForeignKeys(const std::string& table) const {
    using namespace foreign_keys;
    DriverText tableName(table);
    // As the last table argument, the name asks for the keys that this table holds, not for those
    // that refer to it.
    TextRows rows = link().QueryCatalog([&](SQLHSTMT handle) {
        return SQLForeignKeys(handle, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                              tableName.get(), SQL_NTS);
    });
    // Brings the rows of a named key together and keeps their column order. Rows without a name
    // sort to the front, so keys.size() below counts unnamed keys alone.
    std::ranges::stable_sort(rows, {}, [](const TextRow& row) { return row.text(kName); });

    std::vector<ForeignKey> keys;
    for (const TextRow& row : rows) {
        std::string name = row.text(kName);
        if (name.empty()) {
            // For a table t, the first row gives 0 + 1, so t_fk_1. Its second column, at place 2,
            // gives 1 + 0 and joins that key; the next row at place 1 gives 1 + 1, so t_fk_2.
            const bool isFirstColumn = keys.empty() || row.number(kPlace) == 1;
            name = table + "_fk_" + std::to_string(keys.size() + isFirstColumn);
        }
        AddKeyColumn(keys,
                     {name,
                      row.text(kRelatedTable),
                      RuleOf(row.number(kUpdateRule)),
                      RuleOf(row.number(kDeleteRule)),
                      {},
                      {}},
                     row.text(kColumn), row.text(kRelatedColumn));
    }
    return keys;
}

}  // namespace zdoldb::odbc
