// The SQL text of a condition.
#pragma once

#include "engine/filter/condition_term.h"

namespace zdoldb {

// Appends a term that is no constant, with each value as a parameter.
bool bWriteConditionTerm(const ConditionTerm& term, CNatSqlText& dialect, CNatErrorInfo* error);

}  // namespace zdoldb
