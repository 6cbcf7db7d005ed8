// One scenario on SQLite that connects, creates, writes, browses and queries through the library, starting it
// anew, and keeps what the library reported as stored, so that the database can be checked after a failure.
//
//     FaultScenario scenario(database);
//     try { scenario.Run(); } catch (const host::Error&) { /* a reported failure */ }
//     scenario.CheckStoredRows();
#pragma once

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "tests/support/databases.h"

namespace zdoldb::test {

// A read that answers what was not stored.
struct WrongResult : std::logic_error {
    using std::logic_error::logic_error;
};

class FaultScenario {
public:
    // Creates a bystander table, which the scenario never names.
    explicit FaultScenario(TestDatabase& database);

    // Throws the `host::Error` of the first refusal, and `WrongResult` for a read that differs.
    void Run();

    // Throws `WrongResult` when a row that was reported as stored is missing or differs, when a row is
    // there that was never reported, or when the bystander table has changed. Needs no library.
    void CheckStoredRows();

    // Throws `WrongResult` unless the database takes a write, as it does when nothing holds a lock.
    void CheckUnlocked();

    // The blocks of operator new that the scenario keeps for its rows, one for each, so that a test can
    // tell them from what the library leaks.
    int64_t nBlocksHeld() const;

private:
    struct Product {
        std::string name;  // UTF-8
        int32_t stock;
        bool operator==(const Product&) const = default;
    };
    using Products = std::map<int32_t, Product>;

    class Steps;

    TestDatabase& m_database;
    Products m_stored;
    Products m_pending;            // added in the open transaction
    std::set<int32_t> m_doubtful;  // a write was under way, so each may hold anything
};

}  // namespace zdoldb::test
