#include "sql/sql_parameter.h"

#include "values/type_maps.h"

namespace zdoldb {
namespace {

// Whether a value of one type holds one of the other as it is.
bool bAreAlike(TypeCode a, TypeCode b) {
    return a == b || (bIsPlainAnsiType(a) && bIsPlainAnsiType(b)) ||
           (bIsPlainWideType(a) && bIsPlainWideType(b));
}

bool bHaveEqualNames(const IItemDesc* a, const IItemDesc* b) {
    return a && b ? TextOf(a->pszGetName()) == TextOf(b->pszGetName()) : a == b;
}

}  // namespace

Ref<CNatSqlParameter> CNatSqlParameter::piClone() const {
    Ref<CNatSqlParameter> clone = MakeRef<CNatSqlParameter>(*m_value, m_position, m_options);
    clone->m_column = m_column;
    clone->m_item = m_item;
    clone->m_fileLoaded = m_fileLoaded;
    return clone;
}

void CNatSqlParameter::SetColumn(ISqlColumn* column) {
    m_column = column;
    m_item = column ? &column->Item() : nullptr;
}

ColumnTypes CNatSqlParameter::GetItemTypeCodes() const {
    if (m_column) return {m_column->nCheckItemLink(), m_column->Item().nGetTypeCode()};

    const IItemDesc* columnDesc = m_value->pGetColumnDesc();
    return {columnDesc ? columnDesc->nGetTypeCode() : ColumnType::None, m_value->nGetHostItemType()};
}

bool CNatSqlParameter::bReadValue(CNatTypedValue& value, CNatErrorInfo* error) const {
    return m_value->bReadValueOrNull(value) || bRefuseValue(error);
}

bool CNatSqlParameter::bLoadParameterFromFile(CNatErrorInfo* error) {
    if (!nGetFlags().has(ParameterFlag::FromFile) || m_fileLoaded) return true;

    CNatTypedValue name;
    if (!bReadValue(name, error)) return false;
    const std::optional<CNatString> path = name.ToText();
    if (!path) return bRefuseValue(error);

    const bool isText = nGetFlags().has(ParameterFlag::FileIsText);
    m_fileLoaded = m_value->bLoadFromFile(*path, isText ? FileContent::AnsiText : FileContent::Binary, error);
    return m_fileLoaded;
}

bool CNatSqlParameter::bResolveNamedParameter(const IQueryOwner& source, CNatErrorInfo* error) {
    if (!nGetFlags().has(ParameterFlag::Named) || nGetFlags().has(ParameterFlag::Cursor)) return true;

    const CNatTypedValue* found = source.pFindParameter(pszGetName().psz());
    if (!found || found->type() == TypeCode::None) return true;

    if (!bAreAlike(found->type(), m_value->type())) m_value->SetEmbedded(found->type());
    m_fileLoaded = false;
    return m_value->bAssignTypedValue(*found, error) && bLoadParameterFromFile(error);
}

bool CNatSqlParameter::bRefuseValue(CNatErrorInfo* error) const {
    return m_value->bRaiseConversionError(nValueOf(m_value->type()), m_value->GetText(), Unit::Dialect,
                                          Site{2}, error);
}

Ref<CNatSqlParameter> piNewSqlParameter(CNatValue& value, ISqlColumn* column, size_t position,
                                        ParameterFlags flags) {
    Ref<CNatSqlParameter> parameter = MakeRef<CNatSqlParameter>(value, position, ParameterOptions{flags});
    parameter->SetColumn(column);
    return parameter;
}

bool bEqualParameters(const CNatSqlParameter& a, const CNatSqlParameter& b) {
    return a.nGetPosition() == b.nGetPosition() && a.nGetFlags() == b.nGetFlags() &&
           a.nGetEscape() == b.nGetEscape() && a.pszGetName() == b.pszGetName() &&
           bHaveEqualNames(a.pGetItem(), b.pGetItem()) && a.Value().bEquals(b.Value());
}

}  // namespace zdoldb
