// The conditions of filters and searches, in the runtime's terms.
#pragma once

#include <cstdint>

#include "core/ref.h"
#include "core/text.h"
#include "engine/record/column_value.h"
#include "values/value.h"
#include "zdoldb/flags.h"
#include "zdoldb/query.h"

namespace zdoldb {

class CNatDescSnapshot;
class CNatSqlText;

enum class ConditionOp : uint32_t {
    Or = 1,
    And = 2,
    Not = 3,
    Equal = 4,
    Greater = 5,
    Less = 6,
    GreaterOrEqual = 7,
    LessOrEqual = 8,
    Compiled = 9,  // an expression of the runtime
    False = 10,
    True = 11,
    NotEqual = 12,
    IsNull = 13,
    IsNotNull = 14,
};

enum class ConditionFlag : uint32_t {
    // The value is a prefix.
    Generic = 0x1,
    // The ends of a range. Without either, NULL matches wherever the database sorts it. An empty or
    // zero lower bound takes NULL in; no other bound does.
    LowerBound = 0x40,
    UpperBound = 0x80,
    // An empty text is compared as it is, though `Generic` is set.
    EmptyIsNoPrefix = 0x100,
    // The value is the number by which the database orders the column's values, and is bound as it is.
    Rank = 0x200,
    // The value is the database's own text of one that the record cannot hold, and is bound as that
    // text, so that the database compares it with the column.
    AsWritten = 0x400,
};
ZDOLDB_FLAGS(ConditionFlags, ConditionFlag)

// Whether the database stores an empty value as NULL, so that it is compared as NULL.
enum class EmptyValues { AreValues, AreNull };

// The operator that holds when the operands change places.
ConditionOp nMirrorOperator(ConditionOp op);

// Whether a comparison with `value` leaves a range open: a least or greatest boolean, a NULL at the end
// where NULL sorts, or an upper text that is all padding.
bool bIsAlwaysTrue(ConditionOp op, const CNatConnection& connection, const CNatTypedValue& value);

// A tree of comparisons. It never changes, so filters share trees and branches freely.
class CNatCondition final : public CNatRefCounted {
public:
    // `column` is no composite key. Nothing changes `value` afterwards.
    static Ref<CNatCondition> piNewLeaf(ConditionOp op, CNatColumnValue& column, Ref<CNatValue> value,
                                        ConditionFlags flags);

    // `op` is `And` or `Or`. When one side is null, the answer is the other.
    static Ref<CNatCondition> piNewNode(ConditionOp op, Ref<CNatCondition> left, Ref<CNatCondition> right);
    static Ref<CNatCondition> piNewNot(Ref<CNatCondition> operand);

    // A condition that always or never holds.
    static Ref<CNatCondition> piNewConstant(bool holds);

    // A condition of the runtime on the items of `record`.
    static Ref<CNatCondition> piNewCompiledLeaf(IQueryAnalysis& expression, CNatRecordContext& record);

    ~CNatCondition() override;

    ConditionOp nGetOperator() const { return m_op; }
    ConditionFlags nGetFlags() const { return m_flags; }
    bool bIsGeneric() const { return m_flags.has(ConditionFlag::Generic); }

    // Each is null where the operator has none.
    CNatCondition* pGetLeft() const { return m_left.get(); }
    CNatCondition* pGetRight() const { return m_right.get(); }
    CNatColumnValue* pGetColumn() const { return m_column.get(); }
    CNatValue* pGetValue() const { return m_value.get(); }
    const CNatDescSnapshot* pGetExpression() const { return m_expression.get(); }

    // Whether a row in which `column` is NULL may satisfy this leaf. True when that is not known.
    bool bNullMatches(const CNatColumnValue& column) const;

    // The tree for the rows after (`Greater`) or before (`Less`) those that this one matches, in the
    // order of the browse: each "=" leaf takes that operator, mirrored on a descending column.
    Ref<CNatCondition> piTurnEqualsIntoRange(ConditionOp op);

    // Appends the text of a WHERE clause, with each value as a parameter, and tells the dialect which
    // columns cannot be NULL under it. Branches that always or never hold are folded away: a tree that
    // always holds writes nothing, and one that never does writes "0=1".
    bool bAppendConditionSql(CNatSqlText& dialect, EmptyValues empties, CNatErrorInfo* error) const;

private:
    explicit CNatCondition(ConditionOp op);

    ConditionOp m_op;
    ConditionFlags m_flags;
    Ref<CNatCondition> m_left;
    Ref<CNatCondition> m_right;
    Ref<CNatColumnValue> m_column;
    Ref<CNatValue> m_value;
    Ref<CNatDescSnapshot> m_expression;
};

}  // namespace zdoldb
