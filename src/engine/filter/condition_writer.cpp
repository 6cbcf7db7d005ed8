/*
 * Turns a tree of condition terms into SQL text. bWriteConditionTerm walks the tree through the
 * recursive bWrite, which adds joining words and brackets and gives each comparison or NULL test a
 * LeafWriter of its own. That names the column, then picks a plain comparison, a LIKE or a pair of
 * bounds by the column's type, the leaf's flags and the connection. Text and parameters go into
 * the same CNatSqlText, so the order of the calls is the order of the statement. A failed step
 * returns false and leaves what was already appended.
 */
#include "engine/filter/condition_writer.h"

#include <algorithm>
#include <optional>

#include "core/tm_date_time.h"
#include "engine/record/record_context.h"
#include "platform/unicode.h"
#include "sql/like_pattern.h"
#include "sql/query/desc_snapshot.h"
#include "sql/query/node_kinds.h"
#include "sql/sql_text.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

using enum ConditionOp;

struct OperatorForm {
    ConditionOp op;
    TextView text;
    NodeKind kind;
};

constexpr OperatorForm kOperators[] = {
    {Or, u" OR ", NodeKind::None},
    {And, u" AND ", NodeKind::None},
    {Not, u" NOT ", NodeKind::None},
    {Equal, u"=", NodeKind::Equal},
    {NotEqual, u"<>", NodeKind::NotEqual},
    {Greater, u">", NodeKind::Greater},
    {Less, u"<", NodeKind::Less},
    {GreaterOrEqual, u">=", NodeKind::GreaterOrEqual},
    {LessOrEqual, u"<=", NodeKind::LessOrEqual},
    {IsNull, u" IS NULL", NodeKind::IsNull},
    {IsNotNull, u" IS NOT NULL", NodeKind::None},
};

// The search result is dereferenced unchecked, so `op` must have a row: `True`, `False` and
// `Compiled` have none.
const OperatorForm& FormOf(ConditionOp op) { return *std::ranges::find(kOperators, op, &OperatorForm::op); }

// The dates or date-times whose digits start with a prefix: from `start` up to, but without, `end`. All
// the digits of a date-time stand for its millisecond, which the database may hold finer; all those of a
// date are the date.
struct DateRange {
    CNatTypedValue start;
    CNatTypedValue end;
};

std::optional<DateRange> DateRangeOf(TextView prefix, ColumnType type) {
    const size_t complete = type == ColumnType::Date ? kDateDigits : kDateDigits + kTimeDigits;
    CNatTmDateTime start;
    CNatTmDateTime end;
    start.ParseDate(prefix);
    // A complete date needs no range, but a date-time with all its digits still stands for a whole
    // millisecond, so only a longer text counts as whole. For a date, the prefix 202405 runs from
    // 1 May up to, but without, 1 June 2024.
    const bool whole = type == ColumnType::Date ? prefix.size() >= complete : prefix.size() > complete;
    if (whole || !start.bIsValid() || !end.bParseDatePrefixUpperBound(prefix)) {
        return std::nullopt;
    }
    const auto valueOf = [type](const CNatTmDateTime& time) {
        return type == ColumnType::Date ? CNatTypedValue::FromText(time.FormatDate(), TypeCode::WideDateText)
                                        : CNatTypedValue::From(time.ToDateTime());
    };
    return DateRange{valueOf(start), valueOf(end)};
}

// The least text that comes after every text that starts with `prefix`, in the order of code points:
// the prefix with its last character raised by one. None when every character is the highest.
std::optional<CNatString> TextAfterPrefix(TextView prefix) {
    // Whole code points are raised, not UTF-16 units, since raising one half of a surrogate pair
    // could break the pair.
    std::u32string points;
    for (TextView rest = prefix; !rest.empty();) points += nCodePointOf(TakeCharacter(rest));
    while (!points.empty() && points.back() == kLastCodePoint) points.pop_back();
    if (points.empty()) return std::nullopt;

    char32_t& last = points.back();
    // "ab" gives "ac". U+D7FF would step onto the surrogates, which are no characters, so it jumps
    // to U+DC00 + 0x400 = U+E000.
    last = last + 1 == kFirstHighSurrogate ? kFirstLowSurrogate + kSurrogatesPerKind : last + 1;
    // A code point takes at most two UTF-16 units; the spare room is cut off below.
    std::u16string text(2 * points.size(), u'\0');
    char16_t* end = text.data();
    for (const char32_t point : points) end = pWriteCodePoint(point, end);
    text.resize(static_cast<size_t>(end - text.data()));
    return CNatString(std::move(text));
}

// Writes one term that compares a column with a value or tests it for NULL.
class LeafWriter {
    // Whether a value is bound as the column's type, or as it is.
    enum class ValueForm { Column, AsItIs };

public:
    // The term must have a leaf with a column. The term and the dialect are kept by reference and
    // must outlive the writer, which bWrite uses for a single call.
    LeafWriter(const ConditionTerm& term, CNatSqlText& dialect, CNatErrorInfo* error)
        : m_term(term),
          m_leaf(*term.leaf),
          m_column(*m_leaf.pGetColumn()),
          m_type(m_column.nGetItemType()),
          m_dialect(dialect),
          m_error(error) {
        m_leaf.pGetValue()->bReadValueOrNull(m_value);
    }

    bool bAppendConditionSql() {
        // The leaf's own operator decides how the column is named, even where the term carries
        // another one.
        if (!bNameColumn(m_leaf.nGetOperator(), m_columnText)) return false;
        if (m_term.op == IsNull || m_term.op == IsNotNull) {
            return Append(m_columnText, FormOf(m_term.op).text);
        }
        if (!m_term.orNull) return bAppendComparison();
        CNatString tested;
        // The column is named again as a NULL test needs it, which may differ from its form in the
        // comparison. The brackets keep the OR from mixing with an AND around it, as in (c<>? OR c
        // IS NULL).
        return bNameColumn(IsNull, tested) && Append(u"(") && bAppendComparison() &&
               Append(u" OR ", tested, u" IS NULL)");
    }

private:
    bool Append(const auto&... texts) {
        (m_dialect.AppendSqlText(texts), ...);
        // Lets appends be chained by && with steps that can fail.
        return true;
    }

    bool bNameColumn(ConditionOp op, CNatString& text) const {
        return m_dialect.bBuildItemReference(text, m_column, m_column.Owner().pGetQuerySnapshot(),
                                             FormOf(op).kind, m_error);
    }

    bool bIsEquality() const { return m_term.op == Equal || m_term.op == NotEqual; }

    bool bAppendComparison() {
        // Ranks and written texts are not of the column's type, so this test comes before those
        // that go by the type.
        if (m_leaf.nGetFlags().has(ConditionFlag::Rank) || m_leaf.nGetFlags().has(ConditionFlag::AsWritten))
            return bAppendValueComparison(m_term.op, m_value, ValueForm::AsItIs);
        if (bIsTextColumn(m_type)) return bAppendTextComparison();
        if (m_leaf.bIsGeneric() && !bIsEmptyValue(m_value)) {
            // A prefix of a time is matched only for equality; the orderings compare the value as
            // it stands.
            if (m_type == ColumnType::Time && bIsEquality()) return bAppendLike();
            if (bIsOneOf(m_type, ColumnType::Date, ColumnType::DateTime)) return bAppendDateComparison();
        }
        return bAppendValueComparison(m_term.op, m_value);
    }

    bool bAppendTextComparison() {
        // Where LIKE does not follow the sort order, a prefix becomes a range. If no text comes
        // after the prefix, the code below takes over.
        if (m_leaf.bIsGeneric() && !bIsEmptyValue(m_value) && !m_dialect.Connection().bLikeFollowsOrder()) {
            if (const std::optional<CNatString> end =
                    TextAfterPrefix(m_value.ToText().value_or(CNatString())))
                return bAppendPrefixRange(*end);
        }
        if (!bIsEmptyValue(m_value)) {
            // LIKE serves whole texts too on some databases; bAppendLike adds the wildcard only
            // for a prefix.
            const bool like = m_leaf.bIsGeneric() || m_dialect.Connection().Dbms().equalsTextByLike;
            return like && bIsEquality() ? bAppendLike() : bAppendValueComparison(m_term.op, m_value);
        }
        // Every text starts with the empty prefix, so only that case matches any text, though not
        // NULL. All others compare with the empty literal.
        if (!m_leaf.bIsGeneric() || m_term.op != Equal) {
            return Append(m_columnText, FormOf(m_term.op).text, u"''");
        }
        // A closing quote already parts the name from the keyword; a bare name needs the space.
        const bool quoted = TextView(u"\"]`").find(m_columnText.view().back()) != kNotFound;
        return Append(m_columnText, quoted ? u"" : u" ", u"LIKE '%%'");
    }

    bool bAppendDateComparison() {
        const std::optional<DateRange> range = DateRangeOf(m_value.ToText().value_or(CNatString()), m_type);
        if (!range) return bAppendValueComparison(m_term.op, m_value);
        return bAppendRange(range->start, range->end, ValueForm::Column);
    }

    // The bounds are compared as UTF-16, since the text after a prefix may not fit the column's code page.
    bool bAppendPrefixRange(const CNatString& end) {
        return bAppendRange(m_value, CNatTypedValue::FromText(end, TypeCode::WideText), ValueForm::AsItIs);
    }

    // The values that start with the term's value, as those from `start` up to, but without, `end`.
    bool bAppendRange(const CNatTypedValue& start, const CNatTypedValue& end, ValueForm form) {
        // For the prefix "ab" the bounds are "ab" and "ac": `>` becomes `>=` "ac" and `<=` becomes
        // `<` "ac", while `<` and `>=` keep "ab". The AND of `Equal` needs no brackets, as it
        // binds tighter than an OR and bWrite brackets the operand of a NOT.
        switch (m_term.op) {
            case Equal:
                return bAppendValueComparison(GreaterOrEqual, start, form) && Append(u" AND ") &&
                       bAppendValueComparison(Less, end, form);
            case NotEqual:
                return Append(u"(") && bAppendValueComparison(Less, start, form) && Append(u" OR ") &&
                       bAppendValueComparison(GreaterOrEqual, end, form) && Append(u")");
            case Greater: return bAppendValueComparison(GreaterOrEqual, end, form);
            case LessOrEqual: return bAppendValueComparison(Less, end, form);
            default: return bAppendValueComparison(m_term.op, start, form);
        }
    }

    bool bAppendValueComparison(ConditionOp op, const CNatTypedValue& value,
                                ValueForm form = ValueForm::Column) {
        const Ref<CNatValue> parameter =
            form == ValueForm::Column ? piNewParameterValue(value)
                                      : piNewValueObject(&m_column.Connection(), nullptr, value, m_error);
        // The parameter is made before any text is appended, and added right after the operator
        // that it belongs to.
        return parameter && Append(m_columnText, FormOf(op).text) && bAppendParameter(*parameter, {});
    }

    bool bAppendLike() {
        const Ref<CNatValue> sought = piNewParameterValue(m_value);
        if (!sought || !sought->bChangeType(TypeCode::WideText, TimeText::AsItIs, m_error)) return false;
        CNatString pattern = EscapeLikePatternText(sought->typed().text());
        // Added after the escaping, so that this % is a wildcard while one in the value itself
        // matches only a percent sign.
        if (m_leaf.bIsGeneric()) pattern += u'%';
        sought->typed().SetText(pattern, TypeCode::WideText);
        return Append(m_columnText, m_term.op == Equal ? u" LIKE " : u" NOT LIKE ") &&
               bAppendParameter(*sought, ParameterFlag::LikePattern);
    }

    // The column's text gives its digits, so the value must be digits too.
    bool bComparesDigits() const {
        return bIsDatePartItem(ExpressionPlace::Where, m_type, FormOf(m_term.op).kind);
    }

    Ref<CNatValue> piNewParameterValue(const CNatTypedValue& value) const {
        Ref<CNatValue> made =
            piNewValueObject(&m_column.Connection(), m_column.pGetNatValue(), value, m_error);
        if (!made || !bComparesDigits()) return made;
        // A prefix keeps just the digits it has, since padding would turn it into a longer value.
        const TimeText digits = m_leaf.bIsGeneric() ? TimeText::AsItIs : TimeText::Padded;
        return made->bConvertToItemType(ColumnType::Text, digits, m_error) ? made : nullptr;
    }

    bool bAppendParameter(CNatValue& value, ParameterFlags flags) {
        // Digits are bound as text, so the parameter must not take the date or time column's type.
        m_dialect.AddParameterAtEnd(value, {.flags = flags})
            .SetColumn(bComparesDigits() ? nullptr : &m_column);
        return true;
    }

    const ConditionTerm& m_term;
    const CNatCondition& m_leaf;
    CNatColumnValue& m_column;
    ColumnType m_type;
    CNatSqlText& m_dialect;
    CNatErrorInfo* m_error;
    CNatTypedValue m_value;
    // Set by bAppendConditionSql before any comparison is written; a range appends it twice.
    CNatString m_columnText;
};

// `parent` is `Or` at the top, since nothing needs brackets there.
bool bWrite(const ConditionTerm& term, ConditionOp parent, CNatSqlText& dialect, CNatErrorInfo* error) {
    // A compiled leaf is a whole expression, not a column and a value, and is written below.
    if (term.leaf && term.op != Compiled) return LeafWriter(term, dialect, error).bAppendConditionSql();

    // An AND inside an OR goes without brackets because it binds tighter, but a OR b inside an AND
    // would change its meaning without them. A compiled expression under a NOT already stands in
    // the brackets of the NOT.
    const bool bracketed = term.op == Not || parent == And || (parent == Not && term.op != Compiled);
    if (term.op == Not) dialect.AppendSqlText(FormOf(Not).text);
    if (bracketed) dialect.AppendSqlText(u"(");
    if (term.op == Compiled && !dialect.bAppendDescribedCondition(*term.leaf->pGetExpression(), error)) {
        return false;
    }
    for (const ConditionTerm& operand : term.operands) {
        // The joining word goes before each operand but the first, so a single operand gets none.
        if (&operand != &term.operands.front()) dialect.AppendSqlText(FormOf(term.op).text);
        if (!bWrite(operand, term.op, dialect, error)) return false;
    }
    if (bracketed) dialect.AppendSqlText(u")");
    return true;
}

}  // namespace

bool bWriteConditionTerm(const ConditionTerm& term, CNatSqlText& dialect, CNatErrorInfo* error) {
    // A constant would append nothing here and still answer true.
    return bWrite(term, Or, dialect, error);
}

}  // namespace zdoldb
