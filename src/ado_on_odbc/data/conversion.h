// Between cells and VARIANTs.
#pragma once

#include "ado_on_odbc/data/column.h"
#include "ado_on_odbc/data/date_text.h"

namespace zdoldb::odbc {

// The value of a field. A cell that its column's type cannot express comes as what it is: a larger
// number, or a text.
Variant VariantOf(const Cell& cell, const DataType& type);

// The value that a column stores for `value`. Fails when it does not fit. Bytes for a text column are
// UTF-16 units, and a text for a binary column is stored as such units.
void ConvertForColumn(const VARIANT& value, const DataType& column, OwnedCell& out);

// The value of a parameter, without loss. `column` is the one that it meets, when that is known.
void ConvertParameter(const VARIANT& value, const DataType* column, DateUse use, OwnedCell& out);

// The significant digits of a decimal's text.
size_t nSignificantDigits(std::string_view decimal);

// Whether the text is a number of more digits than an Automation DECIMAL is sure to hold. Such a number
// travels as its text, in both directions.
bool bIsWiderThanDecimal(std::string_view text);

// The bytes of a byte array, or the units of a text. Any other value fails.
std::string_view RawBytesOf(const VARIANT& value);

}  // namespace zdoldb::odbc
