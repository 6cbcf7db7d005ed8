/*
 * Rewrites one expression tree in a single pass over its text. Each node copies the text before
 * it, writes its replacement and moves the position past its own extent, so whatever lies between
 * nodes is kept. `m_column` carries the column met last to the values beside it, and is cleared
 * where its type no longer applies. Computed items recurse with a patcher of their own, but share
 * the `Rewrite`, which holds the output, the failure and the items being expanded.
 */
#include "sql/query/expression_translator.h"

#include <algorithm>

#include "core/host_locale.h"
#include "sql/query/function_form.h"
#include "sql/query/query_rewriter.h"

namespace zdoldb {
namespace {

// The runtime's empty date is NULL in the database, and lies wherever the database sorts NULL.
struct EmptyDateTest {
    // Whether the column is written before the text: IS NULL needs it, a constant condition does
    // not.
    bool namesColumn;
    TextView text;
};

constexpr EmptyDateTest kIsNull{true, u" IS NULL "};
constexpr EmptyDateTest kIsNotNull{true, u" IS NOT NULL "};
constexpr EmptyDateTest kNever{false, u" 0=1 "};
constexpr EmptyDateTest kAlways{false, u" 1=1 "};

// Treats NULL as a value at one end of the sort order. If NULLs sort first, nothing is less than
// the empty date and every real date is greater; if they sort last, the two change places. Any
// comparison not listed, such as inequality, asks for a real date.
EmptyDateTest TestForEmptyDate(NodeKind comparison, bool nullsFirst) {
    switch (comparison) {
        case NodeKind::Equal: return kIsNull;
        case NodeKind::Less: return nullsFirst ? kNever : kIsNotNull;
        case NodeKind::LessOrEqual: return nullsFirst ? kIsNull : kAlways;
        case NodeKind::Greater: return nullsFirst ? kIsNotNull : kNever;
        case NodeKind::GreaterOrEqual: return nullsFirst ? kAlways : kIsNull;
        default: return kIsNotNull;
    }
}

bool bIsEmptyValueNode(const IQueryNode& node) {
    CNatTypedValue value;
    return node.nGetKind() == NodeKind::Value && node.bGetValue(&value) && bIsEmptyValue(value);
}

}  // namespace

void ExpressionTranslator::TranslateNode(const IQueryNode& node, const IQueryNode* parent,
                                         const ArgumentPlace& place, ArgumentRule rule) {
    // After a failure the rest of the tree is walked past without output.
    if (!m_out.bSucceeded()) return;
    const QuerySpan extent = ExtentOf(node);
    m_text.CopyTo(extent.start);

    switch (node.nGetKind()) {
        case NodeKind::Column: WriteColumnNode(node, place.parent); break;
        case NodeKind::Value: WriteValueNode(node, parent, place, rule); break;
        case NodeKind::Subquery: RewriteSubquery(node); break;
        case NodeKind::Refused: m_out.Fail(Failure(Err::ExpressionNotSupported, u"OLE DB"), Site{7}); break;
        default: TranslateOperation(node, rule.type); break;
    }
    // Copies what the node left unwritten, such as a closing bracket after the last argument, or a
    // number that `WriteValueNode` leaves as it is.
    if (!extent.bIsAbsent()) m_text.CopyThrough(extent);
}

void ExpressionTranslator::TranslateOperation(const IQueryNode& node, ColumnType inherited) {
    const std::vector<NodeRef> arguments = ArgumentsOf(node);
    // Must come first, as it replaces the whole comparison, operands included.
    if (bRewriteEmptyDateComparison(node, arguments)) return;

    FunctionForm form(m_text, node, arguments,
                      [this](const IQueryNode& argument) { TranslateAside(argument); });
    form.WriteName();

    for (size_t index = 0; index < arguments.size(); ++index) {
        // The form has such an argument written through the callback, so writing it here would
        // repeat it.
        if (form.bIsMoved(index)) continue;
        const ArgumentPlace place{m_place, node.nGetKind(), arguments, index};
        // Uses the column left by the arguments before: in `Price > 10`, `Price` sets `m_column`,
        // and 10 is then fitted to its type.
        const ArgumentRule rule = RuleOfArgument(m_out.Connection(), place, inherited, m_column.get());
        if (rule.independent) m_column = nullptr;

        m_text.CopyTo(ExtentOf(*arguments[index]).start);
        form.OpenArgument(index);
        TranslateNode(*arguments[index], &node, place, rule);
        form.CloseArgument(index);
    }
    // A value further on must not be fitted to a column whose type this operation has changed.
    if (m_column && !bKeepsColumnType(node.nGetKind(), m_column->nGetTypeCode())) m_column = nullptr;
}

// Writes an argument out of its turn. The copy keeps the query, place and filter scope but starts
// without a column, so this walk's `m_column` is untouched, and the position returns to where it
// was.
void ExpressionTranslator::TranslateAside(const IQueryNode& argument) {
    const int64_t resume = m_text.nPosition();
    m_text.MoveTo(ExtentOf(argument).start);

    ExpressionTranslator aside = *this;
    aside.m_column = nullptr;
    aside.Translate(argument);
    m_text.MoveTo(resume);
}

ItemName ExpressionTranslator::Resolve(const IQueryNode& column) const {
    const TextView written = TextOf(column.pszGetColumnName());
    // A filter sees only the items of a result, so a table name in it is ignored.
    if (m_filterScope) return ResolveItemName(m_query, {}, written, *m_filterScope);

    const TextView table = TextOf(column.pszGetTableName());
    ItemName item = ResolveItemName(m_query, table, written, ItemScope::InsideQuery);

    const bool readsResult =
        m_place == ExpressionPlace::Having && m_out.Connection().Dbms().havingNamesResults;
    if (readsResult && table.empty() && !item.computed) return {{}, written, item.column};

    const bool ownSpelling =
        bIsOneOf(m_place, ExpressionPlace::SelectList, ExpressionPlace::Where, ExpressionPlace::Having) &&
        !readsResult;
    // Outside these places a name keeps the query's spelling, if the runtime takes both for the
    // same. A name that really differs stays as resolved.
    if (!ownSpelling && bEqualsHost(item.name, written)) item.name = written;
    return item;
}

void ExpressionTranslator::WriteColumnNode(const IQueryNode& node, NodeKind parent) {
    const ItemName item = Resolve(node);
    m_column = item.column;
    m_text.SkipThrough(ExtentOf(node));
    WriteItemOperand(m_out, m_query, item, m_place, parent);
    if (node.bIsOuterJoined()) m_out.Append(kOuterJoinMark);
}

void ExpressionTranslator::WriteValueNode(const IQueryNode& node, const IQueryNode* parent,
                                          const ArgumentPlace& place, ArgumentRule rule) {
    const QuerySpan extent = ExtentOf(node);
    if (extent.bIsAbsent()) return;

    CNatTypedValue value;
    if (!node.bGetValue(&value)) return m_out.Fail();
    // Returns without moving the position, so `TranslateNode` copies the number from the text.
    if (m_out.nGetNumbers() == Numbers::AsWritten && bIsNumericType(value.type())) return;

    ParameterOptions options{.flags = ParameterFlag::FromExpression};
    // Argument 1 of LIKE is the pattern. `parent` is not null here, since only
    // `TranslateOperation` names Like as the parent, and it passes its node along.
    if (place.parent == NodeKind::Like && place.index == 1 && bIsTextType(value.type()) && !value.isNull()) {
        options.flags.set(ParameterFlag::LikePattern);
        options.escape = parent->nGetEscapeCharacter();
    }

    const bool fits = bFitParameterToColumn(m_out.Connection(), place, rule, m_column.get(), value);
    m_text.SkipThrough(extent);
    CNatSqlParameter* parameter = m_out.pAppendValue(value, options);
    if (parameter && fits && m_column && rule.type == ColumnType::None) AttachColumn(*parameter);

    // Where a backslash escapes, ESCAPE '\' would leave its literal open. There it is the default.
    if (options.escape == kDefaultLikeEscape && m_out.Connection().nGetBackslash() == Backslash::Escapes) {
        // Moves past the whole LIKE, so that nothing after the pattern is copied, the ESCAPE
        // clause included.
        m_text.SkipThrough(ExtentOf(*parent));
    }
}

// A column of the record that the result is read into is preferred; the bare description serves
// when there is no record or no match.
void ExpressionTranslator::AttachColumn(CNatSqlParameter& parameter) const {
    const ISqlColumns* record = m_query.pGetHeldObject();
    if (ISqlColumn* column = record ? record->piFindColumnForItem(*m_column) : nullptr) {
        parameter.SetColumn(column);
    } else {
        parameter.SetItem(m_column.get());
    }
}

void ExpressionTranslator::RewriteSubquery(const IQueryNode& node) {
    // The operand stands before the nested query in the text, as `Id` in `Id IN (SELECT ...)`, so
    // it is written first.
    if (const auto operand = NodeRef::Adopt(node.piGetFirstOperand())) {
        TranslateNode(*operand, &node, {m_place, NodeKind::Subquery}, {});
    }
    const auto nested = HostRef<IQueryAnalysis>::Adopt(node.piGetNestedQuery(m_text.Text().data()));
    if (nested) RewriteNestedQuery(m_text, *nested);
    m_column = nullptr;
}

bool ExpressionTranslator::bRewriteEmptyDateComparison(const IQueryNode& node,
                                                       std::span<const NodeRef> operands) {
    const NodeKind comparison = node.nGetKind();
    if (!bIsComparisonNodeKind(comparison) || operands.size() != 2) return false;
    // Every refusal comes before the first output, so the caller can still translate the
    // comparison in the usual way.
    if (operands[0]->nGetKind() != NodeKind::Column || !bIsEmptyValueNode(*operands[1])) return false;
    const HostRef<IItemDesc> column = Resolve(*operands[0]).column;
    if (!column || !bIsDateColumn(column->nGetTypeCode())) return false;

    const EmptyDateTest test = TestForEmptyDate(comparison, m_out.Connection().bNullsSortFirst());
    m_text.CopyTo(ExtentOf(*operands[0]).start);
    if (test.namesColumn) WriteColumnNode(*operands[0], comparison);
    m_out.Append(test.text);
    // Drops the operator and the empty value: with NULLs first, `Born >` an empty date becomes
    // `Born IS NOT NULL`.
    m_text.SkipThrough(ExtentOf(node));
    m_column = nullptr;
    return true;
}

void TranslateItemExpression(Rewrite& rewrite, const CNatDescSnapshot& query, const ISelectEntry& item,
                             ExpressionPlace place) {
    std::vector<const ISelectEntry*>& open = rewrite.OpenItems();
    // The list holds the items being expanded at this moment. If A is `B + 1` and B is `A * 2`, it
    // holds A and B when A comes up again, and the walk stops there instead of recursing without
    // end.
    if (std::ranges::count(open, &item) > 0) {
        return rewrite.Fail(Failure(Err::CircularItem, item.pszGetName()), Site{1});
    }
    const auto expression = NodeRef::Adopt(item.piGetExpression());
    if (!expression) return rewrite.Fail();

    TextPatcher text(rewrite, query);
    text.MoveTo(ExtentOf(*expression).start);
    open.push_back(&item);
    ExpressionTranslator(text, query, place).Translate(*expression);
    // Taken off again, so that an item used twice side by side is not mistaken for a circle.
    open.pop_back();
}

void WriteItemOperand(Rewrite& rewrite, const CNatDescSnapshot& query, const ItemName& item,
                      ExpressionPlace place, NodeKind parent) {
    if (!item.computed) return rewrite.Append(BuildColumnReference(rewrite, item, place, parent));
    // The brackets keep the order of evaluation: with Total as `Net + Tax`, `Total * 2` must
    // become `(Net + Tax) * 2`.
    rewrite.Append(u"(");
    TranslateItemExpression(rewrite, query, *item.computed, place);
    rewrite.Append(u")");
}

}  // namespace zdoldb
