// An open connection: it runs statements, and keeps what it has learnt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ado_on_odbc/drivers/login.h"
#include "ado_on_odbc/session/planner.h"
#include "ado_on_odbc/session/result.h"
#include "ado_on_odbc/session/transactions.h"

namespace zdoldb::odbc {

struct Outcome {
    std::shared_ptr<Result> result;  // null for a statement that gives no rows to read
    int64_t affectedRows = -1;
};

class Session {
public:
    explicit Session(const Login& login);

    // Whoever still holds the session finds it closed.
    void Close();

    // Runs a statement once. A `maxRows` of 0 is no limit.
    Outcome Execute(std::u16string_view text, std::span<const VARIANT> parameters, int64_t maxRows);

    LONG nBeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();

    // The driver, free for another statement.
    Driver& ReadyDriver();

    // For what it tells of itself.
    const Driver& driver() const { return *m_driver; }

    bool bIsReadOnly() const { return m_isReadOnly; }
    void CheckWritable() const;

    // Runs statements that change tables. Several run in a transaction of their own.
    void ChangeSchema(std::initializer_list<std::string> statements);

    // Asks the database.
    std::shared_ptr<const TableFacts> pReadTable(const std::string& name);

private:
    void TakeText(std::u16string_view text);
    void FinishOpenResult();
    void ConvertParameters(const Plan& plan, std::span<const VARIANT> parameters);
    StatementLease Prepare(const Plan& plan, std::span<const VARIANT> parameters);  // and converts them
    bool bMayBeOutdated(const Plan& plan, bool wasPreparedBefore);                  // forgets what is
    std::optional<Outcome> TryPlan(Planner::Entry& entry, std::span<const VARIANT> parameters,
                                   int64_t maxRows);

    std::unique_ptr<Driver> m_driver;
    bool m_isReadOnly;
    Planner m_planner{*m_driver};
    Transactions m_transactions{*m_driver};

    // The one result that may be unread, where the driver cannot keep it open beside other work.
    std::weak_ptr<Result> m_openResult;

    // The last statement's text as it came, and in UTF-8: a program runs one text again and again.
    std::optional<std::u16string> m_textAsGiven;
    std::string m_text;

    // Kept only for their room.
    std::vector<OwnedCell> m_values;
    std::vector<Cell> m_cells;
};

}  // namespace zdoldb::odbc
