/*
 * Keeps a bound parameter alive through a counted reference and hands the end of a read to its
 * value.
 */
#include "engine/record/column_data_ref.h"

#include "engine/record/record_buffer.h"
#include "sql/sql_parameter.h"

namespace zdoldb {

CNatColumnDataRef::CNatColumnDataRef(CNatSqlParameter& parameter, uint32_t position)
    : m_parameter(&parameter), m_position(position) {}

// Defined here, where the included header supplies the parameter's type.
CNatColumnDataRef::~CNatColumnDataRef() = default;

bool CNatColumnDataRef::bFinishRead(CNatRecordBuffer* record, CNatErrorInfo* error) {
    return m_parameter->Value().bFinishRead(record, error);
}

}  // namespace zdoldb
