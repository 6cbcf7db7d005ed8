// Writes an expression of the runtime in the database's own SQL.
#pragma once

#include "sql/query/item_names.h"
#include "sql/query/node_kinds.h"
#include "sql/query/text_patcher.h"
#include "sql/query/value_fitting.h"

namespace zdoldb {

// Walks one tree, and copies the text between its nodes. Columns are quoted and qualified, values
// become parameters of the type of the column that they meet, functions take the database's forms,
// nested queries are rewritten, and a computed item is replaced by its own expression.
class ExpressionTranslator {
public:
    // `query` gives the names their meaning. The tree is part of the patcher's text.
    ExpressionTranslator(TextPatcher& text, const CNatDescSnapshot& query, ExpressionPlace place)
        : m_text(text), m_out(text.Output()), m_query(query), m_place(place) {}

    // The tree is a filter on the result of `query`, so its names are those of the result's items.
    void FilterResult(ItemScope scope) { m_filterScope = scope; }

    // The tree is the value that an UPDATE or an INSERT gives to `column`.
    void AssignTo(HostRef<IItemDesc> column) { m_column = std::move(column); }

    // Copies the text up to the tree, and writes it.
    void Translate(const IQueryNode& root) { TranslateNode(root, nullptr, {m_place}, {}); }

private:
    void TranslateNode(const IQueryNode& node, const IQueryNode* parent, const ArgumentPlace& place,
                       ArgumentRule rule);
    void TranslateOperation(const IQueryNode& node, ColumnType inherited);
    void TranslateAside(const IQueryNode& argument);
    void WriteColumnNode(const IQueryNode& node, NodeKind parent);
    void WriteValueNode(const IQueryNode& node, const IQueryNode* parent, const ArgumentPlace& place,
                        ArgumentRule rule);
    void AttachColumn(CNatSqlParameter& parameter) const;
    void RewriteSubquery(const IQueryNode& node);
    bool bRewriteEmptyDateComparison(const IQueryNode& node, std::span<const NodeRef> operands);
    ItemName Resolve(const IQueryNode& column) const;

    TextPatcher& m_text;
    Rewrite& m_out;
    const CNatDescSnapshot& m_query;
    ExpressionPlace m_place;
    std::optional<ItemScope> m_filterScope;

    // The column whose type the walk has at present, or null.
    HostRef<IItemDesc> m_column;
};

// Appends the expression of a computed item of `query`. One that depends on itself is an error.
void TranslateItemExpression(Rewrite& rewrite, const CNatDescSnapshot& query, const ISelectEntry& item,
                             ExpressionPlace place);

// Appends an item as an operand: a column's reference, or a computed item's expression in brackets.
void WriteItemOperand(Rewrite& rewrite, const CNatDescSnapshot& query, const ItemName& item,
                      ExpressionPlace place, NodeKind parent);

inline constexpr TextView kOuterJoinMark = u"(+)";

}  // namespace zdoldb
