/*
 * Renders a typed value as readable text in one function that the others wrap. Where there is
 * nothing to render, a marker takes the place of the text.
 */
#include "values/value_text.h"

#include "core/host_string.h"

namespace zdoldb {
namespace {

constexpr TextView kNullText = u"<NULL>";
constexpr size_t kMostBytesShown = 500;

void AppendHexadecimal(CNatString& out, ByteView bytes) {
    out += u", Value(binary)=";
    // Longer data is cut and says so: of 1200 bytes the first 500 are shown, while Len in the
    // verbose prefix still gives the value's size.
    if (bytes.size() > kMostBytesShown) {
        out.AppendFormat(u"(first %d bytes only) ", kMostBytesShown);
        bytes = bytes.first(kMostBytesShown);
    }
    out += HexEncodeBytes(bytes);
}

}  // namespace

Status nAppendValueText(CNatString& out, const CNatTypedValue& value, DumpForm form) {
    if (value.type() == TypeCode::None) {
        out += u"<Empty>";
        return Status::Ok;
    }
    if (form == DumpForm::Verbose)
        out.AppendFormat(u"Type=%d, Len=%d, Value=", value.type(), value.nDataSize());
    if (value.isNull()) {
        out += kNullText;
        return Status::Ok;
    }

    CNatTypedValue text;
    if (const Status status = value.nConvertInto(TypeCode::WideText, text); bFailed(status)) {
        out += u"<ERROR>";
        return status;
    }
    out += text.text();
    if (const auto data = value.data(); data && form == DumpForm::Verbose) AppendHexadecimal(out, *data);
    return Status::Ok;
}

CNatString DumpTypedValue(const CNatTypedValue& value, DumpForm form) {
    CNatString text;
    // The status can be dropped here, as a failed conversion shows in the text as its marker.
    nAppendValueText(text, value, form);
    return text;
}

Status nTypedValueToVmString(CNatVmString& out, const CNatTypedValue& value, TextView prefix, DumpForm form) {
    CNatString text = prefix;
    const Status status = nAppendValueText(text, value, form);
    // `out` is set even after a failed conversion, and then holds the prefix and the marker.
    out = CNatVmString::FromText(text);
    return status;
}

Status nTypedValueToVmStringOrNull(CNatVmString& out, const CNatTypedValue* value, DumpForm form) {
    return value ? nTypedValueToVmString(out, *value, {}, form) : out.nAssign(kNullText);
}

}  // namespace zdoldb
