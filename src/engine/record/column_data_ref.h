// A statement's hold on a parameter that it has bound.
#pragma once

#include <cstdint>

#include "core/ref.h"

namespace zdoldb {

class CNatErrorInfo;
class CNatRecordBuffer;
class CNatSqlParameter;

class CNatColumnDataRef final : public CNatRefCounted {
public:
    CNatColumnDataRef(CNatSqlParameter& parameter, uint32_t position);
    ~CNatColumnDataRef() override;

    uint32_t nGetPosition() const { return m_position; }

    // Completes the parameter's value after the provider has filled it, and sets its column's NULL
    // flag in `record` when one is given.
    bool bFinishRead(CNatRecordBuffer* record, CNatErrorInfo* error);

private:
    Ref<CNatSqlParameter> m_parameter;
    uint32_t m_position;
};

}  // namespace zdoldb
