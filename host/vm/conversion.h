// How the virtual machine converts a value to another type.
#pragma once

#include "host/vm/operand.h"

namespace zdoldb::host {

// Fills a zeroed `cell`, which holds nothing after a failure. It throws when memory runs out.
//
// - Numbers convert among themselves, and to and from text. An integer drops the fraction, and a
//   number out of range fails.
// - Dates, times and date-times convert among themselves, and to and from their digits.
// - Texts and bytes convert to each other as they lie in memory, UUIDs to and from hexadecimal.
// - What is zero or empty converts to every type, as zero or empty.
Status nConvert(const Operand& source, TypeCode type, ResultCell& cell);

// Releases what a cell holds.
void ReleaseCell(ResultCell& cell, TypeCode type);

// The two families of targets with rules of their own.
Status nConvertToNumber(const Operand& source, TypeCode type, ResultCell& cell);
Status nConvertToDateOrTime(const Operand& source, TypeCode type, ResultCell& cell);

// A number as a value of a type that is not a real.
Status nPutExact(const ExactNumber& number, TypeCode type, ResultCell& cell);

// The shortest text that gives the same number back, and the digits of a date-time.
std::string NumberText(const Operand& number);
CNatString DateTimeText(const Operand& dateTime);

}  // namespace zdoldb::host
