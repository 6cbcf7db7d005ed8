#include "core/failure.h"

namespace zdoldb {

Failure Failure::BuildModuleError(Status status, TypeCode source, TypeCode target) {
    Failure failure;
    failure.m_error.SetFromHost(status, source, target);
    return failure;
}

// The native code is set as late as this so that it follows the table and the item in a dump.
CXError& Failure::error() {
    if (std::exchange(m_needsNativeCode, false))
        m_error.SetInfoItem(EIT_NATIVECODE, nValueOf(m_error.nGetId()));
    return m_error;
}

bool Failure::bReport(CNatErrorInfo* info) {
    if (info) info->SetFirstError(m_code, error(), m_context);
    return false;
}

void Failure::Throw() { throw _CXErrorModule17(error()); }

}  // namespace zdoldb
