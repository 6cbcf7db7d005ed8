// Giving a value of an expression the type of the column that it meets.
#pragma once

#include <span>

#include "sql/connection.h"
#include "sql/query/node_kinds.h"

namespace zdoldb {

// What a node asks of one of its arguments.
struct ArgumentRule {
    // The type of a value there, or `None` to take it from the arguments before.
    ColumnType type = ColumnType::None;

    // The argument has nothing to do with those before, as the decimals of ROUND with the number.
    bool independent = false;
};

// Where an argument stands.
struct ArgumentPlace {
    ExpressionPlace clause;
    NodeKind parent = NodeKind::None;
    std::span<const NodeRef> arguments = {};  // all of the parent's
    size_t index = 0;
};

// `inherited` is the type asked of the parent, and `column` the column met last, which may be null.
ArgumentRule RuleOfArgument(const CNatConnection& connection, const ArgumentPlace& place,
                            ColumnType inherited, const IItemDesc* column);

// Converts a value to the type that its rule, the parent's first operand or `column` has, and completes
// a partial date or time. Answers false, and leaves the value for the database to compare, when it does
// not convert or would become another value: 1.5 never turns into 2.
bool bFitParameterToColumn(const CNatConnection& connection, const ArgumentPlace& place, ArgumentRule rule,
                           const IItemDesc* column, CNatTypedValue& value);

}  // namespace zdoldb
