// From an SQL text's assembled words and parameters to the text that the database receives.
#include <algorithm>

#include "sql/sql_text.h"

namespace zdoldb {
namespace {

// Whether "[" would open a set of characters where it must stand for itself. Where patterns take the
// provider's wildcards, a query's own pattern keeps its sets.
bool bMustEscapeBrackets(const CNatSqlParameter& parameter, const CNatConnection& connection) {
    if (!connection.Dbms().rewritesPatterns) return connection.Dbms().escapesBrackets;
    return connection.GetLikeTexts().percentPrefix == u"[" &&
           !parameter.nGetFlags().has(ParameterFlag::FromExpression);
}

CNatString AdaptPattern(TextView text, const CNatSqlParameter& parameter, const CNatConnection& connection) {
    CNatString pattern = NormalizeLikeEscapes(UnescapeQuotes(text), parameter.nGetEscape());
    if (bMustEscapeBrackets(parameter, connection)) pattern.ReplaceAll(u"[", u"[[]");
    if (!connection.Dbms().rewritesPatterns) return pattern;
    return RewriteLikePattern(pattern, connection.GetLikeTexts(), parameter.nGetEscape());
}

// An 8-bit pattern stays one, or it would become a national literal. It is adapted as UTF-16 all the
// same: the second byte of a character may look like a backslash.
void AdaptPatternValue(CNatTypedValue& value, const CNatSqlParameter& parameter,
                       const CNatConnection& connection) {
    if (bIsPlainWideType(value.type()))
        return value.SetText(AdaptPattern(value.text(), parameter, connection));

    const CodePage page = connection.nGetHostCodePage();
    const CNatString text = CodePageToWide(page, value.ansiText()).value_or(CNatString());
    value.SetAnsi(WideToCodePage(page, AdaptPattern(text, parameter, connection)).value_or(""));
}

// A pattern takes the encoding of a text column. Made to fit any other, it would lose its wildcards.
ColumnTypes PatternColumnOf(const CNatSqlParameter& parameter) {
    const ColumnTypes column = parameter.GetItemTypeCodes();
    const TypeCode type = nValueTypeOfColumnType(column.link);
    return bIsOneOf(type, TypeCode::VmString, TypeCode::VmAnsiString) ? column : ColumnTypes{};
}

// The ESCAPE clause that a pattern needs; empty when it needs none.
CNatString EscapeClause(char16_t escape, TextView literal, const CNatConnection& connection) {
    const DbmsTraits& dbms = connection.Dbms();
    const auto holds = [&](char16_t unit) { return literal.find(unit) != kNotFound; };

    // Where a backslash is the escape character until another is given, only another is said.
    const bool isNeeded = dbms.likeEscape == LikeEscape::WhereNotBackslash
                              ? escape != kDefaultLikeEscape && (holds(escape) || holds(kDefaultLikeEscape))
                              : dbms.likeEscape != LikeEscape::Never && holds(escape);
    if (!isNeeded) return {};

    const bool doublesBackslash = connection.nGetBackslash() == Backslash::Escapes ||
                                  connection.GetServerVersion().major < dbms.doubledEscapeBackslashBefore;
    const bool isDoubled = escape == u'\'' || (escape == u'\\' && doublesBackslash);
    return FormatText(u" ESCAPE '%s'", CNatString(isDoubled ? 2 : 1, escape));
}

// Where a backslash escapes until another is given, '\' is a literal that does not end, and says only
// the default.
bool bDropsEscapeClause(const SqlToken& character, const DbmsTraits& dbms) {
    if (character.kind != SqlToken::Kind::Literal) return false;
    return dbms.likeEscape == LikeEscape::Never ||
           (dbms.likeEscape == LikeEscape::WhereNotBackslash && character.text == uR"('\')");
}

}  // namespace

const char16_t* CNatSqlText::pszGetTranslatedSql(ValueFamilies inlined, CNatErrorInfo* error) {
    const CNatTextBuffer* sql = pGetTranslatedBuffer(inlined, error);
    return sql ? sql->pszGetTextW().psz() : nullptr;
}

const CNatTextBuffer* CNatSqlText::pGetTranslatedBuffer(ValueFamilies inlined, CNatErrorInfo* error) {
    if (!m_isTranslated) m_isTranslated = bTranslateSqlText(inlined, error);
    if (m_isTranslated) return &m_translated;

    ClearTranslatedText();
    return nullptr;
}

void CNatSqlText::ClearTranslatedText() {
    m_isTranslated = false;
    m_translated.Clear();
    m_bindItems.clear();
}

bool CNatSqlText::bTranslateSqlText(ValueFamilies inlined, CNatErrorInfo* error) {
    ClearTranslatedText();

    const size_t length = nGetTextLength();
    size_t position = 0;
    for (const Ref<CNatSqlParameter>& parameter : m_parameters) {
        const size_t start = std::exchange(position, std::clamp(parameter->nGetPosition(), position, length));
        CopyAssembledText(start, position);
        if (!bWriteParameter(*parameter, inlined, position, error)) return false;
    }
    if (position < length) CopyAssembledText(position, length);

    if (!m_treeMode) WriteRowLimit();
    return true;
}

// A blank parts each piece from the parameter before it.
void CNatSqlText::CopyAssembledText(size_t start, size_t end) {
    if (!m_translated.bIsEmpty() && !m_translated.bIsBlankAt(m_translated.nLength() - 1) &&
        !m_assembled.bIsBlankAt(start)) {
        m_translated.AppendTextW(u" ");
    }
    m_translated.AppendTextW(pszGetOriginalText().Mid(start, end - start));
}

void CNatSqlText::WriteRowLimit() {
    const RowLimitForm form = m_connection->Dbms().rowLimit;
    const Backslash backslash = m_connection->nGetBackslash();
    if (form == RowLimitForm::Top) {
        ConvertLimitToTop(m_translated, backslash);
    } else if (form == RowLimitForm::Limit) {
        if (bConvertTopToLimit(m_translated, m_rowLimit, backslash)) m_rowLimit.rows = RowLimit{}.rows;
    }
}

bool CNatSqlText::bWriteParameter(CNatSqlParameter& parameter, ValueFamilies inlined, size_t& position,
                                  CNatErrorInfo* error) {
    if (!parameter.bLoadParameterFromFile(error)) return false;
    if (parameter.nGetFlags().has(ParameterFlag::LikePattern))
        return bWriteLikeParameter(parameter, position, error);
    return bWriteParameterLiteral(parameter, inlined, error);
}

bool CNatSqlText::bWriteParameterLiteral(CNatSqlParameter& parameter, ValueFamilies, CNatErrorInfo* error) {
    const IQueryOwner* source = pGetValueSource();
    if (source && !parameter.bResolveNamedParameter(*source, error)) return false;

    CNatTypedValue value;
    CNatTextBuffer literal = m_connection->NewTextBuffer();
    if (!parameter.bReadValue(value, error) ||
        !m_connection->bValueToSqlLiteral(literal, value, parameter.GetItemTypeCodes(), error)) {
        return false;
    }
    AppendLiteral(m_translated, literal);
    return true;
}

uint32_t CNatSqlText::nAddBindItem(CNatSqlParameter& parameter, TextView marker) {
    const auto position = static_cast<uint32_t>(m_bindItems.size() + 1);
    m_translated.AppendTextW(marker);
    m_bindItems.push_back(MakeRef<CNatItemRef>(position, parameter));
    return position;
}

bool CNatSqlText::bWriteLikeParameter(CNatSqlParameter& parameter, size_t& position, CNatErrorInfo* error) {
    CNatTypedValue pattern;
    if (!parameter.bReadValue(pattern, error)) return false;
    if (pattern.hasValue()) {
        if (!bIsPlainTextType(pattern.type()) && bFailed(pattern.nConvert(TypeCode::VmAnsiString))) {
            return parameter.bRefuseValue(error);
        }
        AdaptPatternValue(pattern, parameter, *m_connection);
    }
    return bEscapeLikeText(parameter, pattern, position, error);
}

// Writes the adapted pattern as a literal, with the ESCAPE clause that it needs.
bool CNatSqlText::bEscapeLikeText(const CNatSqlParameter& parameter, const CNatTypedValue& pattern,
                                  size_t& position, CNatErrorInfo* error) {
    CNatTextBuffer literal = m_connection->NewTextBuffer();
    if (!m_connection->bValueToSqlLiteral(literal, pattern, PatternColumnOf(parameter), error)) return false;
    AppendLiteral(m_translated, literal);
    AppendEscapeClause(parameter.nGetEscape(), literal.pszGetTextW(), position);
    return true;
}

void CNatSqlText::AppendEscapeClause(char16_t escape, TextView literal, size_t& position) {
    SqlScanner rest(pszGetOriginalText(), Backslash::Ordinary, position);
    const std::optional<SqlToken> keyword = rest.Next();
    if (!keyword || !keyword->bIsWord(u"ESCAPE")) {
        m_translated.AppendTextW(EscapeClause(escape, literal, *m_connection));
        return;
    }

    const std::optional<SqlToken> character = rest.Next();
    if (character && bDropsEscapeClause(*character, m_connection->Dbms())) position = character->end;
}

}  // namespace zdoldb
