// Copying the text of a query into a dialect, with some of its pieces written anew.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/failure.h"
#include "core/text.h"
#include "sql/query/desc_snapshot.h"
#include "sql/scanner.h"
#include "sql/sql_text.h"

namespace zdoldb {

// What becomes of the numbers that a query's text spells out.
enum class Numbers { Bound, AsWritten };

// One rewrite, which may draw on several texts. It remembers its first failure, after which the steps
// that are left do no harm: so they answer nothing, and the entry point asks `bSucceeded` once.
class Rewrite {
public:
    Rewrite(CNatSqlText& dialect, CNatErrorInfo* error, Numbers numbers = Numbers::Bound)
        : m_dialect(dialect), m_error(error), m_numbers(numbers) {}

    CNatSqlText& Dialect() const { return m_dialect; }
    CNatConnection& Connection() const { return m_dialect.Connection(); }
    DbmsKind nGetDbmsKind() const { return Connection().nGetDbmsKind(); }
    Numbers nGetNumbers() const { return m_numbers; }

    bool bSucceeded() const { return m_succeeded; }
    void Fail() { m_succeeded = false; }
    void Fail(Failure failure, Site site);

    void Append(TextView sql) { m_dialect.AppendSqlText(sql); }

    // Null after a failure.
    CNatSqlParameter* pAppendValue(const CNatTypedValue& value, ParameterOptions options);

    // `name` in quotes, after its quoted `qualifier` and a dot unless that is empty.
    CNatString QuotedName(TextView name, TextView qualifier = {});

    // The computed items whose expressions are being written, outermost first.
    std::vector<const ISelectEntry*>& OpenItems() { return m_openItems; }

private:
    CNatSqlText& m_dialect;
    CNatErrorInfo* m_error;
    Numbers m_numbers;
    bool m_succeeded = true;
    std::vector<const ISelectEntry*> m_openItems;
};

// Moves through one query's text from left to right. What lies behind its position has been copied
// or passed over. A span that lies behind it, or beyond the text, copies nothing.
//
// The runtime's own spellings mean nothing to a database, so copying puts a parameter in place of its
// marker, and quotes the columns that the analysis lists. In tree mode a text without parameters is
// copied as it is.
class TextPatcher {
public:
    TextPatcher(Rewrite& rewrite, const CNatDescSnapshot& query);

    Rewrite& Output() const { return m_rewrite; }
    TextView Text() const { return m_text; }

    int64_t nPosition() const { return m_position; }
    void MoveTo(int64_t position);

    void CopyTo(int64_t position);
    void CopyThrough(QuerySpan span) { CopyTo(span.end + 1); }
    void SkipThrough(QuerySpan span);

    // Copies up to the span and passes over it, for the caller to write what takes its place.
    void Cut(QuerySpan span);
    void Replace(QuerySpan span, TextView sql);

    // The tokens from the position on.
    SqlScanner Scan() const { return SqlScanner(m_text, Backslash::Ordinary, m_position); }

    // The next `keyword` inside `within`, and outside any further brackets.
    std::optional<QuerySpan> FindWord(TextView keyword, QuerySpan within) const;

private:
    // Either a parameter or a column.
    struct Marker {
        QuerySpan span;
        const QueryParameter* parameter;
        const QueryColumnReference* column;
    };

    void ListMarkers(const IQueryParameters& listed);
    void CopyPlainlyTo(int64_t position);
    void WriteMarker(const Marker& marker);

    Rewrite& m_rewrite;
    const CNatDescSnapshot& m_query;
    TextView m_text;
    std::vector<Marker> m_markers;  // in the order of the text
    int64_t m_position = 0;
};

// The span of the units from `start` up to, and not including, `end`.
constexpr QuerySpan SpanBetween(size_t start, size_t end) {
    return {static_cast<int64_t>(start), static_cast<int64_t>(end) - 1};
}

// The span that an entry of the runtime answers.
QuerySpan SpanOf(const auto& entry) {
    QuerySpan span;
    entry.GetSpan(&span);
    return span;
}

}  // namespace zdoldb
