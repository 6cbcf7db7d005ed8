// A whole value from a file, and into one.
#pragma once

#include "core/text.h"
#include "values/typed_value.h"

namespace zdoldb {

class CNatErrorInfo;

// What a file's content becomes: a byte buffer, an 8-bit host string, or a host string of the UTF-16
// units that the file holds.
enum class FileContent { Binary, AnsiText, WideText };

// An empty file gives an empty value. A failure leaves `value` as it was.
bool bLoadValueFromFile(CNatTypedValue& value, TextView path, FileContent content, CNatErrorInfo* error);

// Replaces the file by the value's data form, so a text is saved with its terminator. A NULL gives an
// empty file. A value without a data form is refused before the file is touched.
bool bSaveValueToFile(const CNatTypedValue& value, TextView path, CNatErrorInfo* error);

// Replaces the file by these bytes.
bool bSaveBytesToFile(ByteView bytes, TextView path, CNatErrorInfo* error);

}  // namespace zdoldb
