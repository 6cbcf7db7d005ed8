#include "sql/transaction_level.h"

#include "sql/connection.h"

namespace zdoldb {

bool CNatTransactionLevel::bStart(TextView name, CNatErrorInfo* error) {
    m_name = name;
    m_active = m_connection.bBeginTransaction(error);
    return m_active;
}

bool CNatTransactionLevel::bBeginNested(TextView name, CNatErrorInfo* error) {
    return bIsNextActive() ? m_next->bBeginNested(name, error) : bBeginNext(name, error);
}

bool CNatTransactionLevel::bBeginNext(TextView name, CNatErrorInfo* error) {
    if (!m_next) m_next = MakeRef<CNatTransactionLevel>(m_connection);
    return m_next->bStart(name, error);
}

bool CNatTransactionLevel::bCommitNamed(TextView name, CNatErrorInfo* error) {
    CNatTransactionLevel* level = pFindLevel(name);
    if (!level) return bRefuse(Failure(Err::UnknownTransaction, name), Site{2}, error);
    if (level->bIsNextActive()) {
        return bRefuse(Failure(Err::NestedTransactionActive, name, level->m_next->m_name), Site{1}, error);
    }
    return level->bEndCommit(error);
}

bool CNatTransactionLevel::bRollbackNamed(TextView name, CNatErrorInfo* error) {
    CNatTransactionLevel* level = pFindLevel(name);
    if (!level) return bRefuse(Failure(Err::UnknownTransaction, name), Site{2}, error);
    return level->bRollbackFrom(error);
}

bool CNatTransactionLevel::bTransactionOperationA(CNatErrorInfo* error) const {
    return bRefuse(Failure(Err::TransactionOperationNotSupported), Site{3}, error);
}

bool CNatTransactionLevel::bTransactionOperationB(CNatErrorInfo* error) const {
    return bRefuse(Failure(Err::TransactionOperationNotSupported), Site{4}, error);
}

// Without a name there is always one: this level itself, when none is active.
CNatTransactionLevel* CNatTransactionLevel::pFindLevel(TextView name) {
    const bool isThis = name.empty() ? !bIsNextActive() : m_active && m_name.bEqualsHost(name);
    if (isThis) return this;
    return bIsNextActive() ? m_next->pFindLevel(name) : nullptr;
}

bool CNatTransactionLevel::bRollbackFrom(CNatErrorInfo* error) {
    const bool deeperEnded = !bIsNextActive() || m_next->bRollbackFrom(error);
    return bEndRollback(error) && deeperEnded;
}

bool CNatTransactionLevel::bEndCommit(CNatErrorInfo* error) {
    if (!m_connection.bCommitTransaction(error)) return false;
    m_active = false;
    return true;
}

bool CNatTransactionLevel::bEndRollback(CNatErrorInfo* error) {
    if (!m_active) return true;
    const bool ended = m_connection.bRollbackTransaction(error);
    m_active = false;
    return ended;
}

bool CNatTransactionLevel::bRefuse(Failure failure, Site site, CNatErrorInfo* error) const {
    return failure.At(Unit::TransactionLevel, site).In(&m_connection).bReport(error);
}

}  // namespace zdoldb
