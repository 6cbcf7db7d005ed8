/*
 * Respells one function call for the connected database while the text around it is copied through
 * a TextPatcher. WriteName puts the database's name in place of the written one; OpenArgument and
 * CloseArgument then bracket each argument and add, reorder or drop what stands between them. The
 * kind of the node and the traits of the database choose each change. All of them work from the
 * patcher's current position, so the calls must come in the order of the arguments.
 */
#include "sql/query/function_form.h"

#include <algorithm>

namespace zdoldb {
namespace {

bool bIsPartOfFunctionName(char16_t unit) { return bIsAsciiLetter(unit) || unit == u'_'; }

}  // namespace

TextView GetDbmsFunctionName(NodeKind function, const DbmsTraits& dbms) {
    const auto own = std::ranges::find(dbms.functionNames, function, &FunctionName::function);
    return own != dbms.functionNames.end() ? own->name : TextView();
}

// The text, the call and the span of arguments are borrowed, so they must outlive this object.
FunctionForm::FunctionForm(TextPatcher& text, const IQueryNode& call, std::span<const NodeRef> arguments,
                           ArgumentWriter writeArgument)
    : m_text(text),
      m_out(text.Output()),
      m_call(call),
      m_arguments(arguments),
      m_writeArgument(std::move(writeArgument)),
      m_kind(bIsFunctionNodeKind(call.nGetKind()) ? call.nGetKind() : NodeKind::None),
      m_dbms(m_out.Connection().Dbms()) {}

void FunctionForm::WriteName() {
    QuerySpan call;
    m_call.GetFullSpan(&call);
    const TextView name = GetDbmsFunctionName(m_kind, m_dbms);
    if (name.empty() || call.bIsAbsent()) return;

    m_text.CopyTo(call.start);
    const TextView rest = m_text.Text().substr(m_text.nPosition());
    // The written name is skipped, not copied. It ends at the first unit that is neither a letter
    // nor an underscore, so for LEFT(x the position stops at the parenthesis.
    m_text.MoveTo(m_text.nPosition() +
                  (std::ranges::find_if_not(rest, bIsPartOfFunctionName) - rest.begin()));
    m_out.Append(name);
}

TextView FunctionForm::SeparatorOfSwap() const {
    // An argument with no place in the text is not swapped, since CloseArgument skips the moved
    // one by its extent. An empty result means no swap, and bIsMoved relies on that.
    if (!m_dbms.swapsTrimAndPosition || m_arguments.size() < 2 || ExtentOf(*m_arguments[1]).bIsAbsent())
        return {};
    if (m_kind == NodeKind::Trim) return u" FROM ";
    return m_kind == NodeKind::Position ? u" , " : u"";
}

void FunctionForm::OpenArgument(size_t index) {
    if (index == 0 && bIsMoved(1)) {
        // The second argument goes out first: a TRIM with the arguments x and y comes out as y
        // FROM x. CloseArgument(0) then skips the place where y was written.
        m_writeArgument(*m_arguments[1]);
        m_out.Append(SeparatorOfSwap());
    }
    if (m_dbms.trimsBySide && m_kind == NodeKind::LeftTrim) m_out.Append(u"LEADING FROM ");
    if (m_dbms.trimsBySide && m_kind == NodeKind::RightTrim) m_out.Append(u"TRAILING FROM ");

    // The third argument closes the call after two and opens a parenthesis, which the call's own
    // last one closes: CONCAT(a,b,c,d) becomes CONCAT(a,b)||(c||d).
    if (m_dbms.pairsConcat && m_kind == NodeKind::Concat && index >= 2)
        m_out.Append(index == 2 ? u")||(" : u"||");
}

void FunctionForm::CloseArgument(size_t index) {
    if (index == 0 && bIsMoved(1)) m_text.SkipThrough(ExtentOf(*m_arguments[1]));

    switch (m_kind) {
        case NodeKind::Left:
            // LEFT(x, n) needs a start once its name is replaced. The 1 goes in here and the
            // written comma and count follow it: x,1, n.
            if (index == 0 && !GetDbmsFunctionName(m_kind, m_dbms).empty()) m_out.Append(u",1");
            break;
        case NodeKind::Right:
            if (!GetDbmsFunctionName(m_kind, m_dbms).empty()) CloseArgumentOfRight(index);
            break;
        case NodeKind::SubstringFrom:
        case NodeKind::SubstrFrom:
            if (m_dbms.substringWithCommas) CloseArgumentOfSubstring(index);
            break;
        case NodeKind::Concat:
            // OpenArgument writes the || that takes the comma's place.
            if (m_dbms.pairsConcat && index >= 1) SkipComma();
            break;
        case NodeKind::Hex:
            m_out.Append(m_dbms.hexFormat);
            if (index == 0) m_out.Append(m_dbms.hexCut);
            break;
        default: break;
    }
}

// RIGHT(text, n) is SUBSTR(text, -(n), n). Where SUBSTR gives nothing from before the start of the text,
// it is SUBSTR(text, -LEAST(LENGTH(text), n), GREATEST(0, n)).
void FunctionForm::CloseArgumentOfRight(size_t index) {
    if (index == 1 && m_dbms.boundsRight) m_out.Append(u")");
    if (index != 0) return;

    // A count that is not among the arguments is read from the node itself.
    const bool constantCount = m_arguments.size() < 2;
    if (m_dbms.boundsRight) {
        m_out.Append(u",-LEAST(LENGTH(");
        m_writeArgument(*m_arguments[0]);
        m_out.Append(u"),");
    } else {
        m_out.Append(u",-(");
    }
    if (constantCount) {
        m_out.Append(IntegerToText(m_call.nGetIntegerArgument()));
    } else {
        m_writeArgument(*m_arguments[1]);
    }
    m_out.Append(u")");

    if (m_dbms.boundsRight && constantCount) {
        // For a count of 3 the whole is x,-LEAST(LENGTH(x),3),3. The written count is jumped over,
        // up to the closing parenthesis at the end of the extent.
        m_out.Append(FormatText(u",%d", std::max(m_call.nGetIntegerArgument(), 0)));
        m_text.MoveTo(ExtentOf(m_call).end);
    } else if (m_dbms.boundsRight) {
        // GREATEST stays open here: the written comma and count follow, and the call for index 1
        // closes it.
        m_out.Append(u", GREATEST(0");
    }
    m_out.Append(u" ");
}

// SUBSTRING(text FROM start FOR length) is SUBSTR(text, start, length).
void FunctionForm::CloseArgumentOfSubstring(size_t index) {
    if (index == 0) ReplaceByComma(u"FROM");
    if (index == 1) ReplaceByComma(u"FOR");

    // Constants that the runtime does not give as arguments stay in the text.
    const auto word = m_arguments.size() == 1 ? m_text.FindWord(u"FOR", ExtentOf(m_call)) : std::nullopt;
    // In SUBSTRING(x FROM 2 FOR 3) with x as the only argument, FROM is already a comma. This
    // copies the 2 and replaces FOR, which gives x, 2 , 3.
    if (word) m_text.Replace(*word, u",");
}

void FunctionForm::ReplaceByComma(TextView keyword) {
    // Whatever stands between the position and the keyword is dropped too. Without the keyword
    // nothing moves.
    if (const auto word = m_text.FindWord(keyword, ExtentOf(m_call))) {
        m_text.SkipThrough(*word);
        m_out.Append(u",");
    }
}

void FunctionForm::SkipComma() {
    // After the last argument the next token is no comma, so it stays and only the text before it
    // is skipped.
    const auto next = m_text.Scan().Next();
    if (next) m_text.MoveTo(next->bIsSymbol(u',') ? next->end : next->start);
}

}  // namespace zdoldb
