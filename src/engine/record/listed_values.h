// The values of a column that the database orders by their place in the column's own list, not as texts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/text.h"

namespace zdoldb {

// One of the members (an ENUM) orders by its place, from 1; a set of them (a SET) by the places as bits,
// the first member the lowest. The database compares either with a number in that order, and with a text
// as a text.
class CNatListedValues {
public:
    enum class Kind { OneOf, SetOf };

    // From the type as the database names it: `enum('a','b')` or `set('a','b')`, each quote doubled
    // within a member. Nothing for any other type.
    static std::optional<CNatListedValues> Parse(TextView type);

    // The number that orders a value, or nothing for a text that is not one. The empty text is the
    // database's value for none.
    std::optional<int64_t> nRankOf(TextView value) const;

private:
    std::optional<int64_t> nPlaceOf(TextView member) const;

    Kind m_kind = Kind::OneOf;
    std::vector<CNatString> m_members;
};

}  // namespace zdoldb
