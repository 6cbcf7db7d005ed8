// How the stand-in refuses a query.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "core/text.h"

namespace zdoldb::host {

// The text is not SQL that the stand-in reads, or it names something that does not exist.
class QueryError : public std::exception {
public:
    QueryError(CNatString message, int64_t position) : m_message(std::move(message)), m_position(position) {}

    const char* what() const noexcept override { return "the query cannot be analysed"; }
    const CNatString& Message() const { return m_message; }
    int64_t nPosition() const { return m_position; }

private:
    CNatString m_message;
    int64_t m_position;
};

}  // namespace zdoldb::host
