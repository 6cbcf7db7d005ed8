#include "sql/sql_text.h"

#include "sql/dump_labels.h"
#include "sql/query/desc_snapshot.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

CNatString ShownValue(const CNatValue& value) {
    CNatTypedValue typed;
    if (!value.bReadValueOrNull(typed)) return DumpLabel(Msg::LabelValueNotShown);
    if (typed.type() == TypeCode::ByteRange) return FormatText(u"Buffer, size = %d", typed.bytes().size());
    return typed.ToText().value_or(DumpLabel(Msg::LabelValueNotShown));
}

CNatString ShownParameter(const CNatSqlParameter& parameter) {
    if (parameter.nGetFlags().has(ParameterFlag::Cursor)) return u" = <cursor parameter>>";
    const CNatValue& value = parameter.Value();
    return FormatText(u"%s%d = <%s>", DumpLabel(Msg::LabelHostType), value.type(), ShownValue(value));
}

}  // namespace

CNatSqlText::CNatSqlText(CNatConnection& connection)
    : m_connection(&connection),
      m_assembled(connection.NewTextBuffer()),
      m_translated(connection.NewTextBuffer()) {}

CNatSqlText::~CNatSqlText() = default;

void CNatSqlText::Reset() {
    ResetKeepingParameters();
    m_parameters.clear();
}

void CNatSqlText::ResetKeepingParameters() {
    ClearTranslatedText();
    m_assembled.Clear();
    m_selected.clear();
    m_rowLimit = {};
}

// ---- The assembled text ----

void CNatSqlText::AppendSqlText(TextView text) {
    ClearTranslatedText();
    m_assembled.AppendTextW(text);
}

void CNatSqlText::AppendDialect(const CNatSqlText& other, ParameterCopy copy) {
    const size_t offset = nGetTextLength();
    AppendSqlText(other.pszGetOriginalText());
    for (const Ref<CNatSqlParameter>& parameter : other.m_parameters) {
        AddParameter(copy == ParameterCopy::Clone ? parameter->piClone() : parameter);
        m_parameters.back()->SetPosition(offset + parameter->nGetPosition());
    }
    m_selected.insert(m_selected.end(), other.m_selected.begin(), other.m_selected.end());
}

void CNatSqlText::AppendRecordLockClause() {
    if (m_connection->GetServerVersion().major >= m_connection->Dbms().recordLockClauseBefore) return;
    const TextView clause = m_connection->pszGetRecordLockClause();
    if (!clause.empty()) AppendSqlText(Concat(u' ', clause));
}

void CNatSqlText::AppendReturningClause(TextView column) { AppendSqlText(Concat(u" RETURNING ", column)); }

void CNatSqlText::TruncateText(size_t length, std::optional<size_t> parameterCount) {
    ClearTranslatedText();
    m_assembled.Truncate(length);

    const auto isLastCutOff = [&] {
        return parameterCount ? m_parameters.size() > *parameterCount
                              : m_parameters.back()->nGetPosition() >= length;
    };
    while (!m_parameters.empty() && isLastCutOff()) m_parameters.pop_back();
}

// ---- Parameters ----

void CNatSqlText::AddParameter(Ref<CNatSqlParameter> parameter) {
    ClearTranslatedText();
    m_parameters.push_back(std::move(parameter));
}

CNatSqlParameter& CNatSqlText::AddParameterAtEnd(CNatValue& value, ParameterOptions options) {
    AddParameter(MakeRef<CNatSqlParameter>(value, nGetTextLength(), std::move(options)));
    return *m_parameters.back();
}

CNatSqlParameter* CNatSqlText::pAddValueParameter(const CNatTypedValue& value, ParameterOptions options,
                                                  CNatErrorInfo* error) {
    const Ref<CNatValue> object = piNewValueObject(m_connection.get(), nullptr, value, error);
    return object ? &AddParameterAtEnd(*object, std::move(options)) : nullptr;
}

bool CNatSqlText::bResolveNamedParameters(CNatErrorInfo* error) {
    const IQueryOwner* source = pGetValueSource();
    if (!source) return true;

    // The translation may hold the values of the run before as literals.
    ClearTranslatedText();
    for (const Ref<CNatSqlParameter>& parameter : m_parameters) {
        if (!parameter->bResolveNamedParameter(*source, error)) return false;
    }
    return true;
}

const IQueryOwner* CNatSqlText::pGetValueSource() const { return m_query ? m_query->piGetOwner() : nullptr; }

bool CNatSqlText::bParameterAsLiteral(const CNatValue& value, ValueFamilies inlined) {
    if (inlined.empty()) return false;
    return inlined.has(nValueTypeFamily(value.type())) ||
           (bIsPlainTextType(value.type()) && value.bytes().empty());
}

CNatString CNatSqlText::DumpCursorParameters() const {
    CNatString dump = Concat(DumpLabel(Msg::LabelQueryText), pszGetOriginalText(), kNewLine);
    dump.AppendFormat(u"%s=%d\r\n", DumpLabel(Msg::LabelParameterCount), m_parameters.size());

    const CNatString label = DumpLabel(Msg::LabelParameter);
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        dump.AppendFormat(u"%s %d :\t%s\r\n", label, i, ShownParameter(*m_parameters[i]));
    }
    return dump;
}

// ---- The select list ----

bool CNatSqlText::bAddSelectColumn(ISqlColumn& column, CNatErrorInfo* error) {
    const CNatString* name = column.pszGetQualifiedName(error);
    if (!name) return false;
    AddSelectText(*name);
    AddSelectEntry(column);
    return true;
}

bool CNatSqlText::bAddSelectColumns(const ISqlColumns& columns, CNatErrorInfo* error) {
    m_selected.reserve(m_selected.size() + columns.nGetColumnCount());
    for (size_t i = 0; i < columns.nGetColumnCount(); ++i) {
        ISqlColumn& column = *columns.pGetColumn(i);
        if (column.bTakesPartInRead(MemoUse::Read | MemoUse::Write) && !bAddSelectColumn(column, error)) {
            return false;
        }
    }
    return true;
}

void CNatSqlText::AddCountSelectList() {
    const Ref<CNatValue> count = piNewValueObjectLike(m_connection.get(), nullptr, TypeCode::Int32);
    AddSelectText(kCountAllText);
    m_selected.push_back(MakeRef<CNatSelectEntry>(*count));
}

void CNatSqlText::AddSelectEntry(ISqlColumn& column) {
    m_selected.push_back(MakeRef<CNatSelectEntry>(column));
}

void CNatSqlText::AddSelectText(TextView text) {
    if (!m_selected.empty()) AppendSqlText(u",");
    AppendSqlText(text);
}

// ---- What the statement knows of its text ----

void CNatSqlText::SetRowLimit(RowLimit limit) {
    ClearTranslatedText();
    m_rowLimit = limit;
}

void CNatSqlText::SetQueryDescription(CNatDescSnapshot* query) {
    m_query = query;
    if (!query) return;

    if (m_treeMode) {
        if (bIsSetStatement(query->pszGetQueryText())) m_kind = StatementKind::Set;
    } else if (m_kind == StatementKind::None) {
        m_kind = nStatementKind(query->nGetKind());
    }
}

}  // namespace zdoldb
