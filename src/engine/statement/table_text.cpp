// The texts that define a table: CREATE TABLE, CREATE INDEX and DROP TABLE.
#include <algorithm>
#include <optional>

#include "engine/file/data_file.h"
#include "engine/statement/statement_text.h"
#include "sql/scanner.h"

namespace zdoldb {
namespace {

// The first version of a description that tells whether it manages NULL.
constexpr int32_t kDescriptionWithNulls = 6;

// A table has one: its automatic identifier, else the key flagged so, else its first unique column.
// A composite one is made as an index.
const CNatColumnValue* pFindPrimaryKey(const CNatRecordContext& record) {
    // The automatic identifier wins over a column flagged as primary key, which then gets no
    // PRIMARY KEY of its own.
    if (const CNatColumnValue* identity = record.pGetIdentityColumn()) return identity;
    const CNatRecordContext::Columns columns = record.FieldColumns();
    auto key = std::ranges::find_if(columns, [](auto* column) { return column->Item().bIsPrimaryKey(); });
    if (key == columns.end()) {
        key = std::ranges::find_if(columns, [](auto* column) { return column->Item().bIsUniqueKey(); });
    }
    return key == columns.end() ? nullptr : *key;
}

// Answers true only when the descriptions are able to say so. Each version test stands before the
// call that depends on it, and the chain stops at the first false, so an older table or item
// description is not asked and its column simply gets no NOT NULL.
bool bIsMandatory(const CNatStatement& statement, const IItemDesc& item) {
    const ITableDesc& table = *statement.File().piGetTableDesc();
    return table.nInterfaceSlot2() >= kDescriptionWithNulls && table.nTableSlot29() != 0 &&
           statement.Connection().bCheckItem(item) &&
           item.nInterfaceVersion() >= IItemDesc::kVersionWithNullability && !item.bAllowsDuplicates();
}

CNatString BuildColumnConstraints(const CNatStatement& statement, const CNatColumnValue& column) {
    CNatString constraints;
    // The comparison is by address, so one column at most becomes the key. With no identifier and
    // no flagged key, two unique columns A and B give A PRIMARY KEY and B UNIQUE: the chosen
    // column does not carry both words.
    if (&column == pFindPrimaryKey(statement.Record())) {
        constraints = u" PRIMARY KEY ";
    } else if (column.Item().bIsUniqueKey()) {
        constraints = u" UNIQUE ";
    }
    if (bIsMandatory(statement, column.Item())) constraints += u" NOT NULL ";
    return constraints;
}

// An empty answer means that the column is not computed, and the caller relies on that to decide
// whether the column needs a type. The bracket closed here has to be opened by `computedStart`.
CNatString BuildComputedColumn(const CNatConnection& connection, const IItemDesc& item) {
    const TextView expression = TextOf(item.pszGetComputedExpression());
    if (expression.empty()) return {};
    CNatString text = Concat(connection.Dbms().computedStart, expression, u")");
    if (item.bIsPersisted()) text += connection.Dbms().storedWord;
    return text;
}

// Answers nullopt when no SQL type can be given for the column. The caller then gives up the whole
// table.
std::optional<CNatString> BuildColumnDefinition(const CNatStatement& statement, const CNatColumnValue& column,
                                                CNatErrorInfo* error) {
    CNatConnection& connection = statement.Connection();
    const CNatString computed = BuildComputedColumn(connection, column.Item());

    CNatString type;
    // An ordinary column needs its type. A computed one gets it only in a dialect that wants the
    // type beside the expression, and otherwise a type that cannot be translated does no harm
    // because it is not asked for.
    const bool hasType = computed.empty() || connection.Dbms().computedTakesType;
    if (hasType && !connection.bGetColumnTypeSql(column.Item(), type, error)) return std::nullopt;

    CNatString definition = column.pszGetQuotedSqlName();
    // The order is that of the SQL text: name, type, expression, constraints. An empty piece is
    // skipped, so it adds no separator.
    for (const CNatString& piece : {type, computed, BuildColumnConstraints(statement, column)}) {
        if (!piece.empty()) definition.AppendSeparated(u" ", piece);
    }
    return definition;
}

// The end of "( n )" when that follows in the scanner and n is above the limit.
std::optional<size_t> EndOfOversize(SqlScanner scanner, uint32_t limit) {
    // The scanner is a copy, so looking ahead here does not move the caller's scanner.
    const std::optional<SqlToken> opening = scanner.Next();
    const std::optional<SqlToken> size = scanner.Next();
    const std::optional<SqlToken> closing = scanner.Next();
    // Testing `closing` covers the two tokens before it: when the third one exists, so do the
    // first and the second. They may be dereferenced only after that test.
    if (!closing || !opening->bIsSymbol(u'(') || !size->bIsNumber() || !closing->bIsSymbol(u')')) return {};
    // A size equal to the limit still fits. With a limit of 4000, "(4000)" is left alone and
    // "(4001)" answers the position just after its closing bracket.
    return nTextToInt64(size->text) > limit ? std::optional(closing->end) : std::nullopt;
}

}  // namespace

bool bBuildCreateTable(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error) {
    CNatString table;
    if (!statement.File().bGetQuotedTableName(table, error)) return false;

    // The columns are gathered apart, and `sql` is touched only once all of them have a
    // definition. A failure on the way leaves it as it came.
    CNatString columns;
    for (const CNatColumnValue* column : statement.Record().FieldColumns()) {
        const std::optional<CNatString> definition = BuildColumnDefinition(statement, *column, error);
        if (!definition) return false;
        columns.AppendSeparated(u", ", *definition);
    }
    sql.SetStatementKind(StatementKind::CreateTable);
    sql.AppendSqlText(Concat(u"CREATE TABLE ", table, u"( ", columns, u" )"));
    return true;
}

bool bBuildCreateIndex(const CNatStatement& statement, CNatColumnValue& key, TextView name, CNatSqlText& sql,
                       CNatErrorInfo* error) {
    CNatString table;
    if (!statement.File().bGetQuotedTableName(table, error)) return false;

    CTextList columns;
    // A composite key gives one name for each of its parts, in the order of the key. Only the
    // column is taken from a part.
    for (const SortItem& part : KeyColumns(key)) columns.AppendItem(part.column->pszGetQuotedSqlName());
    const TextView unique = key.Item().bIsUniqueKey() ? u"UNIQUE" : u"";
    // An index has the same statement kind as a table; code that looks at the kind cannot tell
    // them apart.
    sql.SetStatementKind(StatementKind::CreateTable);
    sql.AppendSqlText(
        Concat(u"CREATE ", unique, u" INDEX ", name, u" ON ", table, u" ( ", columns.text(), u" ) "));
    return true;
}

bool bBuildDropTable(const CNatStatement& statement, CNatSqlText& sql, CNatErrorInfo* error) {
    CNatString table;
    if (!statement.File().bGetQuotedTableName(table, error)) return false;
    sql.SetStatementKind(StatementKind::DropTable);
    sql.AppendSqlText(u"DROP TABLE " + table);
    sql.AppendSqlText(statement.Connection().Dbms().dropCascade);
    return true;
}

// With a limit of 4000, a varying type VARCHAR and a long type TEXT, "a VARCHAR(9000), b
// VARCHAR(50)" becomes "a TEXT, b VARCHAR(50)". Names without a limit leave the text alone.
bool bReplaceOversizeTypes(CNatString& sql, const TextTypeNames& names, Backslash backslash) {
    if (!names.maxLength) return false;
    CNatString replaced;
    size_t copied = 0;
    SqlScanner scanner(sql, backslash);
    while (const std::optional<SqlToken> token = scanner.Next()) {
        if (!token->bIsWord(names.varying)) continue;
        if (const std::optional<size_t> end = EndOfOversize(scanner, *names.maxLength)) {
            // `copied` is where the part of `sql` not yet taken over begins. The text before the
            // type is copied, the long type is added, and `copied` jumps over the bracketed size
            // so that it is dropped.
            replaced.Append(sql.Mid(copied, token->start - copied)).Append(names.longText);
            copied = *end;
        }
    }
    // A replacement ends after its closing bracket, so `copied` is above zero as soon as there was
    // one. The positions count in the unchanged text, which is why `sql` is assigned after the
    // scan and not during it.
    if (copied == 0) return false;
    sql = replaced + sql.MidFrom(copied);
    return true;
}

}  // namespace zdoldb
