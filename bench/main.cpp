// Measures the built library against plain ODBC, and against itself on a table ten times as large; or,
// under callgrind, counts the instructions of its own code.
// Arguments choose among the databases and among the measurements; without any, all of them run but the
// instructions, which are counted alone.
#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "bench/instructions.h"
#include "bench/sample_database.h"
#include "bench/sampler.h"

namespace zdoldb::bench {
namespace {

constexpr int32_t kRows = 100'000;
constexpr int32_t kManyRows = 1'000'000;
constexpr int kTurns = 5;
constexpr size_t kLeastSamples = 4'000;
constexpr double kMicroseconds = 1e6;

// What the library should not exceed: its time as a multiple of plain ODBC's, and the instructions of its
// own code for a row of a scan, a search and an add.
struct Database {
    const char* name;
    test::Route route;
    double scanLimit, seekLimit, addLimit;
    double scanInstructionLimit, seekInstructionLimit, addInstructionLimit;
};

// An add's limit is half of the 7,540 instructions that it took on each database when they were first
// counted.
constexpr Database kDatabases[] = {
    {"sqlite", test::Route::Sqlite, 1.3, 1.3, 1.3, 2'500, 12'000, 3'770},
    {"mariadb", test::Route::MySqlProvider, 1.5, 1.2, 1.15, 2'500, 12'000, 3'770},
};

constexpr double kGrowthLimit = 1.3;
constexpr double kExtraBytesLimit = 150;

struct Workload {
    const char* name;
    void (*run)(SampleDatabase&, Side&, const Meter&);
    int32_t rows;
    double Database::*limit;
};

constexpr Workload kWorkloads[] = {
    {"scan", [](auto& sample, auto& side, auto& meter) { sample.Scan(side, meter); }, kRows,
     &Database::scanLimit},
    {"seek", [](auto& sample, auto& side, auto& meter) { sample.Seek(side, meter); }, kSearches,
     &Database::seekLimit},
    {"add", [](auto& sample, auto& side, auto& meter) { sample.Add(side, meter); }, kAdditions,
     &Database::addLimit},
};

// Work whose time for a row should not grow with the table.
struct Growth {
    const char* name;
    void (*run)(SampleDatabase&, const Meter&);
};

constexpr Growth kGrowths[] = {
    {"scan-growth", [](auto& sample, auto& meter) { sample.Scan(sample.Library(), meter); }},
    {"index-growth", [](auto& sample, auto& meter) { sample.WalkIndex(u"name", meter); }},
    {"duplicates-growth", [](auto& sample, auto& meter) { sample.WalkIndex(u"city", meter); }},
};

constexpr const char* kMemory = "scan-memory";

// Callgrind runs the work some fifty times as slowly, so it counts on smaller tables.
constexpr int32_t kCountedRows = 2'000;
constexpr int32_t kCountedCalls = 1'000;

// A table of the counted rows and one of twice as many.
struct CountedSamples {
    SampleDatabase single, twice;

    SampleDatabase& Of(int32_t rows) { return rows == single.nRowCount() ? single : twice; }
};

// Work whose instructions are counted for `count` of its units: a scan's rows are those of its table.
struct Counted {
    const char* name;
    const char* unit;
    int32_t count;
    void (*run)(CountedSamples&, int32_t count, const Meter&);
    double Database::*limit;
};

constexpr Counted kCountedWorkloads[] = {
    {"scan-instructions", "a row", kCountedRows,
     [](auto& samples, int32_t rows, auto& meter) {
         SampleDatabase& sample = samples.Of(rows);
         sample.Scan(sample.Library(), meter);
     },
     &Database::scanInstructionLimit},
    {"seek-instructions", "a search", kCountedCalls,
     [](auto& samples, int32_t searches, auto& meter) {
         samples.single.Seek(samples.single.Library(), meter, searches);
     },
     &Database::seekInstructionLimit},
    {"add-instructions", "an add", kCountedCalls,
     [](auto& samples, int32_t additions, auto& meter) {
         samples.single.Add(samples.single.Library(), meter, additions);
     },
     &Database::addInstructionLimit},
};

constexpr const char* kInstructions = "instructions";

// ---- Measuring ----

using Run = std::function<void(const Meter&)>;

// Each is the median of the turns.
struct Comparison {
    double ratio;
    double first, second;  // in microseconds a row
};

double MicrosecondsARow(const Run& run, int32_t rows) {
    double seconds = 0;
    run([&](const Work& work) { seconds = Seconds(work); });
    return seconds * kMicroseconds / rows;
}

// The two take turns, after one turn that warms the caches and does not count.
Comparison Compare(const Run& first, int32_t firstRows, const Run& second, int32_t secondRows) {
    first(Seconds);
    second(Seconds);
    std::vector<double> firsts, seconds, ratios;
    for (int turn = 0; turn < kTurns; ++turn) {
        firsts.push_back(MicrosecondsARow(first, firstRows));
        seconds.push_back(MicrosecondsARow(second, secondRows));
        ratios.push_back(firsts.back() / seconds.back());
    }
    return {Median(ratios), Median(firsts), Median(seconds)};
}

Shares SharesOf(const Run& run) {
    Sampler sampler;
    while (sampler.nSampleCount() < kLeastSamples) run([&](const Work& work) { sampler.Watch(work); });
    return sampler.Evaluate();
}

double PeakBytesARow(SampleDatabase& sample, Side& side) {
    int64_t bytes = 0;
    sample.Scan(side, [&](const Work& work) { bytes = nPeakBytes(work); });
    return static_cast<double>(bytes) / sample.nRowCount();
}

// ---- Reporting ----

void PrintFigure(const Database& database, const char* name, double figure, double limit, int decimals) {
    std::printf("%-7s %-17s %5.*f  %s %.*f  ", database.name, name, decimals, figure,
                figure <= limit ? "within" : "MISSES", decimals, limit);
}

void ReportWorkload(const Database& database, const Workload& workload, SampleDatabase& sample) {
    const Run library = std::bind_front(workload.run, std::ref(sample), std::ref(sample.Library()));
    const Run odbc = std::bind_front(workload.run, std::ref(sample), std::ref(sample.Odbc()));
    const Comparison times = Compare(library, workload.rows, odbc, workload.rows);
    const Shares shares = SharesOf(library);

    PrintFigure(database, workload.name, times.ratio, database.*workload.limit, 2);
    std::printf(
        "%.2f us a row against %.2f: ADO layer %.0f%%, rest of the library %.0f%%, ODBC %.0f%%, caller "
        "%.0f%%\n",
        times.first, times.second, shares.Percent(Layer::Ado), shares.Percent(Layer::Library),
        shares.Percent(Layer::Odbc), shares.Percent(Layer::Caller));
}

void ReportGrowth(const Database& database, const Growth& growth, SampleDatabase& large,
                  SampleDatabase& small) {
    const Comparison times = Compare(std::bind_front(growth.run, std::ref(large)), large.nRowCount(),
                                     std::bind_front(growth.run, std::ref(small)), small.nRowCount());
    PrintFigure(database, growth.name, times.ratio, kGrowthLimit, 2);
    std::printf("%.2f us a row of %d against %.2f of %d\n", times.first, large.nRowCount(), times.second,
                small.nRowCount());
}

void ReportMemory(const Database& database, SampleDatabase& sample) {
    const double library = PeakBytesARow(sample, sample.Library());
    const double odbc = PeakBytesARow(sample, sample.Odbc());
    PrintFigure(database, kMemory, library - odbc, kExtraBytesLimit, 0);
    std::printf(" %.0f bytes a row of %d against %.0f\n", library, sample.nRowCount(), odbc);
}

// The instructions of `count` units are taken from those of twice as many, so that what a run costs once,
// such as opening the table, falls out. A run of each size before warms what a connection learns once.
void ReportCounted(const Database& database, const Counted& counted, CountedSamples& samples,
                   InstructionCounter& counter) {
    const auto count = [&](int32_t units) {
        int64_t instructions = 0;
        counted.run(samples, units, [&](const Work& work) { instructions = counter.nOwnInstructions(work); });
        return instructions;
    };
    const Meter uncounted = [](const Work& work) { work(); };
    counted.run(samples, counted.count, uncounted);
    counted.run(samples, 2 * counted.count, uncounted);
    const int64_t once = count(counted.count);
    const int64_t twice = count(2 * counted.count);

    PrintFigure(database, counted.name, static_cast<double>(twice - once) / counted.count,
                database.*counted.limit, 0);
    std::printf(" instructions of its own code %s: %lld for %d, %lld for %d\n", counted.unit,
                static_cast<long long>(once), counted.count, static_cast<long long>(twice),
                2 * counted.count);
}

// ---- Choosing ----

// The names that the arguments pick of a kind: all of them, when they pick none.
class Choice {
public:
    explicit Choice(std::span<char*> arguments) {
        for (const Database& database : kDatabases) m_databases.insert(database.name);
        for (const Workload& workload : kWorkloads) m_measurements.insert(workload.name);
        for (const Growth& growth : kGrowths) m_measurements.insert(growth.name);
        m_measurements.insert(kMemory);

        Names databases, measurements;
        for (const std::string name : arguments) {
            if (!bHas(name) && name != kInstructions) {
                throw std::invalid_argument("There is no database or measurement " + name);
            }
            (m_databases.contains(name) ? databases : measurements).insert(name);
        }
        if (measurements.contains(kInstructions) && measurements.size() > 1) {
            throw std::invalid_argument("The instructions are counted alone, under callgrind");
        }
        if (!databases.empty()) m_databases = databases;
        if (!measurements.empty()) m_measurements = measurements;
    }

    bool bHas(const std::string& name) const {
        return m_databases.contains(name) || m_measurements.contains(name);
    }

    bool bCountsInstructions() const { return m_measurements.contains(kInstructions); }

private:
    using Names = std::set<std::string>;

    Names m_databases;
    Names m_measurements;
};

void Report(host::Client& client, const Database& database, const Choice& choice) {
    SampleDatabase small(client, database.route, kRows);
    std::optional<SampleDatabase> filled;
    const auto large = [&]() -> auto& {
        return filled ? *filled : filled.emplace(client, database.route, kManyRows);
    };

    for (const Workload& workload : kWorkloads) {
        if (choice.bHas(workload.name)) ReportWorkload(database, workload, small);
    }
    for (const Growth& growth : kGrowths) {
        if (choice.bHas(growth.name)) ReportGrowth(database, growth, large(), small);
    }
    if (choice.bHas(kMemory)) ReportMemory(database, large());
}

void ReportInstructions(host::Client& client, const Database& database, InstructionCounter& counter) {
    CountedSamples samples{{client, database.route, kCountedRows},
                           {client, database.route, 2 * kCountedRows}};
    for (const Counted& counted : kCountedWorkloads) ReportCounted(database, counted, samples, counter);
}

}  // namespace
}  // namespace zdoldb::bench

int main(int argc, char** argv) try {
    using namespace zdoldb;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::Choice choice({argv + 1, argv + argc});
    std::optional<bench::InstructionCounter> counter;
    if (choice.bCountsInstructions()) counter.emplace();
    const host::Runtime runtime;
    host::Client client(runtime);
    for (const bench::Database& database : bench::kDatabases) {
        if (!choice.bHas(database.name)) continue;
        if (counter) {
            bench::ReportInstructions(client, database, *counter);
        } else {
            bench::Report(client, database, choice);
        }
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
