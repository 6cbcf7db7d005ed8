#include "host/client/value.h"

#include "platform/utf8.h"

namespace zdoldb::host {

Bytes Value::AsBytes() const {
    const ByteView bytes = isNull() ? ByteView() : m_value.bytes();
    return Bytes(bytes.begin(), bytes.end());
}

std::string Value::ToString() const {
    if (isNull()) return "NULL";
    if (m_value.type() != TypeCode::VmBuffer) return ToUtf8(AsText());

    CNatString digits;
    for (const std::byte byte : m_value.bytes()) digits.AppendFormat(u"%02X", byte);
    return ToUtf8(digits);
}

}  // namespace zdoldb::host
