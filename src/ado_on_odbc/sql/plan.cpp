/*
 * Turns the tokens of a statement into the plan by which it runs: its kind, the SQL to send, the
 * markers to bind and, for a SELECT from a known table, the source that lets its rows be written.
 * Plan::Make lets a Rewriter hold one piece of text for each token. The operands are written into
 * the pieces first, then pMakeSource adds hidden columns to the select list, and only then is the
 * whole text joined. One parameter may feed two markers, so markers and parameters are counted
 * apart.
 */
#include "ado_on_odbc/sql/plan.h"

namespace zdoldb::odbc {
namespace {

using Role = Operand::Role;

Plan::Kind KindOf(const Tokens& tokens) {
    // The first verb outside brackets decides, so "WITH x AS (SELECT 1) DELETE ..." is a write.
    // Session refuses all but queries on a read-only connection, so the kind matters beyond the
    // rewriting.
    const size_t verb =
        tokens[0].bIs("WITH") ? tokens.nFindOutermost(0, {"SELECT", "INSERT", "UPDATE", "DELETE"}) : 0;
    if (tokens[verb].bIsAnyOf({"SELECT", "(", "VALUES", "SHOW", "EXPLAIN", "DESCRIBE", "DESC"}))
        return Plan::Kind::Query;
    return tokens[verb].bIsAnyOf({"INSERT", "UPDATE", "DELETE", "REPLACE", "MERGE"}) ? Plan::Kind::Write
                                                                                     : Plan::Kind::Other;
}

// Makes the text that is sent, token by token.
class Rewriter {
public:
    Rewriter(const Tokens& tokens, const Driver& driver, Plan& plan)
        : m_tokens(tokens), m_driver(driver), m_plan(plan) {
        for (size_t i = 0; i < tokens.size(); ++i) {
            const bool isRequoted = driver.facts().scansNaively &&
                                    tokens[i].kind == Token::Kind::QuotedName &&
                                    !tokens[i].text.starts_with('"');
            // Exactly one piece per token, since the pieces are addressed by token index from here
            // on.
            m_pieces.push_back(isRequoted ? driver.Quoted(tokens[i].Unquoted())
                                          : std::string(tokens[i].text));
        }
    }

    void WriteOperand(const Operand& operand) {
        const bool isMarker = m_tokens[operand.start].kind == Token::Kind::Marker;
        const bool isDateText =
            m_driver.facts().comparesDatesAsTexts && operand.column && bIsTemporal(operand.column->kind());
        const auto write = [&](DateUse use) {
            return isMarker ? WriteMarker(operand, use) : WriteEscape(operand, use);
        };

        if (isDateText) {
            Replace(operand, WriteDateText(operand, write));
        } else if (isMarker) {
            // Only records the marker, because its "?" already stands in the text. An escape that
            // meets no date kept as text stays as it was written.
            WriteMarker(operand, operand.role == Role::Assigned ? DateUse::Stored : DateUse::Compared);
        }
        // Counted after the writing, so that both markers of a range refer to the same parameter.
        // For a first "d = ?" two markers with parameter 0 are recorded, and the count becomes 1.
        m_plan.parameterCount += isMarker;
    }

    void AppendAfter(size_t token, const std::string& text) { m_pieces[token] += text; }

    std::string Text(size_t start, size_t end) const {
        std::string text;
        for (size_t i = start; i < end; ++i) {
            const std::string_view gap = i == start ? "" : m_tokens.GapBefore(i);
            const bool dropsComment = m_driver.facts().scansNaively && gap.find_first_of("/-") != gap.npos;
            text.append(dropsComment ? " " : gap).append(m_pieces[i]);
        }
        return text;
    }

private:
    std::string WriteMarker(const Operand& operand, DateUse use) {
        m_plan.markers.push_back({m_plan.parameterCount, operand.column, use});
        return "?";
    }

    std::string WriteEscape(const Operand& operand, DateUse use) const {
        // The literal stands just before the closing brace. The column is needed here, and
        // WriteOperand makes sure of it before an escape is written. A literal that is no date
        // goes out unchanged, without its braces.
        const Token& literal = m_tokens[operand.end - 2];
        const std::optional<SYSTEMTIME> time = ParseDateText(literal.Unquoted());
        return time ? "'" + DateText(*time, *operand.column, use) + "'" : std::string(literal.text);
    }

    // A comparison must treat all the spellings of one moment alike, so "=" becomes their range.
    std::string WriteDateText(const Operand& operand, const auto& write) {
        // For ">=" the lowest spelling lets in every spelling of the moment, and for "<" it keeps
        // every one out. The highest does the same for "<=" and ">".
        if (operand.role == Role::Lower) return write(DateUse::LowestSpelling);
        if (operand.role == Role::Upper) return write(DateUse::HighestSpelling);
        if (operand.role != Role::Equal) return write(DateUse::Stored);

        const size_t relation = operand.start - 1;
        m_pieces[relation] = m_tokens[relation].bIsAnyOf({"=", "=="}) ? " BETWEEN " : " NOT BETWEEN ";
        // Written in a statement of its own because each call may record a marker, and the
        // operands of "+" have no fixed order of evaluation. The markers must be in the order of
        // their question marks.
        const std::string lowest = write(DateUse::LowestSpelling);
        return lowest + " AND " + write(DateUse::HighestSpelling);
    }

    void Replace(const Operand& operand, std::string text) {
        // The pieces of an escape's other tokens are emptied and not removed, which would shift
        // the indexes.
        for (size_t i = operand.start; i < operand.end; ++i) m_pieces[i].clear();
        m_pieces[operand.start] = std::move(text);
    }

    const Tokens& m_tokens;
    const Driver& m_driver;
    Plan& m_plan;
    std::vector<std::string> m_pieces;
};

// Lists the table column behind each visible cell, in the order of the result. For a table of id
// and n, "id, n + 1, *" gives 0, none, 0, 1, and visibleCells becomes 4. It has to run before
// AddColumns, which appends the hidden cells.
void MapEntries(const SelectShape& shape, RowSource& source) {
    const TableFacts& table = *source.table;
    for (const SelectEntry& entry : shape.entries) {
        if (entry.kind != SelectEntry::Kind::Star) {
            const bool isColumn = entry.kind == SelectEntry::Kind::Column;
            source.columnOfCell.push_back(isColumn ? table.nFindColumn(entry.column) : std::nullopt);
            continue;
        }
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (!table.columns[i].isRowId) source.columnOfCell.push_back(i);
        }
    }
    source.visibleCells = source.columnOfCell.size();
}

// Answers what they add to the list. Each gets a name that ORDER BY cannot mean.
std::string AddColumns(const Driver& driver, const std::string& qualifier, RowSource& source) {
    const TableFacts& table = *source.table;
    std::string list;
    const auto add = [&](const std::string& value) {
        list += ", " + value + " AS zd_added_" + std::to_string(source.nAddedColumns());
    };
    for (const std::vector<size_t>* columns : {&table.key, &table.witnesses}) {
        for (const size_t column : *columns) {
            // A key column that the query already selects is not asked for again, nor is a witness
            // that is part of the key.
            if (source.nCellOf(column)) continue;
            // The name takes its number from the columns added so far, so the cell is recorded
            // only afterwards.
            add(qualifier + source.quotedColumns[column]);
            source.columnOfCell.push_back(column);
        }
    }
    // Covers the added cells as well as the visible ones. The unrounded values come after all
    // cells, in the order of roundedCells, by which Layout::Make finds them again.
    for (size_t cell = 0; cell < source.columnOfCell.size(); ++cell) {
        const std::optional<size_t> column = source.columnOfCell[cell];
        if (!column) continue;
        if (const auto value = driver.UnroundedValue(qualifier + source.quotedColumns[*column],
                                                     table.columns[*column].type)) {
            add(*value);
            source.roundedCells.push_back(cell);
        }
    }
    return list;
}

std::shared_ptr<const RowSource> pMakeSource(const SelectShape& shape,
                                             std::shared_ptr<const TableFacts> table, const Driver& driver,
                                             Rewriter& rewriter) {
    const auto source = std::make_shared<RowSource>();
    source->table = std::move(table);
    source->quotedTable = driver.Quoted(shape.table->name);
    for (const ColumnFacts& column : source->table->columns)
        source->quotedColumns.push_back(driver.Quoted(column.name));
    MapEntries(shape, *source);

    const size_t end = shape.table->end;
    // The last token of the table's reference qualifies the added columns. They are attached to
    // the token before FROM, and must be there before selectText is taken from the pieces. The
    // closing space keeps them apart from FROM.
    rewriter.AppendAfter(shape.from - 1,
                         AddColumns(driver, rewriter.Text(end - 1, end) + ".", *source) + " ");
    source->selectText = "SELECT " + rewriter.Text(shape.listStart, end);

    // Counted in the finished text, since a comparison of dates may have turned one marker into
    // two. These markers are the first of the statement, so Session can keep just the leading
    // values for this SELECT.
    const Tokens tokens(source->selectText, driver.facts().lexicon);
    for (size_t i = 0; i < tokens.size(); ++i) source->selectMarkers += tokens[i].kind == Token::Kind::Marker;
    return source;
}

}  // namespace

std::optional<size_t> RowSource::nCellOf(size_t column) const {
    // A column that is selected twice answers with its first cell.
    const auto found = std::ranges::find(columnOfCell, std::optional(column));
    return found == columnOfCell.end() ? std::nullopt : std::optional<size_t>(found - columnOfCell.begin());
}

Plan Plan::Make(const std::string& text, const Tokens& tokens, int64_t maxRows, const Driver& driver,
                const TableLookup& lookUp) {
    Plan plan;
    plan.kind = KindOf(tokens);
    plan.shape = SelectShape::Parse(tokens);

    // Only the columns of a query or a write are sure to be those of the tables that it names.
    const TableLookup noTables = [](const TableName&) { return nullptr; };
    Rewriter rewriter(tokens, driver, plan);
    // The operands must be written before the source is made, because its selectText is built from
    // the rewritten pieces.
    for (const Operand& operand : FindOperands(tokens, plan.kind == Kind::Other ? noTables : lookUp)) {
        rewriter.WriteOperand(operand);
    }
    if (plan.shape && plan.shape->table) {
        // Without facts the plan has no source, and the query runs with no columns added.
        if (auto table = lookUp(plan.shape->table->name))
            plan.source = pMakeSource(*plan.shape, table, driver, rewriter);
    }

    // Without table facts no operand has a column, so none was replaced and the text as given
    // still fits the recorded markers.
    const bool isUntouched = plan.kind == Kind::Other && !driver.facts().scansNaively;
    plan.sql = isUntouched ? text : rewriter.Text(0, tokens.size());
    // The limit becomes part of the SQL, so a plan holds only for the maxRows it was made with. A
    // value of 0 adds none.
    if (maxRows > 0 && plan.shape && plan.shape->takesLimit && driver.facts().hasLimit) {
        plan.sql += " LIMIT " + std::to_string(maxRows);
    }
    return plan;
}

}  // namespace zdoldb::odbc
