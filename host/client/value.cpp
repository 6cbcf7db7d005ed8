/*
 * Turns a typed value into plain C++ values and into text for messages.
 */
#include "host/client/value.h"

#include "platform/utf8.h"

namespace zdoldb::host {

int64_t Value::AsInteger() const {
    // An Int32 is read as it is stored. Anything else, NULL included, goes through ToInt64, and
    // value() throws when that has no result.
    if (m_value.hasValue() && m_value.type() == TypeCode::Int32) return m_value.raw<int32_t>();
    return m_value.ToInt64().value();
}

Bytes Value::AsBytes() const {
    const ByteView bytes = isNull() ? ByteView() : m_value.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

std::string Value::ToString() const {
    if (isNull()) return "NULL";
    return ToUtf8(m_value.type() == TypeCode::VmBuffer ? HexEncodeBytes(m_value.bytes()) : AsText());
}

}  // namespace zdoldb::host
