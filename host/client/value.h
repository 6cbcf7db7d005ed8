// A value as the client's callers write and read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "core/text.h"
#include "values/typed_value.h"

namespace zdoldb::host {

using Bytes = std::vector<std::byte>;

// A typed value that is made from a plain C++ value. The library converts it to the type of its column,
// so a date is given as its digits, u"20240131", and a decimal as a text, u"12.50".
class Value {
public:
    Value(std::nullptr_t = nullptr) : m_value(CNatTypedValue::Null()) {}
    Value(CNatTypedValue value) : m_value(std::move(value)) {}
    template <Scalar T>
    Value(T scalar) : m_value(CNatTypedValue::From(scalar)) {}
    Value(TextView text) : m_value(CNatTypedValue::FromText(text)) {}
    Value(const char16_t* text) : Value(TextOf(text)) {}
    Value(const std::u16string& text) : Value(TextView(text)) {}
    Value(const CNatString& text) : Value(text.view()) {}
    Value(const Bytes& bytes) : m_value(CNatTypedValue::FromBytes(bytes)) {}

    bool isNull() const { return !m_value.hasValue(); }
    const CNatTypedValue& typed() const { return m_value; }
    CNatTypedValue& typed() { return m_value; }

    // Each throws `std::bad_optional_access` for NULL, and for a value that does not convert.
    int64_t AsInteger() const;
    double AsReal() const { return m_value.ToDouble().value(); }
    CNatString AsText() const { return m_value.ToText().value(); }

    // Empty for NULL.
    Bytes AsBytes() const;

    // In UTF-8, for a person to read: NULL is "NULL", and bytes are upper-case hexadecimal digits.
    std::string ToString() const;

private:
    CNatTypedValue m_value;
};

inline std::ostream& operator<<(std::ostream& out, const Value& value) { return out << value.ToString(); }

// The value of one item.
struct Field {
    TextView item;
    Value value;
};
using Fields = std::vector<Field>;

}  // namespace zdoldb::host
