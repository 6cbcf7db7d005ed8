// The values of the literals of a query.
#pragma once

#include "host/query/tokens.h"
#include "values/typed_value.h"

namespace zdoldb::host {

// A number, a text, NULL, TRUE or FALSE.
bool bIsLiteral(const Token& token);
CNatTypedValue LiteralOf(const Token& token);

// An integer when it is one, and a decimal when a double would lose some of its digits.
CNatTypedValue NumberOf(TextView text);

}  // namespace zdoldb::host
