/*
 * Counts how deeply transactions are nested and maps each level to statements of the database. The
 * depth changes at the end of a call, so a begin or commit that throws leaves it as it was. The
 * link's flag of a lost transaction blocks further begins and commits until the outermost level is
 * rolled back.
 */
#include "ado_on_odbc/session/transactions.h"

namespace zdoldb::odbc {

void Transactions::CheckActive() const {
    if (m_depth == 0) Fail(XACT_E_NOTRANSACTION, "No transaction is active.");
}

void Transactions::CheckNotLost() const {
    if (m_depth > 0 && m_driver.link().bHasLostTransaction()) {
        Fail(E_FAIL, "The transaction is lost after an earlier failure, and must be rolled back.");
    }
}

void Transactions::RunOnSavepoint(std::string_view verb, LONG depth) {
    m_driver.link().Run(std::string(verb) + " zd_level_" + std::to_string(depth));
}

// Releasing only frees the savepoint, and not every database can.
void Transactions::ReleaseSavepoint() {
    try {
        RunOnSavepoint("RELEASE SAVEPOINT", m_depth);
    } catch (const ProviderError&) {
    }
}

LONG Transactions::nBegin() {
    CheckNotLost();
    if (m_depth == 0) {
        m_driver.link().SetLostTransaction(false);
        m_driver.Begin();
    } else {
        // Opened from depth 1, level 2 becomes zd_level_2, the name that its commit or rollback
        // builds from depth 2.
        RunOnSavepoint("SAVEPOINT", m_depth + 1);
    }
    return ++m_depth;
}

void Transactions::Commit() {
    CheckActive();
    CheckNotLost();
    if (m_depth == 1) {
        m_driver.Commit();
    } else {
        ReleaseSavepoint();
        // A failed release is ignored, but the transaction may have been lost with it.
        CheckNotLost();
    }
    --m_depth;
}

void Transactions::Rollback() {
    CheckActive();
    Link& link = m_driver.link();
    // Cleared first, so that a failure of the rollback below is swallowed only if the flag has
    // been set anew.
    if (m_depth == 1) link.SetLostTransaction(false);
    try {
        if (m_depth == 1) {
            m_driver.Rollback();
        } else if (!link.bHasLostTransaction()) {
            RunOnSavepoint("ROLLBACK TO SAVEPOINT", m_depth);
            ReleaseSavepoint();
        }
    } catch (const ProviderError&) {
        // An inner level that cannot be undone by itself takes the outer ones with it.
        if (m_depth > 1) link.SetLostTransaction(true);
        if (!link.bHasLostTransaction()) throw;
    }
    --m_depth;
}

}  // namespace zdoldb::odbc
