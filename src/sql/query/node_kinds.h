// What the library knows of the nodes of the runtime's expression trees.
#pragma once

#include <vector>

#include "core/ref.h"
#include "zdoldb/query_expression.h"
#include "zdoldb/types.h"

namespace zdoldb {

using NodeRef = HostRef<IQueryNode>;

std::vector<NodeRef> ArgumentsOf(const IQueryNode& node);

// All the text of a node, the name of a function included.
QuerySpan ExtentOf(const IQueryNode& node);

// `NodeKind::None` without a node.
inline NodeKind nKindOf(const IQueryNode* node) { return node ? node->nGetKind() : NodeKind::None; }

bool bIsAggregateNodeKind(NodeKind kind);
bool bIsFunctionNodeKind(NodeKind kind);

// One of = <> < <= > >=.
bool bIsComparisonNodeKind(NodeKind kind);

// Whether the node is a long column, or is made of one.
bool bExpressionUsesLongItem(const IQueryNode& node);

// Whether the result of a node is still of the type of a column among its arguments, as UPPER of a
// text is and its LENGTH is not.
bool bKeepsColumnType(NodeKind kind, ColumnType type);

// The clause that an expression stands in.
enum class ExpressionPlace {
    SelectList,
    Where,
    GroupBy,
    Having,
    OrderBy,
    JoinCondition,
    AssignedValue,
};

// Whether a column is written as its digits (YYYYMMDD and so on) under a node of kind `parent`. The
// runtime takes dates and times for such texts, and no database compares times as the runtime does.
bool bIsDatePartItem(ExpressionPlace place, ColumnType type, NodeKind parent);

constexpr bool bIsDateColumn(ColumnType type) {
    return type == ColumnType::DateText || type == ColumnType::Date || type == ColumnType::DateTime;
}

}  // namespace zdoldb
