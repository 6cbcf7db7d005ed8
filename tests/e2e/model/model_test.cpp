// The main check of browsing and writing: every answer of the library against that of a sorted vector.
//
// ZDOLDB_SEEDS=first-last in the environment tries other seeds than the usual ones.
#include <cstdio>
#include <cstdlib>

#include "tests/e2e/model/scenario.h"

namespace zdoldb::test {
namespace {

constexpr int kOperations = 150;
// Becomes the cache size of the connection, well below the 29 rows that a table may start with.
constexpr int64_t kSmallBlock = 3;
constexpr ReadOptions kReusing = ReadOption::KeepBrowse | ReadOption::ThroughDeferredResult;

// Runs a new scenario on a new connection for each seed, and each scenario creates its table
// again, so no seed builds on the rows of another. The dice start from the seed, so one that
// failed can be run alone by naming it in ZDOLDB_SEEDS.
class Model : public DatabaseTest {
protected:
    // A Scenario keeps a reference to the variant, so the temporary that a test passes has to last
    // for the whole call, as it does.
    void Try(const Variant& variant) {
        unsigned first = 1;
        unsigned last = 20;
        // 5-9 runs seeds 5 to 9. A single 7 sets only `first`, so the run goes from 7 to 20.
        if (const char* seeds = std::getenv("ZDOLDB_SEEDS")) std::sscanf(seeds, "%u-%u", &first, &last);

        ConnectionParameters parameters = Parameters();
        parameters.cacheSize = variant.cacheSize;
        for (unsigned seed = first; seed <= last; ++seed) {
            Connection connection = Library().Connect(parameters);
            Scenario scenario(Database(), connection, variant, seed);
            try {
                scenario.Run(kOperations);
            } catch (const Error& error) {
                // FAIL returns from Try, so the first seed that fails is the last one run, and its
                // log shows what led there.
                FAIL() << "Seed " << seed << "\n" << scenario.log() << error.fullText;
            } catch (const std::exception& difference) {
                // A wrong answer arrives here, as Scenario throws `std::runtime_error` for one.
                FAIL() << "Seed " << seed << "\n" << scenario.log() << difference.what();
            }
        }
    }
};
ON_EACH_DATABASE(Model);

TEST_P(Model, Table) { Try({&kKeyed, Road::Table}); }
TEST_P(Model, TableInBlocks) { Try({&kKeyed, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithoutKey) { Try({&kKeyless, Road::Table}); }
TEST_P(Model, TableWithoutKeyInBlocks) { Try({&kKeyless, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithoutKeyWithAMemo) { Try({&kKeylessWithMemo, Road::Table}); }
TEST_P(Model, TableWithoutKeyWithAMemoInBlocks) { Try({&kKeylessWithMemo, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithANullableKey) { Try({&kNullableKey, Road::Table}); }
TEST_P(Model, TableWithANullableKeyInBlocks) { Try({&kNullableKey, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithAUniquePair) { Try({&kUniquePair, Road::Table}); }
TEST_P(Model, TableWithAUniquePairInBlocks) { Try({&kUniquePair, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithANullablePair) { Try({&kNullablePair, Road::Table}); }
TEST_P(Model, TableWithANullablePairInBlocks) { Try({&kNullablePair, Road::Table, kSmallBlock}); }
TEST_P(Model, TableWithAnAddress) { Try({&kAddress, Road::Table}); }
TEST_P(Model, TableWithAnAddressInBlocks) { Try({&kAddress, Road::Table, kSmallBlock}); }
TEST_P(Model, TableFromItsCache) { Try({&kKeyed, Road::Table, kNoCacheSize, kReusing}); }
TEST_P(Model, TableWithoutKeyFromItsCache) { Try({&kKeyless, Road::Table, kSmallBlock, kReusing}); }
TEST_P(Model, QueryWithoutKey) { Try({&kKeyless, Road::Query, kSmallBlock}); }
// With KeepBrowse on a query, only browses by a unique column without NULL are stepped through;
// the others are walked from end to end.
TEST_P(Model, QueryReadAnew) { Try({&kKeyed, Road::Query, kNoCacheSize, ReadOption::KeepBrowse}); }
TEST_P(Model, Query) { Try({&kKeyed, Road::Query}); }
TEST_P(Model, DeferredQueryWithANullableKey) { Try({&kNullableKey, Road::Query, kNoCacheSize, kReusing}); }
TEST_P(Model, DeferredQueryWithAUniquePair) { Try({&kUniquePair, Road::Query, kNoCacheSize, kReusing}); }
TEST_P(Model, DeferredQueryWithANullablePair) { Try({&kNullablePair, Road::Query, kNoCacheSize, kReusing}); }
TEST_P(Model, DeferredQuery) { Try({&kKeyed, Road::Query, kNoCacheSize, kReusing}); }
TEST_P(Model, TableWithKeysOrderedOtherwiseThanTheRecordShows) {
    if (Database().isSqlite()) GTEST_SKIP() << "SQLite has neither ENUM nor fractions of a second";
    Try({&kListedAndFine, Road::Table});
    // Runs even when the call above fails, as FAIL leaves only Try.
    Try({&kListedAndFine, Road::Table, kSmallBlock});
}
// SetFilter does nothing on a raw text, so these runs have no filter.
TEST_P(Model, RawText) { Try({&kKeyed, Road::RawText, kNoCacheSize, kReusing}); }

}  // namespace
}  // namespace zdoldb::test
