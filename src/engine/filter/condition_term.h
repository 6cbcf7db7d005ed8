// A condition restated in the terms of SQL, where NULL compares with nothing.
#pragma once

#include <vector>

#include "engine/filter/condition.h"
#include "sql/sql_column.h"

namespace zdoldb {

// A constant, or a tree without any. A comparison in it never has NULL for its value.
struct ConditionTerm {
    ConditionOp op = ConditionOp::True;

    // Of `Not`, `And` and `Or`. One whose other side has folded away may keep a single operand.
    std::vector<ConditionTerm> operands = {};

    // The leaf that any other term but a constant comes from.
    const CNatCondition* leaf = nullptr;

    // The comparison also holds where its column is NULL.
    bool orNull = false;

    bool bIsConstant() const { return op == ConditionOp::True || op == ConditionOp::False; }
};

// The answer borrows from `condition`.
ConditionTerm FoldCondition(const CNatCondition& condition, EmptyValues empties);

// The columns that the term constrains, each flagged when a row may have NULL there.
ConditionItems ConditionItemsOf(const ConditionTerm& term);

}  // namespace zdoldb
