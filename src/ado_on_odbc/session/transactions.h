// Nested transactions: the outermost is the database's own, and each inner one a savepoint.
#pragma once

#include "ado_on_odbc/drivers/driver.h"

namespace zdoldb::odbc {

class Transactions {
public:
    explicit Transactions(Driver& driver) : m_driver(driver) {}

    // Answers the new depth.
    LONG nBegin();

    // A level whose commit fails stays, so that it can be rolled back.
    void Commit();

    // Succeeds also when the database has already undone everything, or is gone.
    void Rollback();

    // After the database has undone a transaction by itself, nothing may be done in its name: a commit
    // would report writes as stored that are not.
    void CheckNotLost() const;

private:
    void CheckActive() const;
    void RunOnSavepoint(std::string_view verb, LONG depth);
    void ReleaseSavepoint();

    Driver& m_driver;
    LONG m_depth = 0;
};

}  // namespace zdoldb::odbc
