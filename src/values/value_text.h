// Typed values as text, for error messages and dumps.
#pragma once

#include "core/text.h"
#include "values/typed_value.h"

namespace zdoldb {

// The verbose form adds the type code, the size and the first bytes in hexadecimal.
enum class DumpForm { Brief, Verbose };

// Appends the value's text, or "<Empty>" without a type, "<NULL>", or "<ERROR>" when it does not
// convert. Answers how the conversion went.
Status nAppendValueText(CNatString& out, const CNatTypedValue& value, DumpForm form = DumpForm::Brief);

// The same text by itself.
CNatString DumpTypedValue(const CNatTypedValue& value, DumpForm form = DumpForm::Brief);

// The same into a host string, which starts as `prefix`. No value at all is "<NULL>".
Status nTypedValueToVmString(CNatVmString& out, const CNatTypedValue& value, TextView prefix, DumpForm form);
Status nTypedValueToVmStringOrNull(CNatVmString& out, const CNatTypedValue* value, DumpForm form);

}  // namespace zdoldb
