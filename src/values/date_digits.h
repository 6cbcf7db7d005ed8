// The digit texts of dates and times, read into a date-time.
#pragma once

#include <string_view>

#include "core/date_time.h"
#include "core/text.h"

namespace zdoldb {

// YYYYMMDD, at midnight. The fields are not checked, and an empty text gives no date.
CNatDateTime ParseDateDigitsA(std::string_view text);
CNatDateTime ParseDateDigitsW(TextView text);

// HHMMSS and up to three digits of a fraction, without a date.
CNatDateTime ParseTimeDigitsA(std::string_view text);
CNatDateTime ParseTimeDigitsW(TextView text);

}  // namespace zdoldb
