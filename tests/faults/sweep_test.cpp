// The scenario, with the n-th call to ADO failing for every n in turn, then with the n-th request for
// memory failing for every n, or for an even sample of them should there be very many. Each run must end
// with a reported error or a correct result, leave no block of memory, host string or lock behind, and
// keep every row that it reported as stored.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include "ado_on_odbc/injected_failure.h"
#include "host/client/error.h"
#include "host/services/services.h"
#include "tests/faults/heap.h"
#include "tests/faults/scenario.h"

namespace zdoldb::test {
namespace {

using namespace std::chrono_literals;

// A run that takes longer waits for a lock that an earlier run left held.
constexpr auto kLongestRun = 60s;

// The most runs that fail an allocation: beyond, every so many allocations are failed.
constexpr int64_t kAllocationRuns = 5'000;

// Room for an error's text that copying it into does not take from the heap.
constexpr size_t kTextRoom = 16 * 1024;

enum class Ending { Completed, Refused, OutOfMemory, Wrong };

struct Outcome {
    Ending ending = Ending::Completed;
    std::string text;  // what went wrong, or the error's text
};

// Arms a failure, and tells whether it never came.
struct Seam {
    const char* name;
    std::function<void(int64_t)> arm;
    std::function<bool()> isPending;
};

class Sweep : public testing::Test {
protected:
    // What the library makes once, on its first use, is not a leak of the run that came first.
    static void SetUpTestSuite() {
        TestDatabase database(Route::Sqlite);
        FaultScenario(database).Run();
    }

    // Runs the scenario on a fresh database, with the seam armed for its n-th pass. Answers whether that
    // pass came.
    bool bRunFailing(const Seam& seam, int64_t n) {
        TestDatabase database(Route::Sqlite);
        FaultScenario scenario(database);
        Outcome outcome;
        outcome.text.reserve(kTextRoom);
        const int64_t blocks = heap::nLiveBlocks();
        const int64_t strings = host::GetServices().allocator.nLiveBlocks();

        bool came = false;
        RunOnItsOwnThread(seam, n, [&] {
            try {
                scenario.Run();
            } catch (const host::Error& error) {
                outcome.ending = Ending::Refused;
                outcome.text.assign(error.fullText, 0, kTextRoom);
                // Running out of memory has a message but no error of its own.
                if (error.fullText.empty()) GoneWrong(outcome, "A refusal gives no reason");
            } catch (const std::bad_alloc&) {
                outcome.ending = Ending::OutOfMemory;
            } catch (const WrongResult& wrong) {
                GoneWrong(outcome, wrong.what());
            }
            came = !seam.isPending();
            seam.arm(0);
        });

        const int64_t leakedBlocks = heap::nLiveBlocks() - blocks - scenario.nBlocksHeld();
        const int64_t leakedStrings = host::GetServices().allocator.nLiveBlocks() - strings;
        if (heap::bIsCounting() && leakedBlocks != 0) {
            GoneWrong(outcome, std::to_string(leakedBlocks) + " blocks of memory are left");
        }
        if (leakedStrings != 0) GoneWrong(outcome, std::to_string(leakedStrings) + " host strings are left");
        try {
            scenario.CheckStoredRows();
            scenario.CheckUnlocked();
        } catch (const WrongResult& wrong) {
            GoneWrong(outcome, wrong.what());
        }
        Count(n, outcome);
        return came;
    }

    void Sum(const Seam& seam, int64_t runs, std::chrono::steady_clock::duration took) {
        std::printf("%s: %lld runs in %.0f s; %lld completed, %lld refused, %lld out of memory\n", seam.name,
                    static_cast<long long>(runs), std::chrono::duration<double>(took).count(),
                    static_cast<long long>(m_endings[Ending::Completed]),
                    static_cast<long long>(m_endings[Ending::Refused]),
                    static_cast<long long>(m_endings[Ending::OutOfMemory]));
        for (const auto& [what, wrong] : m_wrongs) {
            ADD_FAILURE() << wrong.runs << " runs, the first with " << seam.name << " " << wrong.first << ": "
                          << what;
        }
        EXPECT_GT(m_endings[Ending::Refused], 0) << "No run was refused, so the seam fails nothing";
    }

private:
    static void GoneWrong(Outcome& outcome, const std::string& what) {
        outcome.ending = Ending::Wrong;
        outcome.text.assign(what, 0, kTextRoom);
    }

    // A thread of its own, so that a lock that a run leaves held stops the next one, which shows.
    static void RunOnItsOwnThread(const Seam& seam, int64_t n, const std::function<void()>& body) {
        std::promise<void> ended;
        std::future<void> end = ended.get_future();
        std::thread run([&] {
            seam.arm(n);
            body();
            ended.set_value();
        });
        if (end.wait_for(kLongestRun) == std::future_status::timeout) {
            std::fprintf(stderr, "%s %lld: the run does not end, so a lock is left held\n", seam.name,
                         static_cast<long long>(n));
            std::_Exit(EXIT_FAILURE);
        }
        run.join();
    }

    void Count(int64_t n, const Outcome& outcome) {
        ++m_endings[outcome.ending];
        if (outcome.ending != Ending::Wrong) return;
        Wrongs::iterator found = m_wrongs.find(outcome.text);
        if (found == m_wrongs.end()) found = m_wrongs.emplace(outcome.text, Wrong{n, 0}).first;
        ++found->second.runs;
    }

    // Runs that went wrong in the same way, and the first of them.
    struct Wrong {
        int64_t first;
        int64_t runs;
    };
    using Wrongs = std::map<std::string, Wrong>;

    std::map<Ending, int64_t> m_endings;
    Wrongs m_wrongs;
};

const Seam kAdoCalls = {"ADO call", odbc::InjectedFailure::Arm, odbc::InjectedFailure::bIsPending};
const Seam kAllocations = {"allocation", heap::FailRequest, heap::bIsPending};

TEST_F(Sweep, FailsEachAdoCallInTurn) {
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 1;
    while (bRunFailing(kAdoCalls, n)) ++n;
    Sum(kAdoCalls, n, std::chrono::steady_clock::now() - start);
}

TEST_F(Sweep, FailsASampleOfTheAllocations) {
    if (!heap::bIsCounting()) GTEST_SKIP() << "A sanitizer brings its own heap";
    const auto start = std::chrono::steady_clock::now();
    const int64_t before = heap::nRequests();
    bRunFailing(kAllocations, 0);
    const int64_t requests = heap::nRequests() - before;
    const int64_t stride = std::max<int64_t>(1, requests / kAllocationRuns);
    int64_t runs = 0;
    for (int64_t n = 1; bRunFailing(kAllocations, n); n += stride) ++runs;
    Sum(kAllocations, runs, std::chrono::steady_clock::now() - start);
}

}  // namespace
}  // namespace zdoldb::test
