/*
 * Runs a fixed series of inserts, transactions, changes and reads through the library, while
 * keeping its own account of what the database must hold. A row counts as stored once its write
 * has been reported as done, as pending while its transaction is open, and as doubtful while its
 * fate is unknown. An exception may end Run at any step, and the account then still says what is
 * certain. CheckStoredRows compares it with the tables, reading them through the test database
 * instead of the library. CheckUnlocked then tries a write there.
 */
#include "tests/faults/scenario.h"

#include <algorithm>
#include <vector>

#include "host/client/client.h"
#include "platform/utf8.h"
#include "tests/support/services.h"

namespace zdoldb::test {
namespace {

using host::Browse;
using host::Match;
using host::Table;

struct Seed {
    int32_t id;
    const char16_t* name;
    int32_t stock;
};

constexpr Seed kFirstRows[] = {{1, u"Pear", 4}, {2, u"Apple", 9}, {3, u"Quince", 2}, {4, u"Fig", 7}};
constexpr Seed kCommittedRows[] = {{5, u"Damson", 5}, {6, u"Cherry", 3}};
constexpr Seed kRolledBackRows[] = {{7, u"Lime", 8}};

constexpr int32_t kModifiedId = 2;
constexpr int32_t kNewStock = 11;
constexpr int32_t kDeletedId = 3;
constexpr int32_t kFigId = 4;
// Must equal the number in the WHERE clause of Query, which is written out there.
constexpr int32_t kLeastStock = 5;

// Written and read back outside the library. The quote, the comment dashes and the percent sign
// would show up any damage to the text.
const Rows kBystanderRows = {{"1", "O'Brien; --"}, {"2", "100%"}};

void Expect(bool holds, const std::string& what) {
    if (!holds) throw WrongResult(what);
}

// The key on `name` is what ReadByName browses by; Modify and Delete find their rows by `id`.
HostRef<ITableDesc> ProductsTable() {
    return host::TableBuilder(u"products")
        .Column(u"id", ColumnType::Int32)
        .PrimaryKey()
        .Column(u"name", ColumnType::UnicodeText, 40)
        .NotNull()
        .DuplicateKey()
        .Column(u"stock", ColumnType::Int32)
        .Build();
}

}  // namespace

// The library, started for one run, and the scenario's steps on it.
class FaultScenario::Steps {
public:
    // The members are initialised in declaration order, each from the one before: runtime, client,
    // connection, table. They are destroyed in reverse, also when a later one throws. The table is
    // created here, so a failure up to this point leaves no row on account.
    explicit Steps(FaultScenario& scenario)
        : m_scenario(scenario),
          m_runtime(LinkedEntries()),
          m_client(m_runtime),
          m_db(m_client.Connect(ParametersOf(scenario.m_database))),
          m_products(m_db.Create(ProductsTable())) {}

    void AddOutsideATransaction() {
        for (const Seed& seed : kFirstRows) Add(seed, m_scenario.m_stored);
    }

    void AddInTransactions() {
        m_db.Begin();
        for (const Seed& seed : kCommittedRows) Add(seed, m_scenario.m_pending);
        m_db.Commit();
        // Only after Commit has returned are the rows certain. If it throws, Settle is skipped,
        // and the rows stay doubtful: they may be there or not.
        Settle(true);

        m_db.Begin();
        for (const Seed& seed : kRolledBackRows) Add(seed, m_scenario.m_pending);
        m_db.Rollback();
        // After the rollback, row 7 is neither stored nor doubtful, so finding it later is an
        // error.
        Settle(false);
    }

    void ModifyAndDelete() {
        Browse byId = m_products.By(u"id");
        // Find makes the row current in m_products, and Modify and Delete act on that current row.
        Expect(byId.Find(kModifiedId), "The row to modify is not found");
        Doubt(kModifiedId, [&] { m_products.Modify({{u"stock", kNewStock}}); });
        // The account changes only after the write has returned; until then it holds the old
        // stock, and the doubt covers the difference.
        m_scenario.m_stored.at(kModifiedId).stock = kNewStock;

        Expect(byId.Find(kDeletedId), "The row to delete is not found");
        Doubt(kDeletedId, [&] { m_products.Delete(); });
        m_scenario.m_stored.erase(kDeletedId);
    }

    void ReadByName() {
        std::vector<std::pair<std::string, int32_t>> expected, read;
        for (const auto& [id, product] : m_scenario.m_stored) expected.emplace_back(product.name, id);
        // Pairs sort by name first, as the index does. After the earlier steps this gives Apple,
        // Cherry, Damson, Fig, Pear: Quince was deleted and Lime rolled back.
        std::ranges::sort(expected);
        Browse byName = m_products.By(u"name");
        for (bool more = byName.First(); more; more = byName.Next()) {
            read.emplace_back(m_products[u"name"].ToString(), m_products[u"id"].AsInteger());
        }
        Expect(read == expected, "The browse by name differs from the rows that were stored");

        // Of the five names only Fig begins with "Fi", so the search has one possible answer.
        Expect(byName.Find(u"Fi", Match::Prefix), "A search by prefix misses");
        Expect(m_products[u"id"].AsInteger() == kFigId, "A search by prefix lands on the wrong row");
    }

    void Query() {
        Table result = m_db.Select(u"SELECT name, stock FROM products WHERE stock >= 5 ORDER BY name");
        std::vector<std::pair<std::string, int32_t>> expected, read;
        for (const auto& [id, product] : m_scenario.m_stored) {
            // Leaves Apple with its new stock of 11, Damson with 5 and Fig with 7. Damson lies
            // exactly on the limit, so a > in place of >= would be noticed.
            if (product.stock >= kLeastStock) expected.emplace_back(product.name, product.stock);
        }
        std::ranges::sort(expected);
        // Reads in the order that the query's ORDER BY gives, which the sorted expectation has to
        // match.
        Browse own = result.By(u"", ReadOption::QueryOrder);
        for (bool more = own.First(); more; more = own.Next()) {
            read.emplace_back(result[u"name"].ToString(), result[u"stock"].AsInteger());
        }
        Expect(read == expected, "The query's rows differ from the rows that were stored");
    }

private:
    // Until `write` answers, the row may hold anything.
    void Doubt(int32_t id, const auto& write) {
        m_scenario.m_doubtful.insert(id);
        write();
        m_scenario.m_doubtful.erase(id);
    }

    // The doubt begins before the write and ends last. A failure while the account itself is being
    // updated therefore still leaves the row doubtful, although the database may have it.
    void Add(const Seed& seed, Products& into) {
        m_scenario.m_doubtful.insert(seed.id);
        m_products.Add({{u"id", seed.id}, {u"name", seed.name}, {u"stock", seed.stock}});
        into[seed.id] = {ToUtf8(seed.name), seed.stock};
        // Comparing addresses tells the two accounts apart. A pending row stays doubtful until
        // Settle, since the transaction can still go either way.
        if (&into == &m_scenario.m_stored) m_scenario.m_doubtful.erase(seed.id);
    }

    // After the transaction has ended: its rows are stored, or gone.
    void Settle(bool committed) {
        for (const auto& [id, product] : m_scenario.m_pending) {
            // Copied before the doubt is lifted, so that a copy that fails leaves the row covered.
            if (committed) m_scenario.m_stored[id] = product;
            m_scenario.m_doubtful.erase(id);
        }
        m_scenario.m_pending.clear();
    }

    FaultScenario& m_scenario;
    host::Runtime m_runtime;
    host::Client m_client;
    host::Connection m_db;
    Table m_products;
};

FaultScenario::FaultScenario(TestDatabase& database) : m_database(database) {
    m_database.Run("CREATE TABLE bystander (id INTEGER PRIMARY KEY, note VARCHAR(20))");
    for (const Row& row : kBystanderRows) m_database.Run("INSERT INTO bystander VALUES (?, ?)", row);
}

// The order matters: the later steps count on the rows that the earlier ones left. `steps` is
// local, so the connection and the runtime are gone when Run ends, also by an exception, while the
// account stays in the scenario for the checks.
void FaultScenario::Run() {
    Steps steps(*this);
    steps.AddOutsideATransaction();
    steps.AddInTransactions();
    steps.ModifyAndDelete();
    steps.ReadByName();
    steps.Query();
}

void FaultScenario::CheckStoredRows() {
    Expect(m_database.Run("SELECT id, note FROM bystander ORDER BY id") == kBystanderRows,
           "The bystander table has changed");
    // A run that failed before the table was created is valid, provided that no row was reported
    // as stored.
    const bool created = !m_database.Run("SELECT name FROM sqlite_master WHERE name = 'products'").empty();
    if (!created) {
        Expect(m_stored.empty(), "Rows were reported as stored in a table that is not there");
        return;
    }

    Products found;
    for (const Row& row : m_database.Run("SELECT id, name, stock FROM products")) {
        found[std::stoi(row[0])] = {row[1], std::stoi(row[2])};
    }
    // The comparison goes both ways: this loop finds rows that are lost or altered, and the next
    // finds rows that should not be there. A doubtful row passes both, whatever it holds.
    for (const auto& [id, product] : m_stored) {
        if (m_doubtful.contains(id)) continue;
        const auto there = found.find(id);
        Expect(there != found.end(), "Row " + std::to_string(id) + ", reported as stored, is missing");
        Expect(there->second == product, "Row " + std::to_string(id) + " differs from what was stored");
    }
    for (const auto& [id, product] : found) {
        Expect(m_stored.contains(id) || m_doubtful.contains(id),
               "Row " + std::to_string(id) + " is there, but was never reported as stored");
    }
}

// Counts one block for each entry of the account, which would otherwise look like blocks left
// behind by the run. The names have at most six letters, which common standard libraries keep
// inside std::string without a block of their own.
int64_t FaultScenario::nBlocksHeld() const {
    return static_cast<int64_t>(m_stored.size() + m_pending.size() + m_doubtful.size());
}

void FaultScenario::CheckUnlocked() {
    try {
        // Changes no value but needs SQLite's write lock. That lock covers the whole database, so
        // one still held because of `products` stops this statement too.
        m_database.Run("UPDATE bystander SET note = note");
    } catch (const std::runtime_error& error) {
        throw WrongResult(std::string("A lock is left held: ") + error.what());
    }
}

}  // namespace zdoldb::test
