// The stand-in runtime's analysis of a query.
//
//     const auto query = Query::Analyse(u"SELECT name FROM customer WHERE city = {city}", findTable,
//                                       {{u"city", CNatTypedValue::FromText(u"Lyon")}});
//
// It reads SELECT (joins, nested queries, GROUP BY, HAVING, ORDER BY, TOP and LIMIT), INSERT, UPDATE
// and DELETE. A name is quoted as "…", `…` or […], a parameter is written {name}, and a date or a time
// is the text of its digits, such as '20240131'. Anything else, a UNION for one, goes as a raw text.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "host/query/query_error.h"
#include "values/typed_value.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/query.h"

namespace zdoldb::host {

struct Statement;
struct Token;

// The description of the table of that name, or null.
using TableFinder = std::function<HostRef<ITableDesc>(TextView name)>;

// The values of a query's parameters, by name.
using QueryValues = std::map<CNatString, CNatTypedValue>;

// A text, its analysis and its parameters. The three ways to make one throw a `QueryError` for a text
// that they cannot read, and for a table, a column or a parameter that does not exist.
class Query final : public HostInterfaceHeader<IQueryOwner>, public IQueryParameters {
public:
    // A statement, for the library to rewrite in the database's own SQL.
    static HostRef<Query> Analyse(TextView text, const TableFinder& findTable, QueryValues values = {});

    // The condition of a filter on `table`, such as "price > {least} AND city = 'Lyon'".
    static HostRef<Query> Condition(TextView text, ITableDesc& table, QueryValues values = {});

    // A text in the database's own SQL, of which only the parameters are read.
    static HostRef<Query> Raw(TextView text, QueryValues values = {});

    // What the library is given.
    IQueryAnalysis& Analysis() const;
    const CNatString& Text() const { return m_text; }

    // A prepared raw text keeps its statement between runs, and each run takes the present values.
    void SetPrepared(bool prepared) { m_prepared = prepared; }
    void SetValue(TextView name, CNatTypedValue value) { m_values.at(name) = std::move(value); }

    // What the handshake answers. Without a version it refuses the library.
    std::optional<int32_t> SqlModuleVersion() const { return m_sqlModuleVersion; }
    void SetSqlModuleVersion(std::optional<int32_t> version) { m_sqlModuleVersion = version; }

    // For the parser and the resolver: list a {name} of the text and answer its value; list a column
    // of the text; look a table up, once for each name.
    const CNatTypedValue& AddParameter(const Token& marker);
    void AddColumnReference(QuerySpan span, const CNatString& table, const CNatString& column);
    ITableDesc* piLoadTable(TextView name, const TableFinder& findTable);

    uint32_t AddRef() override { return ++m_references; }
    uint32_t Release() override;
    ITableDesc* piFindTable(const char16_t* name) const override;
    Bool32 bIsPrepared() const override { return m_prepared; }
    const CNatTypedValue* pFindParameter(const char16_t* name) const override;
    const QueryParameter* pNextParameter(QueryCursor* cursor) const override;
    const QueryColumnReference* pNextColumnReference(QueryCursor* cursor) const override;

private:
    static constexpr int32_t kSqlModuleVersion = 41;

    Query(CNatString text, QueryValues values);
    ~Query();

    std::atomic<uint32_t> m_references = 0;
    CNatString m_text;
    QueryValues m_values;
    bool m_prepared = false;
    std::optional<int32_t> m_sqlModuleVersion = kSqlModuleVersion;

    std::vector<std::pair<CNatString, HostRef<ITableDesc>>> m_tables;
    std::vector<QueryParameter> m_parameters;
    std::vector<QueryColumnReference> m_columnReferences;
    std::deque<CNatString> m_referencedNames;
    std::unique_ptr<Statement> m_statement;
};

// The item that the result of a query is first read along.
class QueryBrowse final : public IQueryBrowse {
public:
    explicit QueryBrowse(TextView item, uint32_t readOptions = 0)
        : m_item(item), m_readOptions(readOptions) {}

    const char16_t* pszGetItemName() const override { return m_item.empty() ? nullptr : m_item.psz(); }
    uint32_t nGetReadOptions() const override { return m_readOptions; }

private:
    CNatString m_item;
    uint32_t m_readOptions;
};

}  // namespace zdoldb::host
