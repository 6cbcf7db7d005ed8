// Asks the database about a table's automatic identifier.
#pragma once

#include <optional>

#include "core/ref.h"
#include "core/text.h"
#include "engine/statement/internal_query.h"

namespace zdoldb {

// Each of its two queries is made on first use, and run again for every later answer.
class CNatIdentityFetcher final : public CNatRefCounted {
public:
    CNatIdentityFetcher(CNatDataFile& file, const CNatColumnValue& column) : m_file(file), m_column(column) {}

    // The next free value: the largest plus one, or 1 in an empty table.
    bool bFetchIdentity(CNatTypedValue& value, CNatErrorInfo* error);

    // The value that the last INSERT was given.
    bool bFetchLastIdentity(CNatTypedValue& value, CNatErrorInfo* error);

    // Nothing on failure.
    std::optional<CNatString> NextValueQueryText(CNatErrorInfo* error) const;
    std::optional<CNatString> pszIdentityQueryText(CNatErrorInfo* error) const;

private:
    using TextMaker = std::optional<CNatString> (CNatIdentityFetcher::*)(CNatErrorInfo*) const;

    ReadOutcome nQueryValue(Ref<CNatInternalQuery>& query, TextMaker makeText, CNatTypedValue& value,
                            CNatErrorInfo* error);
    std::optional<CNatString> MaximumQueryText(TextView increment, CNatErrorInfo* error) const;

    CNatDataFile& m_file;
    const CNatColumnValue& m_column;
    Ref<CNatInternalQuery> m_nextValue;
    Ref<CNatInternalQuery> m_lastIdentity;
};

}  // namespace zdoldb
