/*
 * Describes tables and types from what the driver reports, and writes names and column types in
 * SQL. ReadTable describes an empty query, has ReadDetails add the indexes, sorts them and picks a
 * key, each step using the one before. The rows of SQLGetTypeInfo serve to spot a guessed text
 * size, to list types and to declare a new column. Index and key lists grow row by row through
 * helpers that look at the last entry alone, so callers must hand over grouped rows.
 */
#include "ado_on_odbc/drivers/driver.h"

#include "ado_on_odbc/odbc/api.h"
#include "ado_on_odbc/odbc/statement.h"

namespace zdoldb::odbc {
namespace {

// A row with two values gives the same type for unsigned columns too, as unsignedType starts as a
// copy of type: SQL_REAL is adSingle either way.
struct SqlType {
    SQLSMALLINT sqlType;
    DataTypeEnum type;
    DataTypeEnum unsignedType = type;
};

// Every text is Unicode here, whatever the database keeps it in.
constexpr SqlType kSqlTypes[] = {
    {SQL_BIT, adBoolean},
    {SQL_TINYINT, adTinyInt, adUnsignedTinyInt},
    {SQL_SMALLINT, adSmallInt, adUnsignedSmallInt},
    {SQL_INTEGER, adInteger, adUnsignedInt},
    {SQL_BIGINT, adBigInt, adUnsignedBigInt},
    {SQL_REAL, adSingle},
    {SQL_FLOAT, adDouble},
    {SQL_DOUBLE, adDouble},
    {SQL_NUMERIC, adNumeric},
    {SQL_DECIMAL, adNumeric},
    {SQL_TYPE_DATE, adDBDate},
    {SQL_TYPE_TIME, adDBTime},
    {SQL_TYPE_TIMESTAMP, adDBTimeStamp},
    {SQL_CHAR, adWChar},
    {SQL_WCHAR, adWChar},
    {SQL_VARCHAR, adVarWChar},
    {SQL_WVARCHAR, adVarWChar},
    {SQL_GUID, adVarWChar},
    {SQL_BINARY, adBinary},
    {SQL_VARBINARY, adVarBinary},
    {SQL_LONGVARBINARY, adLongVarBinary},
};

// The texts that are not long ones, whose values a driver says how long they may be.
constexpr SQLSMALLINT kShortTextTypes[] = {SQL_CHAR, SQL_WCHAR, SQL_VARCHAR, SQL_WVARCHAR};

// A type that is asked for, and the one that stands for it.
constexpr std::pair<DataTypeEnum, DataTypeEnum> kSynonyms[] = {
    {adChar, adWChar},      {adVarChar, adVarWChar}, {adLongVarChar, adLongVarWChar},
    {adDecimal, adNumeric}, {adDate, adDBTimeStamp},
};

// The columns of the result of `SQLGetTypeInfo`.
enum TypeInfoColumn {
    kName = 0,
    kSqlType = 1,
    kSize = 2,
    kCreateParameters = 5,
    kUnsigned = 9,
    kAutomatic = 11
};

TextRows ReadTypeInfo(Link& link) {
    return link.QueryCatalog([](SQLHSTMT handle) { return SQLGetTypeInfo(handle, SQL_ALL_TYPES); });
}

// A largest size is not a column's size, and must not make a type a long one.
DriverColumn ColumnOfType(const TextRow& row) {
    // typeName stays empty, so bGuessesSize answers false at once and TypeOf goes by the table of
    // SQL types.
    DriverColumn column;
    column.sqlType = static_cast<int16_t>(row.number(kSqlType));
    column.size = 1;
    column.isUnsigned = row.number(kUnsigned) == SQL_TRUE;
    return column;
}

// Long types and types without creation parameters are declared by name alone. The >= relies on
// the order of CellKind: the kinds from Text onwards take a size.
TypeName::Arguments ArgumentsOf(const DataType& type, const TextRow& row) {
    if (row.text(kCreateParameters).empty() || type.bIsLong()) return TypeName::Arguments::None;
    if (type.code == adNumeric) return TypeName::Arguments::PrecisionAndScale;
    return type.kind() >= CellKind::Text ? TypeName::Arguments::Size : TypeName::Arguments::None;
}

RuleEnum RuleNamed(std::string_view action) {
    if (action == "CASCADE") return adRICascade;
    if (action == "SET NULL") return adRISetNull;
    return action == "SET DEFAULT" ? adRISetDefault : adRINone;
}

int nRankOf(const IndexFacts& index) { return index.isPrimary ? 0 : index.isUnique ? 1 : 2; }

// The columns of the first unique index in which none can be NULL.
std::vector<size_t> KeyOf(const TableFacts& table) {
    for (const IndexFacts& index : table.indexes) {
        std::vector<size_t> key;
        for (const std::string& name : index.columns) {
            const std::optional<size_t> column = table.nFindColumn(name);
            if (column && !table.columns[*column].isNullable) key.push_back(*column);
        }
        // A nullable or unknown column was left out above, so the sizes differ and the index is
        // passed over: unique (a, b) with b nullable gives a key of 1 column against 2.
        if (index.isUnique && key.size() == index.columns.size()) return key;
    }
    return {};
}

}  // namespace

std::string Driver::Quoted(std::string_view name) const {
    if (name.find('\0') != name.npos) Fail(adErrInvalidArgument, "A name holds a zero character.");
    // Such a driver does not know backticks as quotes, so it would take a ? in a name between them
    // for a marker. Double quotes are marks that it knows.
    const bool misleadsDriver = m_facts.scansNaively && name.find_first_of("'\"?;{}") != name.npos;
    const char quote = misleadsDriver ? '"' : m_facts.quote;
    return Enclosed(name, quote, quote);
}

std::string Driver::Quoted(const TableName& table) const {
    return table.schema.empty() ? Quoted(table.name) : Quoted(table.schema) + "." + Quoted(table.name);
}

std::string Driver::ExactOperand(const std::string& column, CellKind) const { return column; }

std::optional<std::string> Driver::UnroundedValue(const std::string&, const DataType&) const { return {}; }

DataType Driver::TypeOf(const DriverColumn& column) const {
    const auto row = std::ranges::find(kSqlTypes, column.sqlType, &SqlType::sqlType);
    // Long text is the fallback, as it sets no size that a value could exceed. SQL_LONGVARCHAR
    // ends here too, having no row in the table.
    if (row == std::end(kSqlTypes) || bGuessesSize(column)) return DataType::Of(adLongVarWChar);
    return DataType::Of(column.isUnsigned ? row->unsignedType : row->type, column.size, column.digits);
}

// A driver describes a type that it does not know as a text of the largest size that it gives its own,
// whatever the values hold.
bool Driver::bGuessesSize(const DriverColumn& column) const {
    if (column.typeName.empty() ||
        std::ranges::find(kShortTextTypes, column.sqlType) == std::end(kShortTextTypes))
        return false;
    if (!m_types) m_types = ReadTypeInfo(link());
    int64_t largest = 0;
    for (const TextRow& type : *m_types) {
        if (bSameName(type.text(kName), column.typeName)) return false;
        if (type.number(kSqlType) == column.sqlType) largest = std::max(largest, type.number(kSize));
    }
    // If the longest listed VARCHAR is 255, a column of an unlisted type that is described as
    // VARCHAR with 255 counts as a guess, and one with 40 does not. With no listed type of that
    // kind largest stays 0, and a size of 0 or more counts as a guess.
    return column.size >= largest;
}

std::vector<ProviderType> Driver::ListTypes() const {
    std::vector<ProviderType> types;
    for (const TextRow& row : ReadTypeInfo(link())) {
        if (std::ranges::count(types, row.text(kName), &ProviderType::name) > 0) continue;
        const bool isLimited = row[kSize] && row.number(kSize) >= 0;
        types.push_back({row.text(kName), Driver::TypeOf(ColumnOfType(row)),
                         isLimited ? std::optional(row.number(kSize)) : std::nullopt});
    }
    return types;
}

std::optional<std::string> Driver::DeclaredType(std::span<const TypeName> names,
                                                const ColumnRequest& column) {
    DataTypeEnum wanted = column.type;
    for (const auto& [synonym, type] : kSynonyms) {
        if (wanted == synonym) wanted = type;
    }
    const auto found = std::ranges::find(names, wanted, &TypeName::type);
    if (found == names.end()) return std::nullopt;
    if (found->arguments == TypeName::Arguments::None) return std::string(found->name);

    const bool hasScale = found->arguments == TypeName::Arguments::PrecisionAndScale;
    const LONG size = hasScale ? column.precision : column.size;
    // A size must be positive and within the type's limit, where 0 means no limit. With DECIMAL
    // and a limit of 38, precision 10 and scale 2 give DECIMAL(10,2); precision 40, or scale 12
    // with precision 10, gives nothing.
    if (size <= 0 || (found->largest > 0 && size > found->largest)) return std::nullopt;
    if (hasScale && column.scale > size) return std::nullopt;
    const std::string scale = hasScale ? "," + std::to_string(column.scale) : "";
    return std::string(found->name) + "(" + std::to_string(size) + scale + ")";
}

std::optional<std::string> Driver::Declaration(const ColumnRequest& column) const {
    // The entries of names hold views into these rows, which must therefore outlive the call to
    // DeclaredType; that copies the chosen name into its result.
    const TextRows rows = ReadTypeInfo(link());
    std::vector<TypeName> names;
    for (const TextRow& row : rows) {
        // An identity column is matched with self-numbering types alone, and other columns with
        // the rest, so neither can get a type of the other group.
        if (!row.at(kName) || (row.number(kAutomatic) == SQL_TRUE) != column.isIdentity) continue;
        const DataType type = Driver::TypeOf(ColumnOfType(row));
        names.push_back(
            {type.code, *row[kName], ArgumentsOf(type, row), static_cast<LONG>(row.number(kSize))});
    }
    return DeclaredType(names, column);
}

void Driver::Begin() { link().SetAutoCommit(false); }

void Driver::Commit() {
    link().EndTransaction(SQL_COMMIT);
    link().SetAutoCommit(true);
}

void Driver::Rollback() {
    // The rollback must come first: in ODBC, turning autocommit on commits a transaction that is
    // still open.
    link().EndTransaction(SQL_ROLLBACK);
    link().SetAutoCommit(true);
}

TableFacts Driver::ReadTable(const TableName& name) const {
    TableFacts table;
    table.name = name;
    const std::vector<DriverColumn> columns =
        link().Run("SELECT * FROM " + Quoted(name) + " WHERE 0=1")->Describe();
    for (const DriverColumn& column : columns) {
        table.columns.push_back({.name = column.label,
                                 .type = TypeOf(column),
                                 .described = column,
                                 .isNullable = column.isNullable,
                                 .isIdentity = column.isAutoIncrement});
    }
    ReadDetails(table);
    // Has to wait for the complete list, as AddIndexColumn compares with the last entry, which
    // sorting moves. The primary index comes first, so KeyOf prefers it to other unique ones.
    std::ranges::stable_sort(table.indexes, {}, nRankOf);
    table.key = KeyOf(table);
    if (table.key.empty()) IdentifyWithoutKey(table);
    return table;
}

// Stores positions of columns, and relies on isComputed as ReadDetails has left it. With an
// integer column 0 and a long text column 1, witnesses becomes {0} unless comparesLongValues is
// set.
void Driver::IdentifyWithoutKey(TableFacts& table) const {
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const ColumnFacts& column = table.columns[i];
        if (!column.isComputed && (m_facts.comparesLongValues || !column.type.bIsLong())) {
            table.witnesses.push_back(i);
        }
    }
}

void Driver::AddIndexColumn(TableFacts& table, IndexFacts index, const std::string& column,
                            bool isDescending) {
    // Successive rows (ix, a) and (ix, b) make one index with columns {a, b}; with another index
    // between them, ix would be added twice. The flags in index count on its first row and are
    // dropped on later ones.
    if (table.indexes.empty() || table.indexes.back().name != index.name)
        table.indexes.push_back(std::move(index));
    table.indexes.back().columns.push_back(column);
    table.indexes.back().descending.push_back(isDescending);
}

void Driver::AddKeyColumn(std::vector<ForeignKey>& keys, ForeignKey key, const std::string& column,
                          const std::string& relatedColumn) {
    // Groups as AddIndexColumn does, so two neighbouring keys need different names to stay apart.
    // Table and rules come from a key's first row.
    if (keys.empty() || keys.back().name != key.name) keys.push_back(std::move(key));
    keys.back().columns.push_back(column);
    keys.back().relatedColumns.push_back(relatedColumn);
}

void Driver::AddKeyRow(std::vector<ForeignKey>& keys, const std::string& name, const TextRow& row) {
    enum { kRelatedTable = 1, kUpdateRule, kDeleteRule, kColumn, kRelatedColumn };
    ForeignKey key{
        name, row.text(kRelatedTable), RuleNamed(row.text(kUpdateRule)), RuleNamed(row.text(kDeleteRule)), {},
        {}};
    AddKeyColumn(keys, std::move(key), row.text(kColumn), row.text(kRelatedColumn));
}

}  // namespace zdoldb::odbc
