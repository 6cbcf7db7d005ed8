#include "host/client/value.h"

#include "platform/utf8.h"

namespace zdoldb::host {

Bytes Value::AsBytes() const {
    const ByteView bytes = isNull() ? ByteView() : m_value.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

std::string Value::ToString() const {
    if (isNull()) return "NULL";
    return ToUtf8(m_value.type() == TypeCode::VmBuffer ? HexEncodeBytes(m_value.bytes()) : AsText());
}

}  // namespace zdoldb::host
