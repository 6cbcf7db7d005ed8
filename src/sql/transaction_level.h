// Nested, named transactions.
#pragma once

#include "core/failure.h"
#include "core/ref.h"
#include "core/text.h"

namespace zdoldb {

class CNatConnection;

// One level of nesting, and through it the deeper ones. The connection holds the outermost, and each
// level is one plain transaction of the connection. The active levels are an unbroken run from the
// outermost; one that has ended is kept for the next start at its depth.
//
// Names are compared without regard to case. Only an active level bears one, and an empty name stands
// for the deepest active level.
class CNatTransactionLevel : public CNatRefCounted {
public:
    explicit CNatTransactionLevel(CNatConnection& connection) : m_connection(connection) {}

    bool bIsActive() const { return m_active; }

    // Begins this level, which is not active; and, on one that is, the first deeper level that is not.
    bool bStart(TextView name, CNatErrorInfo* error);
    bool bBeginNested(TextView name, CNatErrorInfo* error);

    // Ends one level, and refuses while a deeper one is active. A level whose commit fails stays
    // active, so that it can still be rolled back.
    bool bCommitNamed(TextView name, CNatErrorInfo* error);

    // Ends the level and all that was begun inside it, deepest first, also where a rollback fails.
    bool bRollbackNamed(TextView name, CNatErrorInfo* error);

    // Always refused.
    bool bTransactionOperationA(CNatErrorInfo* error) const;
    bool bTransactionOperationB(CNatErrorInfo* error) const;

private:
    bool bIsNextActive() const { return m_next && m_next->m_active; }
    CNatTransactionLevel* pFindLevel(TextView name);
    bool bBeginNext(TextView name, CNatErrorInfo* error);
    bool bRollbackFrom(CNatErrorInfo* error);
    bool bEndCommit(CNatErrorInfo* error);
    bool bEndRollback(CNatErrorInfo* error);
    bool bRefuse(Failure failure, Site site, CNatErrorInfo* error) const;

    CNatConnection& m_connection;  // owns the chain
    CNatString m_name;
    Ref<CNatTransactionLevel> m_next;
    bool m_active = false;
};

}  // namespace zdoldb
