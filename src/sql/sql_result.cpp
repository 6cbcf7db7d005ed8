#include "sql/sql_result.h"

#include <algorithm>

#include "sql/factory.h"
#include "sql/password_mask.h"
#include "sql/sql_text.h"
#include "values/factory.h"
#include "values/item_traits.h"

namespace zdoldb {
namespace {

constexpr size_t kMaxReportedSqlLength = 5000;

uint32_t gnLastResultNumber = 0;

}  // namespace

CNatSqlResult::CNatSqlResult(CNatConnection& connection)
    : m_connection(&connection), m_number(++gnLastResultNumber) {}

CNatSqlResult::~CNatSqlResult() = default;

// ---- Running ----

bool CNatSqlResult::bExecute(TextView sql, const HostParameterList* parameters, CNatErrorInfo* error) {
    if (!bReset(error)) return false;

    const Ref<CNatSqlText> dialect = gpSqlFactory->piCreateSqlDialect(*m_connection);
    if (!bAssemble(*dialect, sql, parameters, error) || !bRun(*dialect, error)) return false;
    return bDescribeColumns(error);
}

bool CNatSqlResult::bAssemble(CNatSqlText& dialect, TextView sql, const HostParameterList* parameters,
                              CNatErrorInfo* error) const {
    size_t position = 0;
    for (uint32_t i = 0; parameters && i < parameters->count; ++i) {
        const HostParameter& parameter = *parameters->parameters[i];
        const size_t end = size_t{parameter.start} + parameter.length;
        if (parameter.start < position || end > sql.size()) {
            return bRefuse(Failure(Err::InvalidValue), Site{4}, error);
        }
        dialect.AppendSqlText(sql.substr(position, parameter.start - position));
        position = end;

        // A file is loaded at once, since its content decides how the value is sent.
        const auto flags =
            ParameterFlags(parameter.flags).only(ParameterFlag::FromFile | ParameterFlag::FileIsText);
        CNatSqlParameter* added = dialect.pAddValueParameter(parameter.Value(), {flags}, error);
        if (!added || !added->bLoadParameterFromFile(error)) return false;
    }
    dialect.AppendSqlText(sql.substr(position));
    return true;
}

bool CNatSqlResult::bReset(CNatErrorInfo* error) {
    const bool closed = bClose(error);
    SetClosed();
    m_currentRow = kBeforeFirstRow;
    return closed;
}

bool CNatSqlResult::bQuerySingleValue(TextView sql, int64_t index, CNatTypedValue& value,
                                      CNatErrorInfo* error) {
    const bool succeeded = bExecute(sql, nullptr, error) && bMoveNext(error) &&
                           (!m_hasRow || bGetColumnValueText(value, index, error));
    bReset(nullptr);
    return succeeded;
}

void CNatSqlResult::ReportSqlText(TextView sql, CNatErrorInfo* error) const {
    if (!error) return;
    error->AppendMessage(Msg::SqlTextFollows, MaskPasswords(m_connection->pszGetSource()),
                         m_connection->pszGetInitialCatalog(), m_connection->pszGetUserId());
    error->AppendExtraText(sql.substr(0, kMaxReportedSqlLength));
}

void CNatSqlResult::SetOpen(uint32_t columnCount) {
    m_open = true;
    m_columnCount = columnCount;
    m_columns.clear();
}

void CNatSqlResult::SetClosed() {
    m_open = false;
    m_hasRow = false;
    m_columnCount = 0;
    m_columns.clear();
}

void CNatSqlResult::SetCurrentRow(int64_t row) {
    m_currentRow = row;
    m_hasRow = true;
}

// ---- Columns ----

bool CNatSqlResult::bDescribeColumns(CNatErrorInfo* error) {
    if (m_columns.size() == m_columnCount) return true;

    std::vector<CNatResultColumn> columns(m_columnCount);
    if (!bLoadColumns(columns, error)) return false;
    for (uint32_t i = 0; i < m_columnCount; ++i) {
        if (columns[i].name.empty()) columns[i].name = BuildExprAlias(i);
    }
    m_columns = std::move(columns);
    return true;
}

bool CNatSqlResult::bCheckColumnIndex(int64_t index, CNatErrorInfo* error) const {
    if (index >= m_columnCount) {
        return bRefuse(Failure(Err::ColumnIndexTooLarge, index, m_columnCount), Site{1}, error);
    }
    return index >= 0 || bRefuse(Failure(Err::ColumnIndexNegative, index), Site{2}, error);
}

const CNatResultColumn* CNatSqlResult::pGetColumnDescriptor(int64_t index, CNatErrorInfo* error) {
    return bDescribeColumns(error) && bCheckColumnIndex(index, error) ? &m_columns[index] : nullptr;
}

bool CNatSqlResult::bGetColumnText(CNatTypedValue& name, int64_t index, CNatErrorInfo* error) {
    const CNatResultColumn* column = pGetColumnDescriptor(index, error);
    if (column) name.SetText(column->name, TypeCode::WideText);
    return column != nullptr;
}

// ---- Values ----

CNatValue& CNatSqlResult::piGetValueObject() {
    if (!m_value) m_value = gpValueFactory->piCreateValueObject(m_connection.get());
    return *m_value;
}

const CNatValue* CNatSqlResult::pReadColumnAs(TypeCode type, int64_t index, CNatErrorInfo* error) {
    if (!m_hasRow) {
        bRefuse(Failure(Err::NoCurrentRecord), Site{5}, error);
        return nullptr;
    }
    if (!bCheckColumnIndex(index, error)) return nullptr;

    CNatValue& value = piGetValueObject();
    value.SetEmbedded(type);
    return bReadColumnValue(value, static_cast<uint32_t>(index), error) ? &value : nullptr;
}

bool CNatSqlResult::bGetColumnValueText(CNatTypedValue& value, int64_t index, CNatErrorInfo* error) {
    const CNatValue* read = pReadColumnAs(TypeCode::VmString, index, error);
    return read && read->bReadTypedValue(value);
}

bool CNatSqlResult::bGetColumnValueBytes(CNatTypedValue& value, int64_t index, CNatErrorInfo* error) {
    const CNatValue* read = pReadColumnAs(TypeCode::VmBuffer, index, error);
    return read && read->bReadTypedValue(value);
}

bool CNatSqlResult::bGetRowText(CNatTypedValue& row, TextView separator, int64_t limit,
                                CNatErrorInfo* error) {
    CNatString text;
    const bool succeeded = bAppendRowText(text, separator, limit, error);
    row.SetText(text, TypeCode::WideText);
    return succeeded;
}

bool CNatSqlResult::bAppendRowText(CNatString& text, TextView separator, int64_t limit,
                                   CNatErrorInfo* error) {
    if (!m_hasRow) return bRefuse(Failure(Err::NoCurrentRecord), Site{3}, error);

    const int64_t count = limit > 0 ? std::min<int64_t>(limit, m_columnCount) : m_columnCount;
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) text += separator;
        const CNatValue* read = pReadColumnAs(TypeCode::VmString, i, error);
        if (!read) return false;
        if (!read->isNull()) text += read->typed().text();
    }
    return true;
}

bool CNatSqlResult::bRefuse(Failure failure, Site site, CNatErrorInfo* error) const {
    return failure.At(Unit::SqlResult, site).In(m_connection.get()).bReport(error);
}

}  // namespace zdoldb
