/*
 * Ties the names in a parsed statement to tables and columns, and gives its nodes their shapes. A
 * Resolver handles one statement and starts another for each nested query, linked by the outer
 * pointer. Sources are loaded first, then the select list is expanded and named, and the other
 * clauses are resolved against both. Columns found are reported to the shared Query, and a name
 * that fits nothing, or several tables, ends the work with a QueryError.
 */
#include "host/query/resolver.h"

#include <algorithm>

#include "core/host_locale.h"
#include "host/query/shapes.h"

namespace zdoldb::host {
namespace {

[[noreturn]] void Refuse(TextView format, TextView name, QuerySpan where) {
    throw QueryError(FormatText(format, name), where.start);
}

// The column of the statement's own tables that `node` names, or null.
const SourceColumn* pFindOwnColumn(const Statement& statement, const Node& node) {
    // The search goes on after a match in order to notice a second one: a bare "id" that two
    // sources have is refused, while "a.id" looks only at sources with the alias a.
    const SourceColumn* found = nullptr;
    for (const auto& source : statement.from) {
        if (!node.column.table.empty() && !bEqualsHost(source->alias, node.column.table)) continue;
        const SourceColumn* column = source->pFindColumn(node.column.name);
        if (column && found) Refuse(u"The column \"%s\" is in several tables.", node.column.name, node.span);
        if (column) found = column;
    }
    return found;
}

const SourceColumn* pFindOuterColumn(const Statement& statement, const Node& node) {
    // The nearest enclosing query wins, so a name found there hides the same name further out.
    for (const Statement* outer = statement.outer; outer; outer = outer->outer) {
        if (const SourceColumn* column = pFindOwnColumn(*outer, node)) return column;
    }
    return nullptr;
}

class Resolver {
public:
    Resolver(Statement& statement, const TableFinder& findTable)
        : m_statement(statement), m_findTable(findTable) {}

    // The order matters. Columns can be found only once the sources are filled, and GROUP BY and
    // ORDER BY refer to select entries by position, so stars must have been expanded by then.
    void Resolve() {
        for (auto& source : m_statement.from) ResolveSource(*source);
        ResolveSelectList();
        for (auto& condition : m_statement.joinConditions) ResolveNode(*condition);
        if (m_statement.where) ResolveNode(*m_statement.where);
        ResolveGroupBy();
        if (m_statement.having) ResolveNode(*m_statement.having);
        for (auto& entry : m_statement.orderBy) entry->selectIndex = nResolveListItem(*entry->node);
        if (m_statement.kind == QueryKind::Update) ResolveUpdatedColumns();
        if (m_statement.kind == QueryKind::Insert) ResolveInsertedColumns();
    }

private:
    void ResolveNested(Statement& nested, const Statement* outer) {
        // Set before resolving, since the nested statement looks outward through it.
        nested.outer = outer;
        Resolver(nested, m_findTable).Resolve();
    }

    void ResolveSource(FromEntry& source) {
        if (source.nested) {
            // Gets this statement's outer query, not this statement: a query in FROM cannot see
            // the sources beside it.
            ResolveNested(*source.nested, m_statement.outer);
            // Must follow the resolving, which sets the entries' names and shapes. Such a column
            // has no table item, hence the null.
            for (const auto& entry : source.nested->select) {
                source.columns.push_back({source.alias, entry->name, entry->node->shape, nullptr});
            }
            return;
        }

        source.table = m_statement.query.piLoadTable(source.name, m_findTable);
        if (!source.table) Refuse(u"The table \"%s\" is unknown.", source.name, source.span);
        for (uint32_t index = 0; index < source.table->nGetItemCount(); ++index) {
            const auto item = HostRef<IItemDesc>::Adopt(source.table->piGetItem(index));
            // Composite keys are left out, so a star does not list them and a query cannot name
            // them.
            if (item->bIsCompositeKey()) continue;
            source.columns.push_back({source.alias, item->pszGetName(), ShapeOf(*item), item});
        }
    }

    void ResolveSelectList() {
        // The list is moved out and rebuilt, so that the columns of a star land where the star
        // stood. The moved list lives until the loop ends, which keeps node valid.
        for (auto& entry : std::exchange(m_statement.select, {})) {
            const Node& node = *entry->node;
            if (node.kind == NodeKind::Column && node.column.name.empty()) {
                ExpandStar(node);
            } else {
                m_statement.select.push_back(std::move(entry));
            }
        }
        for (auto& entry : m_statement.select) {
            // A column that came from a star has its source and shape already, and no place in the
            // text to report.
            if (!entry->node->span.bIsAbsent()) ResolveNode(*entry->node);
        }
        // Last, because an entry without an alias takes the name of its resolved column.
        NameSelectEntries();
    }

    void ExpandStar(const Node& star) {
        const size_t before = m_statement.select.size();
        for (const auto& source : m_statement.from) {
            if (!star.column.table.empty() && !bEqualsHost(source->alias, star.column.table)) continue;
            for (const SourceColumn& column : source->columns) {
                m_statement.select.push_back(std::make_unique<SelectEntry>(m_statement.query));
                m_statement.select.back()->node = UnwrittenColumn(column);
            }
        }
        // Nothing was added: the qualifier matches no alias, or there is no source with columns.
        if (m_statement.select.size() == before)
            Refuse(u"\"%s\" stands for no column.", TextOfNode(star), star.span);
    }

    // The span is left absent, which marks the node as not written in the text.
    NodePtr UnwrittenColumn(const SourceColumn& column) const {
        auto node = std::make_unique<Node>(m_statement.query, NodeKind::Column);
        node->column = column;
        node->shape = column.shape;
        return node;
    }

    // A second "id" is named "id2", and an expression without an alias "Expr" and its position.
    void NameSelectEntries() {
        const auto& entries = m_statement.select;
        for (size_t index = 0; index < entries.size(); ++index) {
            SelectEntry& entry = *entries[index];
            const CNatString stem = !entry.alias.empty() ? entry.alias
                                    : entry.bIsColumn()  ? entry.node->column.name
                                                         : FormatText(u"Expr%d", index + 1);
            CNatString name = stem;
            const auto bearsName = [&](const auto& other) { return bEqualsHost(other->name, name); };
            // Entries further on have no name yet, so only earlier ones can clash. Three columns
            // "id" become id, id2 and id3; for "id, id, id2" the third finds id2 taken and becomes
            // id22.
            for (int number = 2; std::ranges::any_of(entries, bearsName); ++number) {
                name = FormatText(u"%s%d", stem, number);
            }
            entry.name = name;
        }
    }

    void ResolveNode(Node& node) {
        // Arguments come first, so that they are resolved when ShapeOf is asked about the node
        // that holds them.
        for (auto& argument : node.arguments) ResolveNode(*argument);
        // The SELECT of an INSERT does not see the table that is written.
        if (node.nested)
            ResolveNested(*node.nested, m_statement.kind == QueryKind::Insert ? nullptr : &m_statement);

        if (node.kind == NodeKind::Column) {
            ResolveColumn(node);
        } else if (node.shape.type == HostItemType::Unknown) {
            // Reached only while the shape is unknown; one that was set earlier is kept.
            node.shape = ShapeOf(node);
        }
    }

    void ResolveColumn(Node& node) {
        const SourceColumn* column = pFindOwnColumn(m_statement, node);
        // A name is tried as a column of this statement, then as a select alias, then as a column
        // of an outer query. With "price * 2 AS total", a later "total > 10" takes the shape of
        // that entry and is not reported as a column.
        if (const int32_t index = column ? IOrderByEntry::kNotSelected : nFindAlias(node); index >= 0) {
            node.shape = m_statement.select[index]->node->shape;
            return;
        }
        if (!column) column = pFindOuterColumn(m_statement, node);
        if (!column) Refuse(u"The column \"%s\" is unknown.", TextOfNode(node), node.span);

        // Replaces the written name by the source's alias and spelling, which is what lets
        // nResolveListItem compare columns with ==.
        node.column = *column;
        node.shape = column->shape;
        if (m_statement.kind != QueryKind::Insert && !node.outerJoined) {
            m_statement.query.AddColumnReference(node.span, column->table, column->name);
        }
        // Lists the column as text, such as "c.city" for a source with the alias c, even when no
        // reference was added above.
        m_statement.listedValues.push_back(
            CNatTypedValue::FromText(Concat(column->table, u".", column->name), TypeCode::WideText));
    }

    int32_t nFindEntry(auto matches) const {
        const auto& entries = m_statement.select;
        const auto found = std::ranges::find_if(entries, [&](const auto& entry) { return matches(*entry); });
        return found == entries.end() ? IOrderByEntry::kNotSelected
                                      : static_cast<int32_t>(found - entries.begin());
    }

    int32_t nFindAlias(const Node& node) const {
        return nFindEntry([&](const SelectEntry& entry) {
            return node.kind == NodeKind::Column && node.column.table.empty() &&
                   bEqualsHost(entry.alias, node.column.name);
        });
    }

    // The select entry that an item of GROUP BY or ORDER BY names by its position, its alias or its text.
    int32_t nResolveListItem(Node& item) {
        // A whole number is a position counted from 1: with three entries, 2 gives index 1, while
        // 0 and 4 are refused.
        if (item.kind == NodeKind::Value && item.literal.type() == TypeCode::Int64) {
            const auto position = item.literal.raw<int64_t>();
            if (position >= 1 && position <= std::ssize(m_statement.select))
                return static_cast<int32_t>(position - 1);
            Refuse(u"The select list has no item %s.", TextOfNode(item), item.span);
        }
        // Here an alias goes before a column of the same name, the reverse of ResolveColumn. The
        // item itself then stays unresolved.
        if (const int32_t index = nFindAlias(item); index >= 0) return index;

        // Needed before the comparison: "city" and "c.city" are equal only after both have their
        // source filled in.
        ResolveNode(item);
        return nFindEntry([&](const SelectEntry& entry) {
            // Expressions match by their exact text, so "a+b" does not find "a + b".
            if (item.kind != NodeKind::Column) return TextOfNode(*entry.node) == TextOfNode(item);
            return entry.bIsColumn() && entry.node->column.table == item.column.table &&
                   entry.node->column.name == item.column.name;
        });
    }

    // An expression that is not selected makes no entry, so only its names and parameters are rewritten.
    void ResolveGroupBy() {
        for (auto& entry : m_statement.groupBy) {
            const int32_t index = nResolveListItem(*entry->node);
            // The pointer stays good because the select list owns its entries one by one and is
            // not changed after this.
            if (index >= 0) entry->selected = m_statement.select[index].get();
        }
        std::erase_if(m_statement.groupBy, [](const auto& entry) {
            return !entry->selected && entry->node->kind != NodeKind::Column;
        });
    }

    // The columns keep the table name that is written: some databases refuse one there.
    void ResolveUpdatedColumns() {
        for (auto& assignment : m_statement.assignments) {
            Node& target = *assignment->column;
            // Looked up directly, not through ResolveNode, which would report the target as a
            // column reference and could accept an alias or an outer column.
            const SourceColumn* column = pFindOwnColumn(m_statement, target);
            if (!column) Refuse(u"The column \"%s\" is unknown.", TextOfNode(target), target.span);
            target.shape = column->shape;
            ResolveNode(*assignment->value);
        }
    }

    void ResolveInsertedColumns() {
        // ParseInsert adds its table first, so the list of sources is not empty.
        const FromEntry& table = *m_statement.from.front();
        std::vector<SourceColumn> columns;
        // ResolveSelectList has already resolved the written columns. Without a written list the
        // values follow the table's own column order.
        for (const auto& entry : m_statement.select) columns.push_back(entry->node->column);
        if (columns.empty()) columns = table.columns;

        if (columns.empty() || (m_statement.valuesInRow != 0 && m_statement.valuesInRow != columns.size())) {
            Refuse(u"The values do not match the columns of \"%s\".", table.name, table.span);
        }
        for (size_t index = 0; index < m_statement.assignments.size(); ++index) {
            Assignment& assignment = *m_statement.assignments[index];
            // The rows are stored flat, so the remainder gives the column: with two columns, the
            // value at index 3 belongs to 3 % 2 = 1, the second. The single value of an INSERT
            // with a SELECT falls to the first.
            const size_t place = index % columns.size();
            assignment.column = UnwrittenColumn(columns[place]);
            // Points to the name in the written list; without a list the column stays unwritten.
            if (!m_statement.select.empty()) assignment.column->span = m_statement.select[place]->node->span;
            ResolveNode(*assignment.value);
        }
    }

    TextView TextOfNode(const Node& node) const {
        const QuerySpan span = node.Extent();
        // The end is inclusive, hence the + 1. A node that is not in the text gives an empty view.
        return span.bIsAbsent() ? TextView()
                                : m_statement.query.Text().Mid(span.start, span.end - span.start + 1);
    }

    Statement& m_statement;
    const TableFinder& m_findTable;
};

}  // namespace

// Meant to run once on a parsed statement, since ResolveSource appends to the columns of each
// source.
void ResolveNames(Statement& statement, const TableFinder& findTable) {
    Resolver(statement, findTable).Resolve();
}

}  // namespace zdoldb::host
