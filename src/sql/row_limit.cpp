#include "sql/row_limit.h"

#include <optional>

namespace zdoldb {
namespace {

// A row limit in the text, from its keyword to the end of its number.
struct LimitClause {
    TextRange range;
    TextView rows;
};

// Where a TOP belongs: after the SELECT that starts the text, and after its DISTINCT or ALL.
std::optional<size_t> FindPlaceOfTop(TextView text, Backslash backslash) {
    SqlScanner scanner(text, backslash);
    const std::optional<SqlToken> select = scanner.Next();
    if (!select || !select->bIsWord(u"SELECT")) return std::nullopt;

    const std::optional<SqlToken> next = scanner.Next();
    return next && (next->bIsWord(u"DISTINCT") || next->bIsWord(u"ALL")) ? next->end : select->end;
}

// The clause "`keyword` n", when it is what comes next from `start` on.
std::optional<LimitClause> ReadClause(TextView text, TextView keyword, Backslash backslash, size_t start) {
    SqlScanner scanner(text, backslash, start);
    const std::optional<SqlToken> word = scanner.Next();
    const std::optional<SqlToken> rows = scanner.Next();
    if (!rows || !word->bIsWord(keyword) || !rows->bIsNumber()) return std::nullopt;
    return LimitClause{{word->start, rows->end}, rows->text};
}

std::optional<LimitClause> FindFinalLimit(TextView text, Backslash backslash) {
    const std::optional<TextRange> keyword = FindKeywordBackward(text, u"LIMIT", backslash);
    if (!keyword) return std::nullopt;

    const std::optional<LimitClause> clause = ReadClause(text, u"LIMIT", backslash, keyword->start);
    return clause && clause->range.end == nEndOfStatement(text, backslash) ? clause : std::nullopt;
}

bool bEndsWithLimitZero(TextView text, Backslash backslash) {
    const std::optional<LimitClause> clause = FindFinalLimit(text, backslash);
    return clause && clause->rows == u"0";
}

void AppendLimit(CNatTextBuffer& sql, RowLimit limit, Backslash backslash) {
    const TextView text = sql.pszGetTextW();
    if (bEndsWithLimitZero(text, backslash)) return;

    // A semicolon or a comment at the end would cut the clause off.
    const size_t end = nEndOfStatement(text, backslash);
    const size_t place = Trimmed(text.substr(end)).empty() ? text.size() : end;
    sql.Replace(place, 0,
                limit.offset > 0 ? FormatText(u" LIMIT %d, %d", limit.offset, limit.rows)
                                 : FormatText(u" LIMIT %d", limit.rows));
}

}  // namespace

bool bIsSelectWithLimit(TextView text, Backslash backslash) {
    return FindPlaceOfTop(text, backslash) && FindKeyword(text, u"LIMIT", backslash);
}

bool bConvertTopToLimit(CNatTextBuffer& sql, RowLimit limit, Backslash backslash) {
    const std::optional<size_t> place = FindPlaceOfTop(sql.pszGetTextW(), backslash);
    if (!place) return false;

    const std::optional<LimitClause> top = ReadClause(sql.pszGetTextW(), u"TOP", backslash, *place);
    if (top) {
        limit.rows = nTextToInt64(top->rows);
        sql.Remove(top->range.start, top->range.end - top->range.start);
    }
    if (top || limit.rows > 0) AppendLimit(sql, limit, backslash);
    return top.has_value();
}

void ConvertLimitToTop(CNatTextBuffer& sql, Backslash backslash) {
    const TextView text = sql.pszGetTextW();
    const std::optional<size_t> place = FindPlaceOfTop(text, backslash);
    const std::optional<LimitClause> limit = place ? FindFinalLimit(text, backslash) : std::nullopt;
    if (!limit) return;

    const TextView body = TrimmedRight(text.substr(*place, limit->range.start - *place));
    const TextView tail = TrimmedRight(text.substr(limit->range.end));
    sql.Assign(Concat(text.substr(0, *place), u" TOP ", limit->rows, u' ', body, tail));
}

}  // namespace zdoldb
