// What a connection remembers of its statements and of its tables, so that running a statement again
// costs one round trip.
//
// Other connections may change a table. That is noticed when a result no longer has the columns that
// were promised, when a driver that describes a statement as it was prepared tells of a change before a
// query runs, and whenever a table is asked for its description.
#pragma once

#include "ado_on_odbc/sql/layout.h"

namespace zdoldb::odbc {

class Planner {
public:
    struct Entry {
        std::string text;
        int64_t maxRows = 0;
        Plan plan;

        // Of the last result.
        size_t columnDigest = 0;
        std::shared_ptr<const Layout> layout;
    };

    explicit Planner(Driver& driver) : m_driver(driver) {}

    std::shared_ptr<Entry> pPlan(const std::string& text, int64_t maxRows);

    // Brings the entry's layout in line with a statement that has just run.
    // Answers false, and leaves the layout, when the plan turns out to rest on a table that has changed.
    bool bLayOut(Entry& entry, Statement& statement);

    // Whether the table of a plan has changed. Everything is then forgotten.
    bool bIsOutdated(const Plan& plan);

    // Asks the database. Fails when it has no such table.
    std::shared_ptr<const TableFacts> pReadTable(const TableName& name);

    void Forget();

private:
    enum class Freshness { Remembered, Current };

    std::shared_ptr<Entry> pRemembered(const std::string& text, int64_t maxRows);
    std::shared_ptr<Entry> pNewEntry(const std::string& text, int64_t maxRows);
    void CatchUpWithSchema();

    // Null when the table cannot be read.
    std::shared_ptr<const TableFacts> pTryTable(const TableName& name, Freshness freshness);

    Driver& m_driver;
    std::vector<std::shared_ptr<Entry>> m_entries;  // the one that was last used at the end
    std::vector<std::shared_ptr<const TableFacts>> m_tables;
};

}  // namespace zdoldb::odbc
