/*
 * Finds the markers and date escapes of a statement and works out, from the tokens around each,
 * which column it meets and in what role. FindOperands walks the tokens and builds a Finder at the
 * first operand; the Finder collects the tables that the statement names, then judges each operand
 * by the token before it. This is pattern matching and no full parse: where the surroundings are
 * not recognised, the operand simply gets no column.
 */
#include "ado_on_odbc/sql/operands.h"

#include "ado_on_odbc/sql/select_shape.h"

namespace zdoldb::odbc {
namespace {

using Role = Operand::Role;

constexpr size_t kEscapeLength = 4;

// The tokens of the operand that starts here, or 0.
size_t nOperandLength(const Tokens& tokens, size_t at) {
    if (tokens[at].kind == Token::Kind::Marker) return 1;
    const bool isEscape = tokens[at].bIs("{") && tokens[at + 1].bIsAnyOf({"d", "t", "ts"}) &&
                          tokens[at + 2].kind == Token::Kind::Literal && tokens[at + 3].bIs("}");
    return isEscape ? kEscapeLength : 0;
}

// Such a token next to a name or an operand shows that it is only part of an expression, whose
// type need not be the column's.
bool bBindsTighterThanComparison(const Token& token) {
    return token.bIsAnyOf({"+", "-", "*", "/", "%", "||", "&", "|", "~", "<", ">", "COLLATE"});
}

class Finder {
public:
    Finder(const Tokens& tokens, const TableLookup& lookUp) : m_tokens(tokens) {
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (!tokens[i].bIsAnyOf({"FROM", "JOIN", "INTO", "UPDATE"})) continue;
            for (auto table = TableReference::Parse(tokens, i + 1); table;) {
                // A table without facts is kept too, and merely yields no types. The order
                // matters, since InsertedColumn relies on the first table.
                m_tables.push_back({*table, lookUp(table->name)});
                table = tokens[table->end].bIs(",") ? TableReference::Parse(tokens, table->end + 1)
                                                    : std::nullopt;
            }
        }
    }

    Operand OperandAt(size_t start, size_t end) const {
        const auto meeting = [&](Role role, std::optional<DataType> column) {
            return Operand{start, end, role, column};
        };
        const size_t before = start - 1;
        const Token& relation = m_tokens[before];

        // In "a = ? + 1" the marker is not what is compared with the column, so it gets none.
        if (bBindsTighterThanComparison(m_tokens[end])) return meeting(Role::Other, {});
        if (relation.bIsAnyOf({"=", "==", "<>", "!="})) {
            return meeting(bIsAssignment(before) ? Role::Assigned : Role::Equal, ColumnBefore(before));
        }
        if (relation.bIsAnyOf({">=", "<", "BETWEEN"})) return meeting(Role::Lower, ColumnBefore(before));
        if (relation.bIsAnyOf({"<=", ">"})) return meeting(Role::Upper, ColumnBefore(before));
        // The second value of a BETWEEN follows an AND, and its column stands before the BETWEEN.
        if (const auto between = nBetweenOf(before)) return meeting(Role::Upper, ColumnBefore(*between));
        if (!relation.bIsAnyOf({"(", ","})) return meeting(Role::Other, {});

        const auto [opening, place] = PlaceInList(start);
        if (m_tokens[opening - 1].bIs("IN")) return meeting(Role::Other, ColumnBefore(opening - 1));
        // Other lists, such as the arguments of a function, come here as well and get no column.
        return meeting(Role::Assigned, bIsRowOfValues(opening) ? InsertedColumn(place) : std::nullopt);
    }

private:
    struct Table {
        TableReference reference;
        std::shared_ptr<const TableFacts> facts;
    };

    static std::optional<DataType> TypeIn(const Table& table, const std::string& name) {
        const std::optional<size_t> index = table.facts ? table.facts->nFindColumn(name) : std::nullopt;
        if (!index || table.facts->columns[*index].isUntyped) return std::nullopt;
        return table.facts->columns[*index].type;
    }

    // The first token of the dotted name that ends at `last`.
    size_t nNameStart(size_t last) const {
        while (m_tokens[last - 1].bIs(".")) last -= 2;
        return last;
    }

    // The column that is the whole left side of the relation at `relation`.
    std::optional<DataType> ColumnBefore(size_t relation) const {
        // In "d NOT BETWEEN ?" the name stands one token further back.
        const size_t last = relation - (m_tokens[relation - 1].bIs("NOT") ? 2 : 1);
        // In "a + b = ?" the name b follows a "+", so it is not the whole left side and gives no
        // type.
        if (!m_tokens[last].bIsName() || bBindsTighterThanComparison(m_tokens[nNameStart(last) - 1]))
            return {};

        const bool isQualified = m_tokens[last - 1].bIs(".");
        for (const Table& table : m_tables) {
            // Only the part right before the column is compared, so in "s.t.c" it is t. An
            // unqualified name takes its type from the first table that has one for it.
            if (isQualified && !bSameName(m_tokens[last - 2].Unquoted(), table.reference.qualifier()))
                continue;
            if (const auto type = TypeIn(table, m_tokens[last].Unquoted())) return type;
        }
        return std::nullopt;
    }

    // A comma before a name and "=" parts two assignments, unless it parts the values of a list.
    bool bIsAssignment(size_t equals) const {
        size_t at = nNameStart(equals - 1) - 1;
        // After "SET a = 1, b = ?" the token before b is a comma, and the walk back at its depth
        // reaches SET. In "SELECT a, b = ?" it stops at SELECT, so that is a comparison.
        if (!m_tokens[at].bIs(",")) return m_tokens[at].bIs("SET");
        for (const int depth = m_tokens[at].depth; at > 0 && m_tokens[at].depth >= depth; --at) {
            if (m_tokens[at].depth == depth && m_tokens[at].bIsAnyOf({"SET", "SELECT", "BY"})) break;
        }
        return m_tokens[at].bIs("SET");
    }

    // The BETWEEN that an AND belongs to, when only one value stands between them.
    std::optional<size_t> nBetweenOf(size_t conjunction) const {
        if (!m_tokens[conjunction].bIs("AND")) return std::nullopt;
        // With an escape in tokens 5 to 8 and the AND at 9, the BETWEEN is looked for at 9 - 4 - 1
        // = 4. A marker takes up one token instead of four.
        const size_t between = conjunction - (m_tokens[conjunction - 1].bIs("}") ? kEscapeLength : 1) - 1;
        return m_tokens[between].bIs("BETWEEN") ? std::optional(between) : std::nullopt;
    }

    // The bracket that opens the list around a token, and the number of values before the token.
    std::pair<size_t, size_t> PlaceInList(size_t at) const {
        size_t place = 0;
        // Commas nested deeper do not count: in "(1, f(2, 3), ?)" the marker has two values before
        // it. The walk ends at the first token of a lower depth, the opening bracket.
        for (const int depth = m_tokens[at].depth; at > 0 && m_tokens[at].depth >= depth; --at) {
            place += m_tokens[at].depth == depth && m_tokens[at].bIs(",");
        }
        return {at, place};
    }

    bool bIsRowOfValues(size_t opening) const {
        // The first row follows VALUES directly, and later ones follow the "," after a closed row.
        return m_tokens[opening].bIs("(") && m_tokens[opening].depth == 0 && opening > m_values &&
               (opening == m_values + 1 ||
                (m_tokens[opening - 1].bIs(",") && m_tokens[opening - 2].bIs(")")));
    }

    std::optional<DataType> InsertedColumn(size_t place) const {
        if (m_tables.empty() || !m_tables.front().facts) return std::nullopt;
        const Table& table = m_tables.front();
        const size_t list = table.reference.end;
        // Names and commas alternate in the column list, so place 2 is found five tokens after the
        // start of the reference's end, at list + 5.
        if (m_tokens[list].bIs("(")) return TypeIn(table, m_tokens[list + 1 + 2 * place].Unquoted());
        const std::vector<ColumnFacts>& columns = table.facts->columns;
        return place < columns.size() ? TypeIn(table, columns[place].name) : std::nullopt;
    }

    const Tokens& m_tokens;
    // Has to be declared after m_tokens, which its initializer reads.
    const size_t m_values = m_tokens.nFindOutermost(0, {"VALUES"});
    std::vector<Table> m_tables;
};

}  // namespace

std::vector<Operand> FindOperands(const Tokens& tokens, const TableLookup& lookUp) {
    std::vector<Operand> operands;
    std::optional<Finder> finder;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const size_t length = nOperandLength(tokens, i);
        if (length == 0) continue;
        // The tables are looked up only once an operand turns up, so a statement without any costs
        // no lookups.
        if (!finder) finder.emplace(tokens, lookUp);
        operands.push_back(finder->OperandAt(i, i + length));
    }
    return operands;
}

}  // namespace zdoldb::odbc
