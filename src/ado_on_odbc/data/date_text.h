// Dates and times as SQL writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ado_on_odbc/data/column.h"

namespace zdoldb::odbc {

// Reads "2024-03-01", "10:11[:12[.345]]", or both. A time alone falls on the day 0 of a DATE. Digits
// beyond the milliseconds are dropped.
std::optional<SYSTEMTIME> ParseDateText(std::string_view text);

// What a date's text is for.
enum class DateUse {
    Stored,    // as much of it as the column holds
    Compared,  // all of it, but to a time column only its time

    // Where dates are texts, a moment has many spellings. These two sort before and after all others.
    LowestSpelling,
    HighestSpelling,
};

std::string DateText(const SYSTEMTIME& time, const DataType& column, DateUse use);

// The type of a date that has no column.
inline DataType PlainTimestamp() { return DataType::Of(adDBTimeStamp, 0, 3); }

}  // namespace zdoldb::odbc
