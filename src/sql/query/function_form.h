// The runtime's SQL functions as each kind of database spells them.
#pragma once

#include <functional>
#include <span>

#include "sql/query/node_kinds.h"
#include "sql/query/text_patcher.h"

namespace zdoldb {

// The database's name for the function; empty when the runtime's own will do.
TextView GetDbmsFunctionName(NodeKind function, const DbmsTraits& dbms);

// Writes the name of one call, and what its arguments need around them where the database takes
// other arguments, or the same in another order. It does nothing for a node that is not a function.
class FunctionForm {
public:
    // Writes an argument out of its turn, and leaves the position in the text where it is.
    using ArgumentWriter = std::function<void(const IQueryNode&)>;

    FunctionForm(TextPatcher& text, const IQueryNode& call, std::span<const NodeRef> arguments,
                 ArgumentWriter writeArgument);

    void WriteName();

    // The first is called with the text copied up to the argument, the second with the argument written.
    void OpenArgument(size_t index);
    void CloseArgument(size_t index);

    // Whether the argument has been written in front of the first.
    bool bIsMoved(size_t index) const { return index == 1 && !SeparatorOfSwap().empty(); }

private:
    TextView SeparatorOfSwap() const;
    void CloseArgumentOfRight(size_t index);
    void CloseArgumentOfSubstring(size_t index);
    void SkipComma();
    void ReplaceByComma(TextView keyword);

    TextPatcher& m_text;
    Rewrite& m_out;
    const IQueryNode& m_call;
    std::span<const NodeRef> m_arguments;
    ArgumentWriter m_writeArgument;
    NodeKind m_kind;
    const DbmsTraits& m_dbms;
};

}  // namespace zdoldb
