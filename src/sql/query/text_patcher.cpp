/*
 * Copies the query's text to the output from a position that moves along it, and lets callers
 * replace or cut spans on the way. Parameters and column references are listed as markers when the
 * patcher is built, and CopyTo writes each one in the database's form as it passes. Rewrite holds
 * the output side and remembers whether all has succeeded so far. After a failure, names and
 * values are no longer produced.
 */
#include "sql/query/text_patcher.h"

#include <algorithm>

namespace zdoldb {
namespace {

// Spans include their last unit: position 4 and length 3 give 4 to 6.
QuerySpan SpanOfRecord(const auto& record) { return {record.position, record.position + record.length - 1}; }

}  // namespace

void Rewrite::Fail(Failure failure, Site site) {
    // Only the first failure is reported, so a later one cannot replace its message.
    if (m_succeeded) m_succeeded = failure.At(Unit::Dialect, site).In(&Connection()).bReport(m_error);
}

CNatSqlParameter* Rewrite::pAppendValue(const CNatTypedValue& value, ParameterOptions options) {
    CNatSqlParameter* parameter =
        m_succeeded ? m_dialect.pAddValueParameter(value, std::move(options), m_error) : nullptr;
    // Null means failure, now or earlier. Callers may ignore the result, because the state keeps
    // it.
    m_succeeded = parameter != nullptr;
    return parameter;
}

CNatString Rewrite::QuotedName(TextView name, TextView qualifier) {
    CNatString quoted;
    m_succeeded = m_succeeded && Connection().bQuoteIdentifier(name, quoted, m_error);
    // The qualifier is quoted by the same method, so b with the qualifier a gives two quoted names
    // joined by a dot. After a failure the text is of no use; check bSucceeded.
    return qualifier.empty() ? quoted : Concat(QuotedName(qualifier), u".", quoted);
}

TextPatcher::TextPatcher(Rewrite& rewrite, const CNatDescSnapshot& query)
    : m_rewrite(rewrite), m_query(query), m_text(query.pszGetQueryText()) {
    if (const IQueryParameters* listed = query.Source().piGetParameters()) ListMarkers(*listed);
}

void TextPatcher::ListMarkers(const IQueryParameters& listed) {
    for (QueryCursor cursor = 0; const QueryParameter* parameter = listed.pNextParameter(&cursor);) {
        m_markers.push_back({SpanOfRecord(*parameter), parameter, nullptr});
    }
    // In tree mode a query without parameters keeps its column references as plain text.
    if (m_markers.empty() && m_rewrite.Dialect().bIsTreeMode()) return;

    for (QueryCursor cursor = 0; const QueryColumnReference* column = listed.pNextColumnReference(&cursor);) {
        m_markers.push_back({SpanOfRecord(*column), nullptr, column});
    }
    // The two lists are joined one behind the other, and the binary search in CopyTo needs them
    // sorted by start.
    std::ranges::sort(m_markers, {}, [](const Marker& marker) { return marker.span.start; });
}

void TextPatcher::MoveTo(int64_t position) {
    // Can also move backwards, unlike SkipThrough, which keeps the position if it is already past
    // the span.
    m_position = std::clamp<int64_t>(position, 0, std::ssize(m_text));
}

void TextPatcher::SkipThrough(QuerySpan span) { MoveTo(std::max(m_position, span.end + 1)); }

void TextPatcher::CopyTo(int64_t position) {
    // Markers that start before the position were written or cut already and are passed over.
    auto marker =
        std::ranges::lower_bound(m_markers, m_position, {}, [](const Marker& m) { return m.span.start; });
    // From position 5 with a marker at 8 to 10, CopyTo(12) copies 5 to 7, writes the marker and
    // then copies 11. A marker that reaches past the target is still written whole.
    for (; marker != m_markers.end() && marker->span.start < position; ++marker) {
        CopyPlainlyTo(marker->span.start);
        WriteMarker(*marker);
        SkipThrough(marker->span);
    }
    CopyPlainlyTo(position);
}

void TextPatcher::CopyPlainlyTo(int64_t position) {
    // Without this check a target behind the position would give substr a negative length.
    if (position <= m_position) return;
    m_rewrite.Append(m_text.substr(m_position, position - m_position));
    MoveTo(position);
}

void TextPatcher::WriteMarker(const Marker& marker) {
    if (const QueryColumnReference* column = marker.column) {
        // In tree mode the FROM clause, too, keeps the names that are written.
        const CNatString table = column->tableName;
        const bool asWritten = m_rewrite.Dialect().bIsTreeMode();
        m_rewrite.Append(
            m_rewrite.QuotedName(TextOf(column->columnName), asWritten ? table : m_query.QualifierOf(table)));
        return;
    }
    const QueryParameter& parameter = *marker.parameter;
    m_rewrite.pAppendValue(*parameter.value,
                           {.flags = ParameterFlags(parameter.flags), .name = parameter.name});
}

void TextPatcher::Cut(QuerySpan span) {
    CopyTo(span.start);
    // Markers inside the span are passed without being written, so a parameter in a cut piece is
    // not added to the statement.
    SkipThrough(span);
}

void TextPatcher::Replace(QuerySpan span, TextView sql) {
    Cut(span);
    m_rewrite.Append(sql);
}

std::optional<QuerySpan> TextPatcher::FindWord(TextView keyword, QuerySpan within) const {
    // Looks from the current position, not from the start of the span, and only at the first
    // match. If that one ends beyond the span, the result is empty.
    const auto found = FindKeyword(m_text, keyword, Backslash::Ordinary, m_position);
    if (!found) return std::nullopt;
    const QuerySpan word = SpanBetween(found->start, found->end);
    return word.end <= within.end ? std::optional(word) : std::nullopt;
}

}  // namespace zdoldb
