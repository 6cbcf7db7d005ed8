/*
 * Builds queries on SCHEMATA and TABLES and turns their rows into text separated by tabs and line
 * breaks. The table kind flags become a WHERE condition through kTableKinds, which both lists of
 * tables share. Listing by schema takes one query for the schema names and, if table kinds are
 * asked for, one more for each schema; bListTablesWithSchema gets everything from a single query.
 */
#include "component/listing/information_schema.h"

#include "component/listing/list_text.h"
#include "component/run_sql.h"
#include "core/containers.h"

namespace zdoldb {
namespace {

constexpr TextView kSchemaQuery = u"SELECT SCHEMA_NAME FROM INFORMATION_SCHEMA.SCHEMATA ORDER BY SCHEMA_NAME";

struct TableKind {
    ListFlag flag;
    TextView condition;
};

constexpr TableKind kTableKinds[] = {
    {ListFlag::Tables, u"TABLE_TYPE='BASE TABLE'"},
    {ListFlag::SystemTables, u"TABLE_TYPE='SYSTEM TABLE'"},
    {ListFlag::Views, u"TABLE_TYPE='VIEW'"},
};

// Appends the first column of every row, with `separator` between them.
bool bRunSqlIntoText(CNatString& text, CNatConnection& connection, TextView sql, TextView separator,
                     CNatErrorInfo* error) {
    constexpr int64_t kFirstColumnOnly = 1;
    return bForEachRow(connection, sql, error, [&](CNatSqlResult& row) {
        // The row number decides, not whether the text is empty, because the caller may already
        // have put a schema name and a tab there.
        if (row.nGetCurrentRow() > 0) text += separator;
        return row.bAppendRowText(text, {}, kFirstColumnOnly, error);
    });
}

bool bAppendTableRecord(CNatString& list, CNatSqlResult& row, ListFlags flags, CNatErrorInfo* error) {
    // The positions follow the SELECT list in bListTablesWithSchema.
    enum Column { kName, kSchema, kType };
    CNatTypedValue name, schema, type;
    if (!row.bGetColumnValueText(name, kName, error) || !row.bGetColumnValueText(schema, kSchema, error) ||
        !row.bGetColumnValueText(type, kType, error)) {
        return false;
    }
    const TextView typeName = bEqualsNoCase(type.text(), u"BASE TABLE") ? u"TABLE" : type.text();
    // For a base table t1 in shop, the plain record is shop.t1 and the extended one has the fields
    // t1, shop, an empty one and TABLE.
    list.AppendSeparated(kRecordSeparator,
                         flags.has(ListFlag::Extended)
                             ? FormatText(u"%s\t%s\t\t%s", name.text(), schema.text(), typeName)
                             : Concat(schema.text(), u'.', name.text()));
    return true;
}

}  // namespace

CNatString BuildTableTypeFilter(ListFlags flags) {
    CNatString filter;
    for (const TableKind& kind : kTableKinds) {
        if (flags.has(kind.flag)) filter.AppendSeparated(u" OR ", kind.condition);
    }
    return filter;
}

CNatString BuildTableQuery(TextView schema, const CNatConnection& connection, ListFlags flags) {
    CNatTextBuffer literal = connection.NewTextBuffer();
    connection.TextToSqlLiteral(literal, schema);

    CNatString sql = u"SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE ";
    // AND binds tighter than OR, so the brackets are needed to keep all the kinds within the one
    // schema.
    if (flags.hasAny(kAnyTableKind)) sql.AppendFormat(u"(%s) AND ", BuildTableTypeFilter(flags));
    return sql.AppendFormat(u"TABLE_SCHEMA = %s ORDER BY TABLE_NAME", literal.pszGetTextW());
}

bool bListSchemasOnConnection(CNatString& list, CNatConnection& connection, ListFlags flags,
                              CNatErrorInfo* error) {
    list.Clear();
    if (!bRunSqlIntoText(list, connection, kSchemaQuery, kFieldSeparator, error)) return false;
    if (!flags.hasAny(kAnyTableKind)) return true;

    // Up to here the list is just the schema names with tabs between them; it is split and then
    // rebuilt as one record for each schema.
    CNatStringList schemas = CNatStringList::Split(list, kFieldSeparator);
    if (flags.has(ListFlag::Sorted)) schemas.SortNoCase();

    list.Clear();
    for (const CNatString& schema : schemas) {
        // A schema without tables of those kinds still gets its record, the name and a tab.
        list.AppendSeparated(kRecordSeparator, schema) += kFieldSeparator;
        if (!bRunSqlIntoText(list, connection, BuildTableQuery(schema, connection, flags), kFieldSeparator,
                             error))
            return false;
    }
    return true;
}

bool bListTablesWithSchema(CNatTypedValue& list, CNatConnection& connection, TextView condition,
                           ListFlags flags, CNatErrorInfo* error) {
    list.SetText({});
    // With no kind the WHERE would have no condition, so the answer is an empty list and no query
    // is run.
    if (!flags.hasAny(kAnyTableKind)) return true;

    // Without the brackets a condition would restrict only the last kind.
    CNatString filter = BuildTableTypeFilter(flags);
    if (!condition.empty()) filter = FormatText(u"(%s) %s", filter, condition);
    const CNatString sql =
        Concat(u"SELECT TABLE_NAME, TABLE_SCHEMA, TABLE_TYPE FROM INFORMATION_SCHEMA.TABLES WHERE ", filter,
               u" ORDER BY TABLE_SCHEMA, TABLE_NAME");

    CNatString records;
    const bool listed = bForEachRow(connection, sql, error, [&](CNatSqlResult& row) {
        return bAppendTableRecord(records, row, flags, error);
    });
    list.SetText(flags.has(ListFlag::Sorted) ? SortTextLines(records) : records);
    return listed;
}

}  // namespace zdoldb
