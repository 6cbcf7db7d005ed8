// The two ways in which databases limit the rows of a SELECT: TOP in front, LIMIT at the end.
// The rewrites leave any text alone that does not start with SELECT.
#pragma once

#include <cstdint>

#include "core/text.h"
#include "sql/scanner.h"
#include "sql/text_buffer.h"

namespace zdoldb {

// The rows that a SELECT is to return, after skipping `offset` of them. Below 1, a field says nothing.
struct RowLimit {
    int64_t rows = -1;
    int64_t offset = -1;
};

// Whether the text is a SELECT with a LIMIT of its own, not one of a sub-query.
bool bIsSelectWithLimit(TextView text, Backslash backslash);

// Turns "TOP n" into a final LIMIT, and answers true. Without a TOP it writes `limit`. A text that
// ends in "LIMIT 0" gets no second one.
bool bConvertTopToLimit(CNatTextBuffer& sql, RowLimit limit, Backslash backslash);

// Turns a final "LIMIT n" into a TOP. TOP cannot say an offset, so a LIMIT with two numbers stays.
void ConvertLimitToTop(CNatTextBuffer& sql, Backslash backslash);

}  // namespace zdoldb
