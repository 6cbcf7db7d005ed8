// Typed values written as texts, for tables of cases.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/services.h"
#include "values/typed_value.h"
#include "values/value_text.h"

namespace zdoldb {

// What the virtual machine makes of `text`.
inline CNatTypedValue ValueOf(TypeCode type, TextView text) {
    CNatTypedValue value = CNatTypedValue::FromText(text);
    EXPECT_EQ(value.nConvert(type), Status::Ok) << ToUtf8(text);
    return value;
}

inline ByteView BytesOf(std::string_view bytes) { return std::as_bytes(std::span(bytes)); }

inline std::string StringOf(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void PrintTo(const CNatTypedValue& value, std::ostream* out) {
    *out << ToUtf8(DumpTypedValue(value, DumpForm::Verbose));
}

}  // namespace zdoldb
