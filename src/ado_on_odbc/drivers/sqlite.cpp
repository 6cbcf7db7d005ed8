// SQLite, and its ODBC driver.
//
// The driver's descriptions and catalog functions lose much (a DECIMAL is a VARCHAR to it, a BLOB has
// 255 bytes, nothing is NOT NULL), so types and keys come from SQLite's own pragmas.
#include <limits>

#include "ado_on_odbc/data/conversion.h"
#include "ado_on_odbc/drivers/connect.h"
#include "ado_on_odbc/odbc/statement.h"
#include "platform/file.h"
#include "platform/utf8.h"
#include "platform/win32.h"

namespace zdoldb::odbc {
namespace {

using enum TypeName::Arguments;

// The first name of a type is the one that a new column gets.
constexpr TypeName kTypeNames[] = {
    {adBoolean, "BOOLEAN"},
    {adBoolean, "BOOL"},
    {adBoolean, "BIT"},
    {adTinyInt, "TINYINT"},
    {adUnsignedTinyInt, "TINYINT UNSIGNED"},
    {adSmallInt, "SMALLINT"},
    {adUnsignedSmallInt, "SMALLINT UNSIGNED"},
    {adInteger, "INTEGER"},
    {adInteger, "INT"},
    {adInteger, "MEDIUMINT"},
    {adUnsignedInt, "INTEGER UNSIGNED"},
    {adUnsignedInt, "INT UNSIGNED"},
    {adBigInt, "BIGINT"},
    {adUnsignedBigInt, "BIGINT UNSIGNED"},
    {adDouble, "DOUBLE"},
    {adNumeric, "DECIMAL", PrecisionAndScale},
    {adNumeric, "NUMERIC", PrecisionAndScale},
    {adDBDate, "DATE"},
    {adDBTime, "TIME"},
    {adDBTimeStamp, "TIMESTAMP"},
    {adDBTimeStamp, "DATETIME"},
    {adGUID, "GUID"},
    {adVarWChar, "VARCHAR", Size},
    {adWChar, "CHAR", Size},
    {adLongVarWChar, "TEXT"},
    {adVarBinary, "VARBINARY", Size},
    {adVarBinary, "BINARY", Size},
    {adLongVarBinary, "BLOB"},
    {adLongVarBinary, "LONG RAW"},
    {adLongVarBinary, "IMAGE"},
};

// Any other name goes by what it holds, as it does for SQLite itself.
constexpr std::pair<std::string_view, DataTypeEnum> kTypeOfPiece[] = {
    {"INT", adBigInt},        {"CHAR", adVarWChar},      {"CLOB", adLongVarWChar},
    {"TEXT", adLongVarWChar}, {"BLOB", adLongVarBinary}, {"BINARY", adLongVarBinary},
    {"REAL", adDouble},       {"FLOA", adDouble},        {"DOUB", adDouble},
};

constexpr std::string_view kRowIdNames[] = {"_rowid_", "rowid", "oid"};
constexpr std::string_view kPrimaryIndexName = "PRIMARY";

constexpr int kSecondsDecimals = 3;
constexpr LONG kPlainError = 1;
constexpr LONG kReadOnlyError = 8;
constexpr LONG kCannotOpenError = 14;
constexpr LONG kConstraintError = 19;
constexpr LONG kMismatchError = 20;

// Every failure has the SQLSTATE HY000.
std::optional<HRESULT> Classify(const Diagnostic& failure) {
    switch (failure.native) {
        case kPlainError:
            return bHolds(failure.message, "]no such table") ? DB_E_NOTABLE : DB_E_ERRORSINCOMMAND;
        case kReadOnlyError: return DB_SEC_E_PERMISSIONDENIED;
        case kConstraintError: return DB_E_INTEGRITYVIOLATION;
        case kMismatchError: return DB_E_CANTCONVERTVALUE;
        default: return std::nullopt;
    }
}

std::optional<DataTypeEnum> TypeNamed(std::string_view name) {
    for (const TypeName& known : kTypeNames) {
        if (bSameName(known.name, name)) return known.type;
    }
    for (const auto& [piece, type] : kTypeOfPiece) {
        if (bHolds(name, piece)) return type;
    }
    return std::nullopt;
}

// A declaration is "name", "name(size)" or "name(precision, scale)".
std::optional<DataType> TypeDeclaredAs(std::string_view declaration) {
    const auto takeUpTo = [&](std::string_view marks) {
        const std::string_view piece = declaration.substr(0, declaration.find_first_of(marks));
        declaration.remove_prefix(std::min(piece.size() + 1, declaration.size()));
        return Trimmed(piece);
    };
    const std::optional<DataTypeEnum> code = TypeNamed(takeUpTo("("));
    const int size = ParseNumber<int>(takeUpTo(",)")).value_or(0);
    const int scale = ParseNumber<int>(takeUpTo(")")).value_or(0);
    if (!code) return std::nullopt;
    if (code == adNumeric) return size > 0 ? DataType::Of(*code, size, scale) : DataType::Of(adDouble);

    // Nothing is padded here.
    return DataType::Of(code == adWChar ? adVarWChar : *code, size, kSecondsDecimals);
}

TableEntry EntryOf(const TextRow& row) {
    const std::string name = row.text(0);
    if (row.text(1) == "view") return {name, TableKind::View, {}};
    return {name, bBeginsWith(name, "sqlite_") ? TableKind::System : TableKind::Table, {}};
}

class SqliteDriver final : public Driver {
public:
    using Driver::Driver;

    std::string ExactOperand(const std::string& column, CellKind kind) const override {
        if (kind == CellKind::Integer || kind == CellKind::Real) return column;
        return "CAST(" + column + (kind == CellKind::Bytes ? " AS BLOB)" : " AS TEXT) COLLATE BINARY");
    }

    // The driver gives 15 digits of a real. The first test lets through, cheaply, most that need no more.
    std::optional<std::string> UnroundedValue(const std::string& column,
                                              const DataType& type) const override {
        if (type.kind() != CellKind::Real) return std::nullopt;
        return "CASE WHEN " + column + " = round(" + column + " * 1e4) / 1e4 AND " + column +
               " BETWEEN -1e11 AND 1e11 THEN NULL WHEN typeof(" + column +
               ") = 'real' THEN printf('%!.20e', " + column + ") END";
    }

    // The driver names an expression's type after its first value, and guesses every size.
    DataType TypeOf(const DriverColumn& column) const override {
        const DataType type = TypeDeclaredAs(column.typeName).value_or(DataType{});
        return type.code == adInteger && column.typeName == "integer" ? DataType::Of(adBigInt) : type;
    }

    std::optional<std::string> Declaration(const ColumnRequest& column) const override {
        if (!column.isIdentity) return column.type == adSingle ? "REAL" : DeclaredType(kTypeNames, column);
        if (column.type != adInteger && column.type != adBigInt) return std::nullopt;
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    }

    // A number is kept as a 64-bit integer or as a real, and the driver reads a text up to its first zero.
    void CheckStorable(const Cell& cell) const override {
        if (cell.kind == CellKind::Decimal && !ParseNumber<int64_t>(cell.bytes) &&
            nSignificantDigits(cell.bytes) > std::numeric_limits<double>::digits10) {
            Fail(DB_E_DATAOVERFLOW, "The number has more digits than SQLite keeps.");
        }
        if (cell.kind == CellKind::Text && cell.bytes.find('\0') != cell.bytes.npos) {
            Fail(DB_E_CANTCONVERTVALUE, "The text holds a zero character, at which SQLite would cut it.");
        }
    }

    // The driver's own transactions never end again once SQLite has rolled one back by itself.
    void Begin() override { link().Run("BEGIN"); }
    void Commit() override { link().Run("COMMIT"); }
    void Rollback() override {
        try {
            link().Run("ROLLBACK");
        } catch (const ProviderError& error) {
            if (!bHolds(error.records.front().message, "no transaction is active")) throw;
        }
    }

    // The driver describes a statement before its first step, which is when SQLite looks for changes.
    bool bCatchUpWithSchema() override {
        const StatementLease statement = link().Prepare("PRAGMA schema_version");
        statement->Execute({});
        const int64_t version = statement->ReadTexts().at(0).number(0);
        if (version == m_schemaVersion) return false;

        link().Run("SELECT 1 FROM sqlite_master LIMIT 1");
        m_schemaVersion = version;
        return true;
    }

    std::vector<TableEntry> ListTables() const override {
        std::vector<TableEntry> entries;
        for (const TextRow& row : link().Query(
                 "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name")) {
            entries.push_back(EntryOf(row));
        }
        return entries;
    }

    std::optional<TableEntry> FindTable(const std::string& name) const override {
        const TextRows rows = link().Query("SELECT name, type FROM pragma_table_list(?)", {name});
        if (rows.empty() || name.find('\0') != name.npos) return std::nullopt;
        return EntryOf(rows.front());
    }

    // SQLite keeps no name of a key, numbers the keys backwards, and leaves out the columns of a primary
    // key that is referred to.
    std::vector<ForeignKey> ReadForeignKeys(const std::string& table) const override {
        std::vector<ForeignKey> keys;
        for (const TextRow& row :
             link().Query(R"(SELECT k.seq, k."table", k.on_update, k.on_delete, k."from", coalesce(k."to",)"
                          R"( (SELECT name FROM pragma_table_info(k."table") WHERE pk = k.seq + 1)))"
                          " FROM pragma_foreign_key_list(?) k ORDER BY k.id DESC, k.seq",
                          {table})) {
            const bool isFirstColumn = row.number(0) == 0;
            AddKeyRow(keys, table + "_fk_" + std::to_string(keys.size() + isFirstColumn), row);
        }
        return keys;
    }

private:
    void ReadDetails(TableFacts& table) const override {
        const std::string schema = SchemaOf(table.name);
        const std::vector<std::string> primary = ReadColumns(table, schema);
        ReadIndexes(table, schema);

        // A primary key without an index of its own is the row id under another name.
        if (primary.size() == 1 && std::ranges::none_of(table.indexes, &IndexFacts::isPrimary)) {
            table.indexes.push_back(
                {std::string(kPrimaryIndexName), true, true, primary, std::vector<bool>(primary.size())});
            ColumnFacts& column = table.columns[table.nFindColumn(primary.front()).value()];
            column.isNullable = false;
            column.hasDefault = true;
        }
        if (const std::string rowId = RowIdName(table, schema); !rowId.empty()) {
            table.lastInsertedRow = rowId + " = last_insert_rowid()";
        }
        table.hasTriggers = !bIsAnyOf(schema, {"main", "temp"}) || bHasTriggers(table.name.name);
    }

    // The row id finds the row. A new row may take the id of a deleted one, so its values witness it:
    // those of a primary key that allows NULL, or else all.
    void IdentifyWithoutKey(TableFacts& table) const override {
        const std::string rowId = RowIdName(table, SchemaOf(table.name));
        if (rowId.empty()) return;

        if (!table.indexes.empty() && table.indexes.front().isPrimary) {
            for (const std::string& column : table.indexes.front().columns) {
                table.witnesses.push_back(table.nFindColumn(column).value());
            }
        } else {
            Driver::IdentifyWithoutKey(table);
        }
        table.key = {table.columns.size()};
        table.columns.push_back({.name = rowId,
                                 .type = DataType::Of(adBigInt),
                                 .described = {},
                                 .isNullable = false,
                                 .isIdentity = true,
                                 .isRowId = true});
    }

    // Empty for a view, for a table without row ids, and when columns have taken all the names.
    std::string RowIdName(const TableFacts& table, const std::string& schema) const {
        const auto name = std::ranges::find_if(kRowIdNames, [&](auto id) { return !table.nFindColumn(id); });
        const TextRows rows = link().Query(
            "SELECT 1 FROM pragma_table_list(?) WHERE schema = ? COLLATE NOCASE AND type = 'table' AND NOT "
            "wr",
            {table.name.name, schema});
        return rows.empty() || name == std::end(kRowIdNames) ? std::string() : std::string(*name);
    }

    // A name without a schema is looked for among the temporary tables first.
    std::string SchemaOf(const TableName& table) const {
        if (!table.schema.empty()) return table.schema;
        const TextRows rows = link().Query("SELECT schema FROM pragma_table_list(?)", {table.name});
        const bool isTemporary =
            std::ranges::any_of(rows, [](const TextRow& row) { return row.text(0) == "temp"; });
        return isTemporary ? "temp" : rows.empty() ? "main" : rows.front().text(0);
    }

    // Answers the columns of the primary key. The driver cuts a name at a dot, so they go by position.
    std::vector<std::string> ReadColumns(TableFacts& table, const std::string& schema) const {
        enum { kName, kDeclaration, kIsMandatory, kDefault, kIsGenerated, kPlaceInKey };
        std::vector<std::string> primary;
        size_t index = 0;
        for (const TextRow& row : link().Query(
                 R"(SELECT name, type, "notnull", dflt_value, hidden, pk FROM pragma_table_xinfo(?, ?))"
                 " WHERE hidden <> 1",
                 {table.name.name, schema})) {
            ColumnFacts& column = table.columns.at(index++);
            column.name = row.text(kName);
            const std::optional<DataType> type = TypeDeclaredAs(row.text(kDeclaration));
            column.type = type.value_or(DataType{});
            column.isUntyped = !type;
            column.isNullable = row.number(kIsMandatory) == 0;
            column.isComputed = row.number(kIsGenerated) != 0;
            column.hasDefault = row[kDefault].has_value();
            column.storesAsSent = type && type->kind() != CellKind::Decimal && type->code != adGUID;
            if (row.number(kPlaceInKey) != 0) primary.push_back(column.name);
        }
        return primary;
    }

    // An index of some rows does not make its columns unique, and one of an expression is not listed.
    void ReadIndexes(TableFacts& table, const std::string& schema) const {
        enum { kIndex, kIsPrimary, kIsUnique, kColumn, kIsDescending };
        for (const TextRow& row :
             link().Query(R"(SELECT i.name, i.origin = 'pk', i."unique" AND NOT i.partial, c.name, c."desc")"
                          " FROM pragma_index_list(?, ?) i, pragma_index_xinfo(i.name, ?) c"
                          " WHERE c.key ORDER BY i.seq DESC, c.seqno",
                          {table.name.name, schema, schema})) {
            AddIndexColumn(
                table, {row.text(kIndex), row.number(kIsPrimary) != 0, row.number(kIsUnique) != 0, {}, {}},
                row.text(kColumn), row.number(kIsDescending) != 0);
        }
        std::erase_if(table.indexes,
                      [](const IndexFacts& index) { return std::ranges::count(index.columns, "") > 0; });
    }

    bool bHasTriggers(const std::string& table) const {
        return !link()
                    .Query(
                        "SELECT 1 FROM (SELECT * FROM sqlite_master UNION ALL SELECT * FROM "
                        "sqlite_temp_master)"
                        " WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE",
                        {table})
                    .empty();
    }

    std::optional<int64_t> m_schemaVersion;
};

bool bIsPlainPath(const std::string& database) {
    return !database.starts_with("file:") && database != ":memory:";
}

std::string UriOf(const std::string& path) {
    constexpr std::pair<char, std::string_view> kEscapes[] = {{'%', "%25"}, {';', "%3B"}, {'?', "%3F"},
                                                              {'#', "%23"}, {'{', "%7B"}, {'}', "%7D"}};
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const auto escape = std::ranges::find(kEscapes, c, &std::pair<char, std::string_view>::first);
        uri += escape == std::end(kEscapes) ? std::string_view(&c, 1) : escape->second;
    }
    return uri;
}

std::string DatabaseOf(const Login& login) {
    std::string database = login.attributes.Effective("Database");
    if (database.empty()) Fail(E_FAIL, "The connection names no database file.");
    return database;
}

// The driver knows no braces and no users. The path goes as a URI, in which it needs none.
std::string ConnectionString(Login& login) {
    constexpr LONG kMillisecondsPerSecond = 1000;
    constexpr LONG kLongestWait = std::numeric_limits<LONG>::max() / kMillisecondsPerSecond;

    Attributes& attributes = login.attributes;
    if (const std::string database = DatabaseOf(login); bIsPlainPath(database)) {
        attributes.Set("Database", UriOf(database));
    }
    attributes.Remove("UID");
    attributes.Remove("PWD");
    attributes.Set("NoCreat", "1");
    for (const char* key : {"StepAPI", "NoTXN", "ShortNames", "LongNames", "BigInt", "JDConv"})
        attributes.Set(key, "0");
    attributes.SetDefault("FKSupport", "1");
    if (login.timeouts.command > 0) {
        attributes.SetDefault("Timeout", std::to_string(std::min(login.timeouts.command, kLongestWait) *
                                                        kMillisecondsPerSecond));
    }
    return attributes.Join([](const std::string& value) {
        if (value.find(';') != value.npos)
            Fail(adErrInvalidArgument, "A setting of SQLite's driver holds a semicolon.");
        return value;
    });
}

std::shared_ptr<Link> OpenLink(Login& login) {
    const LinkTraits traits = {.classify = Classify, .isTypeless = true, .takesDatesAsTexts = true};
    try {
        return std::make_shared<Link>(ConnectionString(login), traits, Timeouts{});
    } catch (ProviderError& error) {
        Diagnostic& failure = error.records.front();
        if (failure.native == kCannotOpenError)
            failure.message += ": the database file is missing or cannot be opened";
        throw;
    }
}

}  // namespace

std::unique_ptr<Driver> ConnectSqlite(Login login) {
    std::shared_ptr<Link> link = OpenLink(login);
    if (login.isReadOnly) link->Run("PRAGMA query_only = 1");

    // An unknown "name" is taken for a text, where an unknown `name` is an error.
    const DatabaseFacts facts = {.lexicon = {.nameQuotes = "\"`["},
                                 .quote = '`',
                                 .buffersResults = true,
                                 .hasLimit = true,
                                 .comparesLongValues = true,
                                 .comparesDatesAsTexts = true,
                                 .addsIdentityColumns = false,
                                 .scansNaively = true};
    return std::make_unique<SqliteDriver>(std::move(link), facts);
}

// An empty file is an empty database.
void CreateSqliteDatabase(const Login& login) {
    constexpr FileMode kNewFile = {FileAccess::Write, FileShare::ReadWrite, FileDisposition::CreateNew};
    const std::string path = DatabaseOf(login);
    if (!bIsPlainPath(path)) Fail(E_FAIL, "Only a database that is named by its path can be created.");

    const std::u16string filePath = FromUtf8(path);
    if (LocalFile file; !file.bOpen(filePath.c_str(), kNewFile)) {
        Fail(E_FAIL,
             "The database file cannot be created (system error " + std::to_string(GetLastError()) + ").");
    }
    try {
        ConnectSqlite(login);
    } catch (...) {
        bRemoveFile(filePath.c_str());
        throw;
    }
}

}  // namespace zdoldb::odbc
