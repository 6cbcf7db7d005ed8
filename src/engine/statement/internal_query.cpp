/*
 * Runs a SQL text in a data file created just for it, and reads its rows one by one without
 * keeping them.
 */
#include "engine/statement/internal_query.h"

namespace zdoldb {

Ref<CNatInternalQuery> CNatInternalQuery::piCreate(TextView sql, CNatConnection& connection,
                                                   CNatErrorInfo* error) {
    Ref<CNatDataFile> file = MakeRef<CNatDataFile>(nullptr, connection);
    CNatBrowse* statement = file->ExecuteInternalQuery(sql, error);
    return statement ? new CNatInternalQuery(std::move(file), *statement) : nullptr;
}

bool CNatInternalQuery::bRunAgain(CNatErrorInfo* error) {
    return m_statement->bExecuteStatement(kWithoutRowCache, error);
}

bool CNatInternalQuery::bFetch(bool& endReached, CNatErrorInfo* error) {
    const ReadOutcome outcome = m_statement->nReadNextRow(error);
    // A failure sets `endReached` too, so the returned value must be tested before it.
    endReached = outcome != ReadOutcome::Reached;
    return outcome != ReadOutcome::Failed;
}

}  // namespace zdoldb
