/*
 * Folds a condition tree into terms in which constants and NULL tests are settled before any SQL
 * is written. FoldCondition goes down the tree, FoldJunction joins the two sides of And and Or,
 * and Comparison judges a single leaf by its value, its column and where the database sorts NULL.
 * ConditionItemsOf then reads the finished term. Terms point at the leaves of the tree and do not
 * copy them, so the tree must outlive them.
 */
#include "engine/filter/condition_term.h"

#include "sql/connection.h"

namespace zdoldb {
namespace {

using enum ConditionOp;

ConditionOp ConstantOf(bool holds) { return holds ? True : False; }

// One comparison of a column with a value.
class Comparison {
public:
    // Needs a leaf that has both a column and a value, as both are dereferenced here; constants
    // and compiled leaves must not get this far.
    Comparison(const CNatCondition& leaf, EmptyValues empties)
        : m_leaf(leaf),
          m_column(*leaf.pGetColumn()),
          m_connection(m_column.Connection()),
          m_op(leaf.nGetOperator()),
          m_empties(empties) {
        leaf.pGetValue()->bReadValueOrNull(m_value);
    }

    // The operator, or the constant that the value alone makes of the comparison.
    ConditionOp NormaliseComparison() const {
        // A boolean that is NULL passes on to the tests below, because BooleanOperator reads the
        // value as true or false.
        if (m_column.nGetValueType() == TypeCode::Boolean && m_value.hasValue()) return BooleanOperator();
        if (bIsPlainTextType(m_column.nGetValueType()) && bIsAlwaysTrue(m_op, m_connection, m_value)) {
            return True;
        }
        const ConditionOp openAtNull = m_connection.bNullsSortFirst() ? GreaterOrEqual : LessOrEqual;
        // Where NULLs sort first, ">= NULL" begins at the very start of the order and so takes in
        // every row; where they sort last, "<= NULL" does.
        return m_op == openAtNull && m_column.bIsEmptyColumnValue(m_value) ? True : m_op;
    }

    ConditionTerm Fold() const {
        const ConditionOp op = NormaliseComparison();
        // Must come before the constants are returned. Where NULLs sort last, "> true" holds for
        // no boolean, yet the NULL rows lie after true, so the comparison becomes IS NULL.
        if (op == False && bLetsNullThrough()) return {.op = IsNull, .leaf = &m_leaf};
        if (op == True || op == False) return {.op = op};
        // An empty value that the database keeps as NULL cannot be found with "=", so the
        // comparison turns into a NULL test.
        if (op == IsNull || op == IsNotNull || bStandsForNull()) return {.op = NullTest(op), .leaf = &m_leaf};
        // "< 5" where NULLs sort first keeps its operator and sets orNull, as the NULL rows lie
        // before 5 too.
        return {.op = op, .leaf = &m_leaf, .orNull = bLetsNullThrough()};
    }

private:
    // Databases disagree on whether true is 1 or -1, so booleans are never ordered.
    ConditionOp BooleanOperator() const {
        // Each ordering is put as a test for equality with the same value: "> false" becomes "<>
        // false", and ">= true" becomes "= true". "> true" and "< false" can match neither value.
        const bool value = !bIsZeroValue(m_value);
        switch (m_op) {
            case Greater: return value ? False : NotEqual;
            case Less: return value ? NotEqual : False;
            case GreaterOrEqual: return value ? Equal : True;
            case LessOrEqual: return value ? True : Equal;
            default: return m_op;
        }
    }

    // Whether the database has NULL where the runtime has this value.
    bool bStandsForNull() const {
        if (m_column.bIsEmptyColumnValue(m_value)) return true;
        if (m_empties == EmptyValues::AreNull && bIsEmptyValue(m_value)) return true;
        const bool isDate = bIsOneOf(m_column.nGetItemType(), ColumnType::Date, ColumnType::DateText);
        // The eight zeros count as a prefix, so whatever follows them in the value makes no
        // difference.
        return isDate && m_connection.Dbms().zeroDateIsEmpty &&
               (m_value.text().starts_with(u"00000000") || m_value.ansiText().starts_with("00000000"));
    }

    // What a comparison with NULL comes to, with NULL at the end of the order where the database puts it.
    ConditionOp NullTest(ConditionOp op) const {
        switch (op) {
            case Equal: return IsNull;
            case NotEqual: return IsNotNull;
            // Where NULLs sort first, every other value is greater than NULL and none is less;
            // where they sort last, it is the other way round.
            case Greater: return m_connection.bNullsSortFirst() ? IsNotNull : False;
            case Less: return m_connection.bNullsSortFirst() ? False : IsNotNull;
            case GreaterOrEqual:
            case LessOrEqual: return True;
            // IsNull and IsNotNull are NULL tests already and pass through.
            default: return op;
        }
    }

    bool bLetsNullThrough() const {
        // An identifying key is taken to hold no NULL, whatever the operator and flags say.
        if (m_column.bIsIdentifyingKey()) return false;
        if (m_column.nGetValueType() == TypeCode::Boolean && !m_column.bAllowsDuplicates()) return false;
        const ConditionFlags flags = m_leaf.nGetFlags();
        // Tested before LowerBound, so a leaf with both flags is treated as an upper bound and
        // leaves NULL out.
        if (flags.has(ConditionFlag::UpperBound)) return false;
        if (flags.has(ConditionFlag::LowerBound)) {
            // A lower bound of 0 lets NULL in, one of 5 does not.
            return bIsOneOf(m_op, Equal, GreaterOrEqual) && bIsEmptyOrZeroValue(m_value);
        }
        if (m_column.bIsComputedColumn() && !m_connection.Dbms().testsComputedForNull) return false;
        // Without a bound flag, NULL matches on the side where it sorts: below every value when
        // first, above when last.
        return m_connection.bNullsSortFirst() ? bIsOneOf(m_op, Less, LessOrEqual)
                                              : bIsOneOf(m_op, Greater, GreaterOrEqual);
    }

    const CNatCondition& m_leaf;
    const CNatColumnValue& m_column;
    const CNatConnection& m_connection;
    ConditionOp m_op;
    EmptyValues m_empties;
    CNatTypedValue m_value;
};

ConditionTerm NodeOf(ConditionOp op, auto... operands) {
    // Operands keep their order, and there are one or two of them; ConditionItemsOf relies on that
    // when it takes the front and the back.
    ConditionTerm node{.op = op};
    (node.operands.push_back(std::move(operands)), ...);
    return node;
}

ConditionTerm FoldJunction(const CNatCondition& node, EmptyValues empties) {
    const ConditionOp op = node.nGetOperator();
    // The constant that settles the node alone: True for Or, False for And.
    const ConditionOp deciding = ConstantOf(op == Or);
    const CNatCondition& second = *node.pGetRight();
    ConditionTerm left = FoldCondition(*node.pGetLeft(), empties);
    ConditionTerm right = FoldCondition(second, empties);
    if (left.op == deciding || right.op == deciding) return {.op = deciding};
    // A constant that is left here is the neutral one, True for And or False for Or, so the right
    // side is the whole answer, even if it is constant itself.
    if (left.bIsConstant()) return right;
    if (!right.bIsConstant()) return NodeOf(op, std::move(left), std::move(right));

    // An open bound vanishes without a trace. Any other constant leaves the node its brackets.
    const bool open = second.pGetColumn() && Comparison(second, empties).NormaliseComparison() == right.op;
    // "a = 1 And b >= NULL", where NULLs sort first, folds to the bare "a = 1". With a True from
    // piNewConstant on the right, it stays an And with one operand.
    return open ? std::move(left) : NodeOf(op, std::move(left));
}

}  // namespace

ConditionTerm FoldCondition(const CNatCondition& condition, EmptyValues empties) {
    switch (condition.nGetOperator()) {
        case And:
        case Or: return FoldJunction(condition, empties);
        case Not: {
            ConditionTerm operand = FoldCondition(*condition.pGetLeft(), empties);
            // A constant operand is turned round here, so no Not is written around nothing.
            if (operand.bIsConstant()) return {.op = ConstantOf(operand.op == False)};
            return NodeOf(Not, std::move(operand));
        }
        // The runtime's expression is handed on whole, since there is no value here to fold.
        case Compiled: return {.op = Compiled, .leaf = &condition};
        case True:
        case False: return {.op = condition.nGetOperator()};
        default: return Comparison(condition, empties).Fold();
    }
}

ConditionItems ConditionItemsOf(const ConditionTerm& term) {
    ConditionItems items;
    if (term.operands.empty()) {
        // The flag says whether a matching row may have NULL in the column: "a = 5" adds false, "a
        // IS NULL" adds true, and so does a comparison with orNull.
        if (term.leaf) items.Add(term.leaf->pGetColumn(), term.orNull || term.op == IsNull);
        return items;
    }
    const ConditionItems first = ConditionItemsOf(term.operands.front());
    // Not, and a junction that lost its right side, have one operand and report what it reports.
    if (term.operands.size() == 1) return first;
    const ConditionItems second = ConditionItemsOf(term.operands.back());
    items.Merge(term.op == And ? MergeMode::And : MergeMode::Or, &first, &second);
    return items;
}

}  // namespace zdoldb
