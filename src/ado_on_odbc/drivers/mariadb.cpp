// MariaDB and MySQL, and their ODBC drivers.
//
// The driver's catalog functions paste names into their queries and look into every database, so the
// catalog is read with queries of our own.
#include <climits>

#include "ado_on_odbc/drivers/connect.h"
#include "ado_on_odbc/odbc/configuration.h"
#include "ado_on_odbc/odbc/statement.h"

namespace zdoldb::odbc {
namespace {

using enum TypeName::Arguments;

constexpr LONG kLongestFixedType = 255;
constexpr LONG kLongestVarChar = 16383;
constexpr LONG kLongestVarBinary = 65532;
constexpr LONG kMostDigits = 65;

constexpr TypeName kTypeNames[] = {
    {adBoolean, "BIT(1)"},
    {adTinyInt, "TINYINT"},
    {adUnsignedTinyInt, "TINYINT UNSIGNED"},
    {adSmallInt, "SMALLINT"},
    {adUnsignedSmallInt, "SMALLINT UNSIGNED"},
    {adInteger, "INT"},
    {adUnsignedInt, "INT UNSIGNED"},
    {adBigInt, "BIGINT"},
    {adUnsignedBigInt, "BIGINT UNSIGNED"},
    {adSingle, "FLOAT"},
    {adDouble, "DOUBLE"},
    {adNumeric, "DECIMAL", PrecisionAndScale, kMostDigits},
    {adDBDate, "DATE"},
    {adDBTime, "TIME(3)"},
    {adDBTimeStamp, "DATETIME(3)"},
    {adGUID, "CHAR(38)"},
    {adWChar, "CHAR", Size, kLongestFixedType},
    {adVarWChar, "VARCHAR", Size, kLongestVarChar},
    {adLongVarWChar, "LONGTEXT"},
    {adBinary, "BINARY", Size, kLongestFixedType},
    {adVarBinary, "VARBINARY", Size, kLongestVarBinary},
    {adLongVarBinary, "LONGBLOB"},
};

// The server's error numbers whose SQLSTATE misleads.
constexpr std::pair<LONG, HRESULT> kResultOfError[] = {
    {1044, DB_SEC_E_AUTH_FAILED},       // no access to the database
    {1052, DB_E_ERRORSINCOMMAND},       // an ambiguous column
    {1103, DB_E_BADTABLEID},            // a name that no table can have, such as one that is too long
    {1142, DB_SEC_E_PERMISSIONDENIED},  // no access to the table
    {1364, DB_E_INTEGRITYVIOLATION},    // a mandatory column has no value
    {1698, DB_SEC_E_AUTH_FAILED},       // no access without a password
    {1969, DB_E_ABORTLIMITREACHED},     // the statement outlasted its time
};

std::optional<HRESULT> Classify(const Diagnostic& failure) {
    const auto found = std::ranges::find(kResultOfError, failure.native, &std::pair<LONG, HRESULT>::first);
    return found == std::end(kResultOfError) ? std::nullopt : std::optional(found->second);
}

// Whether a column of this declaration, such as "int(11) unsigned", holds exactly what it is sent.
bool bStoresAsSent(std::string_view declaration) {
    const std::string_view name = declaration.substr(0, declaration.find_first_of("( "));
    return declaration == "double" || name.ends_with("text") || name.ends_with("blob") ||
           bIsAnyOf(name,
                    {"tinyint", "smallint", "mediumint", "int", "bigint", "varchar", "varbinary", "date"});
}

const std::string_view kSelectTables =
    "SELECT table_name, table_type, table_schema FROM information_schema.tables WHERE table_schema = "
    "DATABASE()";

TableEntry EntryOf(const TextRow& row) {
    enum { kName, kType, kSchema };
    const std::string type = row.text(kType);
    const TableKind kind = type == "VIEW"          ? TableKind::View
                           : type == "SYSTEM VIEW" ? TableKind::System
                                                   : TableKind::Table;
    return {row.text(kName), kind, row.text(kSchema)};
}

class MariaDbDriver final : public Driver {
public:
    using Driver::Driver;

    // A collation may take texts that differ in case, accents or trailing blanks for equal.
    std::string ExactOperand(const std::string& column, CellKind kind) const override {
        if (kind == CellKind::Text) return "CAST(CONVERT(" + column + " USING utf8mb4) AS BINARY)";
        return kind == CellKind::Bytes ? "CAST(" + column + " AS BINARY)" : column;
    }

    // The size of BIT(n) is given in bits.
    DataType TypeOf(const DriverColumn& column) const override {
        const DataType type = Driver::TypeOf(column);
        if (column.typeName != "bit" || type.code != adBinary) return type;
        return DataType::Of(adVarBinary, (column.size + CHAR_BIT - 1) / CHAR_BIT);
    }

    std::optional<std::string> Declaration(const ColumnRequest& column) const override {
        const std::optional<std::string> type = DeclaredType(kTypeNames, column);
        if (!type) return std::nullopt;
        if (column.isIdentity) {
            if (column.type != adInteger && column.type != adBigInt) return std::nullopt;
            return *type + " AUTO_INCREMENT PRIMARY KEY";
        }
        return bHolds(*type, "CHAR") || bHolds(*type, "TEXT") ? *type + " CHARACTER SET utf8mb4" : type;
    }

    std::vector<TableEntry> ListTables() const override {
        std::vector<TableEntry> entries;
        for (const TextRow& row :
             link().Query(std::string(kSelectTables) + " ORDER BY CAST(table_name AS BINARY)")) {
            entries.push_back(EntryOf(row));
        }
        return entries;
    }

    // The information schema compares names in any case, also on a server that does not.
    std::optional<TableEntry> FindTable(const std::string& name) const override {
        const TextRows rows = link().Query(std::string(kSelectTables) +
                                               " AND table_name = ? AND (@@lower_case_table_names <> 0"
                                               " OR CAST(table_name AS BINARY) = CAST(? AS BINARY))",
                                           {name, name});
        return rows.empty() ? std::nullopt : std::optional(EntryOf(rows.front()));
    }

    std::vector<ForeignKey> ReadForeignKeys(const std::string& table) const override {
        std::vector<ForeignKey> keys;
        for (const TextRow& row : link().Query(
                 "SELECT r.constraint_name, r.referenced_table_name, r.update_rule, r.delete_rule, "
                 "c.column_name,"
                 " c.referenced_column_name"
                 " FROM information_schema.referential_constraints r, information_schema.key_column_usage c"
                 " WHERE r.constraint_schema = DATABASE() AND r.table_name = ? AND c.table_schema = "
                 "DATABASE()"
                 " AND c.table_name = ? AND c.constraint_name = r.constraint_name"
                 " AND c.referenced_column_name IS NOT NULL ORDER BY r.constraint_name, c.ordinal_position",
                 {table, table})) {
            AddKeyRow(keys, row.text(0), row);
        }
        return keys;
    }

private:
    void ReadDetails(TableFacts& table) const override {
        ReadColumns(table);
        ReadIndexes(table);

        // A view has no index, and the triggers of its tables are not known.
        table.hasTriggers = table.indexes.empty() || bHasTriggers(table.name);
    }

    // SHOW, unlike the information schema, knows temporary tables.
    void ReadColumns(TableFacts& table) const {
        enum { kName, kDeclaration, kIsNullable, kKey, kDefault, kExtra };
        for (const TextRow& row : link().Query("SHOW COLUMNS FROM " + Quoted(table.name))) {
            const std::optional<size_t> index = table.nFindColumn(row.text(kName));
            if (!index) continue;
            ColumnFacts& column = table.columns[*index];
            const std::string extra = row.text(kExtra);
            column.isNullable = row.text(kIsNullable) == "YES";
            column.isComputed = bHolds(extra, " GENERATED");
            column.hasDefault = row[kDefault].has_value();
            column.changesOnUpdate = bHolds(extra, "on update");
            column.storesAsSent = !column.isIdentity && bStoresAsSent(row.text(kDeclaration));
            if (column.isIdentity) table.lastInsertedRow = Quoted(column.name) + " = LAST_INSERT_ID()";
        }
    }

    void ReadIndexes(TableFacts& table) const {
        enum { kAllowsDuplicates = 1, kIndex = 2, kColumn = 4, kOrder = 5 };
        constexpr std::string_view kDescending = "D";
        for (const TextRow& row : link().Query("SHOW INDEX FROM " + Quoted(table.name))) {
            const std::string name = row.text(kIndex);
            AddIndexColumn(table, {name, name == "PRIMARY", row.number(kAllowsDuplicates) == 0, {}, {}},
                           row.text(kColumn), row.text(kOrder) == kDescending);
        }
    }

    bool bHasTriggers(const TableName& table) const {
        return !link()
                    .Query(
                        "SELECT 1 FROM information_schema.triggers WHERE event_object_table = ?"
                        " AND event_object_schema = COALESCE(NULLIF(?, ''), DATABASE())",
                        {table.name, table.schema})
                    .empty();
    }
};

// For "MySQLProv" the source is the path of a socket, or a host with an optional port.
void NameDriverAndServer(Login& login) {
    Attributes& attributes = login.attributes;
    if (!attributes.pFind("DRIVER") && !attributes.pFind("DSN")) {
        const std::vector<std::string> drivers = InstalledDrivers();
        const auto found = std::ranges::find_if(drivers, bIsMariaDbDriver, DriverFileName);
        if (found == drivers.end())
            Fail(adErrProviderNotFound, "No ODBC driver for MariaDB or MySQL is installed.");
        attributes.Set("DRIVER", *found);
    }

    const std::string& source = login.source;
    if (source.starts_with('/')) {
        attributes.Set("SOCKET", source);
    } else if (std::ranges::count(source, ':') == 1) {
        attributes.Set("SERVER", source.substr(0, source.find(':')));
        attributes.Set("PORT", source.substr(source.find(':') + 1));
    } else if (!source.empty()) {
        attributes.Set("SERVER", source);
    }
}

// The driver drops the blanks, tabs and line breaks around a value, even in braces, so that such a
// user or password would log in as another.
bool bHasBlankEnds(std::string_view value) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const auto bIsBlank = [&](char c) { return kBlanks.find(c) != kBlanks.npos; };
    return !value.empty() && (bIsBlank(value.front()) || bIsBlank(value.back()));
}

// An UPDATE must count the rows that it finds, changed or not. A connection that came back by itself
// would have lost its transaction and its SQL mode.
std::string ConnectionString(Login& login) {
    constexpr uint32_t kCountFoundRows = 0x2;
    constexpr uint32_t kReconnect = 0x400000;

    Attributes& attributes = login.attributes;
    uint32_t options = 0;
    for (const char* key : {"OPTIONS", "OPTION"}) {
        options |= ParseNumber<uint32_t>(attributes.Effective(key)).value_or(0);
        attributes.Remove(key);
    }
    attributes.Set("OPTION", std::to_string((options | kCountFoundRows) & ~kReconnect));
    attributes.Set("AUTO_RECONNECT", "0");
    attributes.Set("CHARSET", "utf8mb4");
    return attributes.Join([](const std::string& value) {
        if (bHasBlankEnds(value))
            Fail(adErrInvalidArgument, "The driver drops the blanks around a setting, a user or a password.");
        return Attributes::InBracesIfNeeded(value);
    });
}

// The server reads texts as the library writes them: for MySQL, or else as standard SQL. It refuses a
// value that it would otherwise cut. Answers the mode that it has then.
std::string SetSqlMode(Link& link, const Login& login) {
    constexpr std::string_view kPlainBackslash = "NO_BACKSLASH_ESCAPES";
    std::string mode = "STRICT_ALL_TABLES";
    if (!login.doublesBackslashes) mode += ",PIPES_AS_CONCAT," + std::string(kPlainBackslash);

    const std::string before = link.Query("SELECT @@sql_mode").at(0).text(0);
    for (std::string_view rest = before; !rest.empty();) {
        const std::string_view word = rest.substr(0, rest.find(','));
        if (word != kPlainBackslash) AppendItem(mode, word, ",");
        rest.remove_prefix(std::min(word.size() + 1, rest.size()));
    }
    link.Run("SET sql_mode = " + Enclosed(mode, '\'', '\''));
    return mode;
}

// The major and minor version of a MariaDB server; none for MySQL.
using Version = std::pair<int, int>;
std::optional<Version> MariaDbVersion(Link& link) {
    const std::string version = link.Query("SELECT VERSION()").at(0).text(0);
    int major = 0;
    int minor = 0;
    const char* const end = version.data() + version.size();
    const char* const point = std::from_chars(version.data(), end, major).ptr;
    if (point != end) std::from_chars(point + 1, end, minor);
    return bHolds(version, "MariaDB") ? std::optional(Version(major, minor)) : std::nullopt;
}

// INSERT ... RETURNING, which MySQL does not have.
constexpr Version kFirstWithReturning = {10, 5};

// The driver ignores a statement's timeout, so the server is given the connection's for each statement.
void LimitStatementTime(Link& link, const std::optional<Version>& version, LONG seconds) {
    constexpr Version kFirstWithStatementTime = {10, 1};
    if (seconds > 0 && version >= kFirstWithStatementTime)
        link.Run("SET SESSION max_statement_time = " + std::to_string(seconds));
}

// ORDER BY compares a long text or blob by its first max_sort_length bytes alone, where "=" and ">" compare
// it whole, so that rows that a seek tells apart may come in any order. The session compares as many as
// its sort buffer holds for an order on eight such memos, at most what the server allows; the server
// refuses to sort keys that fill more than a fifteenth of its buffer.
void LengthenSortKeys(Link& link) {
    constexpr int kLargestSortLength = 8'388'608;  // the largest that the server takes
    constexpr int kSortedMemos = 8;                // the library sorts a browse by no more
    constexpr int kBufferShareOfAKey = 16;         // a key fills less than a fifteenth of the buffer
    const std::string share = "@@sort_buffer_size DIV " + std::to_string(kSortedMemos * kBufferShareOfAKey);
    link.Run("SET SESSION max_sort_length = GREATEST(@@max_sort_length, LEAST(" +
             std::to_string(kLargestSortLength) + ", " + share + "))");
}

}  // namespace

bool bIsMariaDbDriver(std::string_view fileName) {
    return bHolds(fileName, "maodbc") || bHolds(fileName, "myodbc");
}

std::unique_ptr<Driver> ConnectMariaDb(Login login) {
    if (login.provider == Login::Provider::MySql) NameDriverAndServer(login);
    const LinkTraits linkTraits = {.classify = Classify, .takesDatesAsTexts = true};
    auto link = std::make_shared<Link>(ConnectionString(login), linkTraits, login.timeouts);

    const std::string mode = SetSqlMode(*link, login);
    if (login.isReadOnly) link->Run("SET SESSION TRANSACTION READ ONLY");
    const std::optional<Version> version = MariaDbVersion(*link);
    LimitStatementTime(*link, version, login.timeouts.command);
    LengthenSortKeys(*link);

    const DatabaseFacts facts = {.lexicon = {.nameQuotes = bHolds(mode, "ANSI_QUOTES") ? "`\"" : "`",
                                             .hasBackslashEscapes = login.doublesBackslashes,
                                             .hasMySqlComments = true},
                                 .quote = '`',
                                 .buffersResults = true,
                                 .hasLimit = true,
                                 .limitsWrites = true,
                                 .hasReturning = version >= kFirstWithReturning,
                                 .comparesLongValues = true,
                                 .sharesIndexNames = false,
                                 .rowOfDefaults = "() VALUES ()"};
    return std::make_unique<MariaDbDriver>(std::move(link), facts);
}

void CreateMariaDbDatabase(Login login) {
    const std::string name = login.attributes.Effective("DATABASE");
    if (name.empty()) Fail(E_FAIL, "The connection names no database to create.");

    login.attributes.Set("DATABASE", "information_schema");
    const std::unique_ptr<Driver> driver = ConnectMariaDb(std::move(login));
    driver->link().Run("CREATE DATABASE " + driver->Quoted(name) + " CHARACTER SET utf8mb4");
}

}  // namespace zdoldb::odbc
