/*
 * Builds a Query in one of three ways and then answers lookups on it. Analyse and Condition parse
 * the text and resolve its names, whereas Raw only scans it. During that work the parser and
 * resolver call back to fill the parameter, column and table lists. The records in those lists
 * point into m_values and m_referencedNames, so those strings and values must stay where they are
 * for the query's life.
 */
#include "host/query/query.h"

#include <algorithm>

#include "core/host_locale.h"
#include "host/query/parser.h"
#include "host/query/resolver.h"
#include "host/query/syntax.h"

namespace zdoldb::host {
namespace {

// The cursor is an index that the caller keeps, 0 for the first record. At the end the answer is
// null and the cursor stays put, so further calls also give null.
template <class Record>
const Record* pNext(const std::vector<Record>& records, QueryCursor* cursor) {
    return *cursor < records.size() ? &records[(*cursor)++] : nullptr;
}

// Both ends belong to the span: 4 to 9 is six characters.
int64_t nLengthOf(QuerySpan span) { return span.end - span.start + 1; }

}  // namespace

Query::Query(CNatString text, QueryValues values) : m_text(std::move(text)), m_values(std::move(values)) {}
Query::~Query() = default;

HostRef<Query> Query::Analyse(TextView text, const TableFinder& findTable, QueryValues values) {
    const HostRef<Query> query(new Query(text, std::move(values)));
    query->m_statement = Parser(*query).ParseStatement();
    ResolveNames(*query->m_statement, findTable);
    return query;
}

HostRef<Query> Query::Condition(TextView text, ITableDesc& table, QueryValues values) {
    // The added space moves every position by one: in "price > 5" the column stands at 1, also in
    // errors and column references.
    const HostRef<Query> query(new Query(Concat(u" ", text), std::move(values)));
    query->m_statement = Parser(*query).ParseCondition(table.pszGetName());
    // Answers for the filter's own table alone, so a nested query on another table is refused as
    // unknown.
    ResolveNames(*query->m_statement, [&](TextView name) {
        return HostRef<ITableDesc>(bEqualsHost(name, table.pszGetName()) ? &table : nullptr);
    });
    return query;
}

HostRef<Query> Query::Raw(TextView text, QueryValues values) {
    const HostRef<Query> query(new Query(text, std::move(values)));
    // No names are resolved, so the tables and column references stay empty.
    query->m_statement = Parser(*query).ScanRawText();
    return query;
}

IQueryAnalysis& Query::Analysis() const { return *m_statement; }

uint32_t Query::Release() {
    // Kept in a local because no member may be read after the delete.
    const uint32_t left = --m_references;
    if (left == 0) delete this;
    return left;
}

const CNatTypedValue& Query::AddParameter(const Token& marker) {
    const auto found = m_values.find(marker.Content());
    if (found == m_values.end()) {
        throw QueryError(FormatText(u"The parameter %s has no value.", marker.text), marker.span.start);
    }
    const auto& [name, value] = *found;
    // Each marker gets its own record, so a {city} written twice is listed twice with the same
    // value. The pointers hold because a std::map does not move its elements, and SetValue assigns
    // in place.
    m_parameters.push_back(
        {marker.span.start, nLengthOf(marker.span), &value, name.psz(), nValueOf(ParameterFlag::Named)});
    return value;
}

void Query::AddColumnReference(QuerySpan span, const CNatString& table, const CNatString& column) {
    const QueryColumnReference reference{span.start, nLengthOf(span),
                                         m_referencedNames.emplace_back(column).psz(),
                                         m_referencedNames.emplace_back(table).psz()};
    // The resolver does not go in text order, for instance it reaches join conditions after the
    // select list. Inserting by position keeps the list sorted.
    const auto place =
        std::ranges::upper_bound(m_columnReferences, span.start, {}, &QueryColumnReference::position);
    m_columnReferences.insert(place, reference);
}

ITableDesc* Query::piLoadTable(TextView name, const TableFinder& findTable) {
    if (ITableDesc* known = piFindTable(CNatString(name).psz())) return known;
    return m_tables.emplace_back(name, findTable(name)).second.get();
}

ITableDesc* Query::piFindTable(const char16_t* name) const {
    for (const auto& [known, table] : m_tables) {
        if (bEqualsHost(known, TextOf(name))) return table.get();
    }
    return nullptr;
}

const CNatTypedValue* Query::pFindParameter(const char16_t* name) const {
    const auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

const QueryParameter* Query::pNextParameter(QueryCursor* cursor) const { return pNext(m_parameters, cursor); }

const QueryColumnReference* Query::pNextColumnReference(QueryCursor* cursor) const {
    return pNext(m_columnReferences, cursor);
}

}  // namespace zdoldb::host
