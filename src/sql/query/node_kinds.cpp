/*
 * Answers questions about expression nodes: what arguments and extent they have, which group their
 * kind falls in, and how a column under them is to be treated. The groups are tables of number
 * ranges searched by bIsAmong, or runs of neighbouring enumerators. Nothing here keeps state, and
 * the answers depend only on the node, type and place passed in.
 */
#include "sql/query/node_kinds.h"

#include <algorithm>
#include <span>

#include "zdoldb/flags.h"

namespace zdoldb {
namespace {

// A run of the runtime's kinds. Most of them have no name, since nothing else sets them apart.
struct KindRange {
    // Left implicit so that a table can list a single kind as {108}.
    constexpr KindRange(int32_t only) : first(only), last(only) {}
    constexpr KindRange(int32_t from, int32_t to) : first(from), last(to) {}

    int32_t first;
    // Both ends belong to the run: {6, 8} holds 6, 7 and 8.
    int32_t last;
};

constexpr KindRange kFunctions[] = {{6, 8},     {27, 31}, {34, 39},   {42, 46},  {50, 57},   {59, 66},
                                    {68, 72},   {74, 95}, {97, 103},  {108},     {136, 148}, {150, 151},
                                    {155, 162}, {170},    {172, 187}, {189, 204}};

// The operators and functions that read their arguments as texts.
constexpr KindRange kTextOperations[] = {{15, 21}, {32}, {42, 46}, {50, 57}};

// No kind stands in two of these three tables, so the order in which bKeepsColumnType asks them
// does not matter. Keep them apart when adding a kind.
constexpr KindRange kGiveDates[] = {{97, 99}, {101, 102}, {104}, {109}};
constexpr KindRange kGiveTexts[] = {{42, 46}, {50, 53}, {75, 76}, {80, 88}, {105}, {118, 130}, {136}, {202}};
constexpr KindRange kGiveTheirOwnType[] = {{7},        {9, 26},    {31, 33},   {48, 49},   {54, 58},
                                           {73, 74},   {77, 79},   {89, 96},   {100},      {106, 108},
                                           {115, 117}, {135},      {150, 155}, {157, 162}, {169, 170},
                                           {172, 174}, {176, 179}, {181, 182}, {184, 201}, {203, 204}};

bool bIsAmong(std::span<const KindRange> ranges, NodeKind kind) {
    const int32_t number = nValueOf(kind);
    return std::ranges::any_of(ranges,
                               [&](KindRange run) { return number >= run.first && number <= run.last; });
}

bool bIsLongItemType(HostItemType type) {
    return type == HostItemType::TextMemo || type == HostItemType::Memo16 || type == HostItemType::LongText ||
           type == HostItemType::LongBinary || type == HostItemType::UnicodeMemo;
}

bool bIsTextColumn(ColumnType type) {
    return type == ColumnType::Text || type == ColumnType::TextMemo || type == ColumnType::UnicodeText ||
           type == ColumnType::UnicodeMemo;
}

bool bComparesOrSorts(ExpressionPlace place) {
    return place == ExpressionPlace::Where || place == ExpressionPlace::GroupBy ||
           place == ExpressionPlace::Having || place == ExpressionPlace::OrderBy;
}

}  // namespace

std::vector<NodeRef> ArgumentsOf(const IQueryNode& node) {
    std::vector<NodeRef> arguments;
    QueryCursor cursor = 0;
    // The first null ends the walk, so a node without arguments gives an empty vector.
    while (NodeRef argument = NodeRef::Adopt(node.piNextArgument(&cursor))) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

QuerySpan ExtentOf(const IQueryNode& node) {
    QuerySpan span;
    node.GetFullSpan(&span);
    // The plain span serves where the node has no full one. The result can still be absent, so
    // callers that need a place must check it.
    if (span.bIsAbsent()) node.GetSpan(&span);
    return span;
}

// This and bIsComparisonNodeKind rely on the order of the enumerators: one placed between the two
// ends joins the group.
bool bIsAggregateNodeKind(NodeKind kind) { return kind >= NodeKind::Sum && kind <= NodeKind::Count; }

bool bIsFunctionNodeKind(NodeKind kind) { return bIsAmong(kFunctions, kind); }

bool bIsComparisonNodeKind(NodeKind kind) {
    return kind >= NodeKind::Equal && kind <= NodeKind::GreaterOrEqual;
}

bool bExpressionUsesLongItem(const IQueryNode& node) {
    const NodeKind kind = node.nGetKind();
    if (kind == NodeKind::Column) return bIsLongItemType(node.nGetItemType());
    // Only these two kinds are searched further. Any other node, a function included, counts as
    // not long even if a long column lies below it.
    if (kind != NodeKind::Value && kind != NodeKind::Other) return false;
    return std::ranges::any_of(ArgumentsOf(node),
                               [](const NodeRef& argument) { return bExpressionUsesLongItem(*argument); });
}

bool bKeepsColumnType(NodeKind kind, ColumnType type) {
    if (bIsAmong(kGiveDates, kind)) return bIsDateColumn(type);
    if (bIsAmong(kGiveTexts, kind)) return bIsTextColumn(type);
    // A kind in none of the tables keeps the type of its column: 30 gives true, while 31 is in the
    // last table and gives false.
    return !bIsAmong(kGiveTheirOwnType, kind);
}

bool bIsDatePartItem(ExpressionPlace place, ColumnType type, NodeKind parent) {
    // This must come first, since a time in a WHERE would otherwise be written as digits by its
    // place alone.
    if (parent == NodeKind::IsNull) return false;
    // A date is converted only under a text operation, not for being compared or sorted. In an
    // ORDER BY without a parent a Time column gives true and a Date column false.
    if (type == ColumnType::Date || type == ColumnType::DateTime) return bIsAmong(kTextOperations, parent);
    if (type != ColumnType::Time) return false;
    return bComparesOrSorts(place) || bIsAmong(kTextOperations, parent) || bIsComparisonNodeKind(parent) ||
           parent == NodeKind::Between || parent == NodeKind::In;
}

}  // namespace zdoldb
