/*
 * Builds trees of comparisons, derives new trees from them and writes them as SQL. A tree is
 * filled in by the piNew functions and not changed afterwards, so piTurnEqualsIntoRange makes new
 * nodes and shares the leaves that it need not replace. For SQL the tree is first folded into a
 * ConditionTerm, and it is this term, not the tree, that is written and that tells the dialect
 * about NULLs.
 */
#include "engine/filter/condition.h"

#include "engine/filter/condition_term.h"
#include "engine/filter/condition_writer.h"
#include "engine/record/record_context.h"
#include "sql/connection.h"
#include "sql/query/desc_snapshot.h"
#include "sql/sql_text.h"

namespace zdoldb {
namespace {

// The types whose prefix is sought with LIKE. A time is compared as its digits.
bool bTakesTextPrefix(ColumnType type) {
    using enum ColumnType;
    return bIsOneOf(type, Text, TextMemo, UnicodeText, UnicodeMemo, Time);
}

bool bIsPlainTextColumn(ColumnType type) { return bIsTextColumn(type) || type == ColumnType::TextMemo38; }

bool bHasNoText(const CNatValue& value) { return value.isNull() || value.bytes().empty(); }

bool bSortsDescending(const CNatColumnValue& column) {
    const CNatRecordContext& record = column.Owner();
    // A query's direction comes from its own ORDER BY, a table's from the key.
    return record.bIsQueryBased() ? record.bQuerySortsDescending(column)
                                  : column.Item().bIsDescending(kWholeKey);
}

}  // namespace

ConditionOp nMirrorOperator(ConditionOp op) {
    switch (op) {
        // This swaps sides and does not negate: Greater becomes Less, not LessOrEqual. Operators
        // without a direction come back as they are.
        case ConditionOp::Greater: return ConditionOp::Less;
        case ConditionOp::Less: return ConditionOp::Greater;
        case ConditionOp::GreaterOrEqual: return ConditionOp::LessOrEqual;
        case ConditionOp::LessOrEqual: return ConditionOp::GreaterOrEqual;
        default: return op;
    }
}

bool bIsAlwaysTrue(ConditionOp op, const CNatConnection& connection, const CNatTypedValue& value) {
    const bool lower = op == ConditionOp::GreaterOrEqual;
    // A strict comparison leaves at least its own value out, so it is not considered open.
    if (!lower && op != ConditionOp::LessOrEqual) return false;
    // `>= false` and `<= true` admit both values; `>= true` and `<= false` do not.
    if (value.type() == TypeCode::Boolean) return !value.isNull() && lower == bIsZeroValue(value);
    if (!bIsTextType(value.type())) return false;
    // A NULL lower bound is open where NULL sorts first, a NULL upper bound where it sorts last.
    if (value.isNull()) return lower == connection.bNullsSortFirst();
    // No text is the least: where a database pads texts with blanks to compare them, one that starts
    // below the blank sorts before the empty text.
    return !lower && (value.text().starts_with(u'\uFFFF') || value.ansiText().starts_with('\xFF'));
}

CNatCondition::CNatCondition(ConditionOp op) : m_op(op) {}

CNatCondition::~CNatCondition() = default;

Ref<CNatCondition> CNatCondition::piNewLeaf(ConditionOp op, CNatColumnValue& column, Ref<CNatValue> value,
                                            ConditionFlags flags) {
    // An empty prefix would match every text. Without Generic, the leaf compares with the empty
    // text itself.
    if (flags.has(ConditionFlag::EmptyIsNoPrefix) && bIsPlainTextColumn(column.nGetItemType()) &&
        bHasNoText(*value)) {
        flags.clear(ConditionFlag::Generic);
    }
    Ref<CNatCondition> leaf = new CNatCondition(op);
    leaf->m_flags = flags;
    leaf->m_column = &column;
    leaf->m_value = std::move(value);
    return leaf;
}

Ref<CNatCondition> CNatCondition::piNewNode(ConditionOp op, Ref<CNatCondition> left,
                                            Ref<CNatCondition> right) {
    if (!left || !right) return left ? left : right;
    Ref<CNatCondition> node = new CNatCondition(op);
    node->m_left = std::move(left);
    node->m_right = std::move(right);
    return node;
}

Ref<CNatCondition> CNatCondition::piNewNot(Ref<CNatCondition> operand) {
    Ref<CNatCondition> node = new CNatCondition(ConditionOp::Not);
    // The operand goes on the left and the right stays null, which code that walks the tree has to
    // allow for.
    node->m_left = std::move(operand);
    return node;
}

Ref<CNatCondition> CNatCondition::piNewConstant(bool holds) {
    return new CNatCondition(holds ? ConditionOp::True : ConditionOp::False);
}

Ref<CNatCondition> CNatCondition::piNewCompiledLeaf(IQueryAnalysis& expression, CNatRecordContext& record) {
    // This leaf has an expression but neither column nor value, so the operator must be checked
    // before either is used.
    Ref<CNatCondition> leaf = new CNatCondition(ConditionOp::Compiled);
    leaf->m_expression = MakeRef<CNatDescSnapshot>(expression, expression.piGetOwner(),
                                                   CNatDescSnapshot::Scope::ConditionOnly);
    leaf->m_expression->SetHeldObject(&record);
    return leaf;
}

bool CNatCondition::bNullMatches(const CNatColumnValue& column) const {
    // A leaf on another column says nothing about this one, so NULL may match.
    if (m_column != &column) return true;
    const bool isNull = column.bIsEmptyNatValue(*m_value);
    const bool nullsFirst = column.Connection().bNullsSortFirst();
    switch (m_op) {
        case ConditionOp::Equal: return isNull;
        case ConditionOp::NotEqual: return !isNull;
        // With the value 5, NULL counts as less where NULLs sort first and as greater where they
        // sort last.
        case ConditionOp::Less: return isNull != nullsFirst;
        case ConditionOp::Greater: return isNull == nullsFirst;
        default: return true;
    }
}

Ref<CNatCondition> CNatCondition::piTurnEqualsIntoRange(ConditionOp op) {
    // Must precede the next line, which calls through m_right, and that is null under a Not.
    if (m_op == ConditionOp::Not) return piNewNot(m_left->piTurnEqualsIntoRange(op));
    if (m_left) return piNewNode(m_op, m_left->piTurnEqualsIntoRange(op), m_right->piTurnEqualsIntoRange(op));
    // Other leaves, compiled and constant ones included, are shared with the new tree unchanged.
    if (m_op != ConditionOp::Equal) return this;

    // `op` is this call's own copy, so each leaf mirrors for its own column: for Greater, "= 5"
    // becomes "< 5" on a descending column and "> 5" on an ascending one.
    if (bSortsDescending(*m_column)) op = nMirrorOperator(op);
    Ref<CNatCondition> range = piNewLeaf(op, *m_column, m_value, m_flags);
    // With the prefix "AB", the text "ABC" passes "> AB" although the prefix matches it, so
    // Greater needs the extra Not. Less does not, as no text that starts with "AB" sorts below it.
    const bool isTextPrefix = bIsGeneric() && bTakesTextPrefix(m_column->nGetItemType()) &&
                              !m_value->isNull() && m_column->Connection().bLikeFollowsOrder();

    // Texts that start with a prefix are greater than it, yet do not come after its rows. Where a prefix
    // is a range, the range after it says so already.
    if (isTextPrefix && op == ConditionOp::Greater) return piNewNode(ConditionOp::And, piNewNot(this), range);
    return range;
}

bool CNatCondition::bAppendConditionSql(CNatSqlText& dialect, EmptyValues empties,
                                        CNatErrorInfo* error) const {
    const ConditionTerm term = FoldCondition(*this, empties);
    if (term.op == ConditionOp::False) dialect.AppendSqlText(u"0=1");
    // A constant names no column that was compared, so the dialect is told nothing about NULLs.
    if (term.bIsConstant()) return true;
    if (!bWriteConditionTerm(term, dialect, error)) return false;
    // Comes after the write, so a failed write leaves the dialect's condition items as they were.
    dialect.SetConditionItems(ConditionItemsOf(term));
    return true;
}

}  // namespace zdoldb
