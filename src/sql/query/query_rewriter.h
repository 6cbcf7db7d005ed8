// Writes a statement of the runtime in the database's own SQL.
#pragma once

#include <functional>
#include <vector>

#include "sql/query/desc_snapshot.h"
#include "sql/query/text_patcher.h"

namespace zdoldb {

// Collects a patch for each piece of one statement that must be written anew, and applies them in the
// order of the text. It stops after the last one: the caller copies what follows.
class QueryRewriter {
public:
    QueryRewriter(TextPatcher& text, const CNatDescSnapshot& query, const QueryRewrite& how)
        : m_text(text), m_out(text.Output()), m_query(query), m_how(how) {}

    void Run();

private:
    struct CNatSqlPatch {
        int64_t start;
        std::function<void()> regenerate;
    };

    void AddSqlPatch(int64_t start, std::function<void()> regenerate);
    void AddClausePatches();
    void AddOrderByPatch();

    void RegenerateSelectList();
    bool bExpandStar();
    void QuoteSelectAlias();
    CNatString BuildQualifiedName(const ISelectEntry& entry);
    void RegenerateFromItem(const IFromEntry& entry);
    void RegenerateTableAlias(const IFromEntry& entry, TextView table);
    int64_t nWhereInsertPosition() const;
    void RegenerateWhere();
    void RegenerateGroupByItem(const CNatItemCopy& entry);
    void RegenerateAssignment(const IAssignmentEntry& entry);
    void WriteTargetColumn(const IQueryNode& target);

    bool bHasExtraCondition() const;

    TextPatcher& m_text;
    Rewrite& m_out;
    const CNatDescSnapshot& m_query;
    QueryRewrite m_how;
    std::vector<CNatSqlPatch> m_patches;
};

// Rewrites a query that lies inside the patcher's text. It keeps its order only with a row limit, since
// that is the only time it matters and some databases refuse it otherwise.
void RewriteNestedQuery(TextPatcher& text, IQueryAnalysis& nested);

}  // namespace zdoldb
