// The list of an Oracle database's tables, views, synonyms and procedures, from its data dictionary.
#pragma once

#include "core/ref.h"
#include "core/text.h"
#include "sql/connection.h"
#include "zdoldb/listings.h"

namespace zdoldb {

// Gives the owner, the name and the type of each object; empty when the flags ask for no kind. No flag
// at all asks for tables. An `owner` that is not empty restricts the tables, and nothing else.
CNatString BuildOracleListQuery(ListFlags flags, TextView owner);

class CNatOracleLister {
public:
    explicit CNatOracleLister(CNatConnection& connection) : m_connection(connection) {}

    // Names are quoted where they need it. After a failure the list is NULL.
    bool bListOracleTables(CNatTypedValue& list, ListFlags flags, TextView owner, CNatErrorInfo* error) const;

protected:
    CNatConnection& Connection() const { return m_connection; }

private:
    bool bAppendEntries(CNatString& list, TextView sql, ListFlags flags, CNatErrorInfo* error) const;

    CNatConnection& m_connection;
};

}  // namespace zdoldb
