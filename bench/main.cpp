// Measures the built library against plain ODBC, and against itself on a table ten times as large.
// Arguments choose among the databases and among the measurements; without any, all of them run.
#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

#include "bench/sample_database.h"
#include "bench/sampler.h"

namespace zdoldb::bench {
namespace {

constexpr int32_t kRows = 100'000;
constexpr int32_t kManyRows = 1'000'000;
constexpr int kTurns = 5;
constexpr size_t kLeastSamples = 4'000;
constexpr double kMicroseconds = 1e6;

// The library's time as a multiple of plain ODBC's, which it should not exceed.
struct Database {
    const char* name;
    test::Route route;
    double scanLimit, seekLimit, addLimit;
};

constexpr Database kDatabases[] = {
    {"sqlite", test::Route::Sqlite, 1.3, 1.3, 1.3},
    {"mariadb", test::Route::MySqlProvider, 1.5, 1.2, 1.15},
};

constexpr double kGrowthLimit = 1.3;
constexpr double kExtraBytesLimit = 150;

// The percentage of a row that the library spends itself, beside its ADO layer. Only this share is the same
// on Windows, where the ADO is Windows' own.
constexpr double kOwnShareLimit = 10;
constexpr double kNoShareLimit = 100;

struct Workload {
    const char* name;
    void (SampleDatabase::*run)(Side&, const Meter&);
    int32_t rows;
    double Database::*limit;
    double ownShareLimit;
};

constexpr Workload kWorkloads[] = {
    {"scan", &SampleDatabase::Scan, kRows, &Database::scanLimit, kOwnShareLimit},
    {"seek", &SampleDatabase::Seek, kSearches, &Database::seekLimit, kNoShareLimit},
    {"add", &SampleDatabase::Add, kAdditions, &Database::addLimit, kNoShareLimit},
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
    const Run library = std::bind_front(workload.run, &sample, std::ref(sample.Library()));
    const Run odbc = std::bind_front(workload.run, &sample, std::ref(sample.Odbc()));
    const Comparison times = Compare(library, workload.rows, odbc, workload.rows);
    const Shares shares = SharesOf(library);

    PrintFigure(database, workload.name, times.ratio, database.*workload.limit, 2);
    std::printf(
        "%.2f us a row against %.2f: ADO layer %.0f%%, rest of the library %.0f%%, ODBC %.0f%%, caller "
        "%.0f%%\n",
        times.first, times.second, shares.Percent(Layer::Ado), shares.Percent(Layer::Library),
        shares.Percent(Layer::Odbc), shares.Percent(Layer::Caller));
    if (workload.ownShareLimit < kNoShareLimit) {
        PrintFigure(database, (workload.name + std::string("-own-share")).c_str(),
                    shares.Percent(Layer::Library), workload.ownShareLimit, 0);
        std::printf(" %% of a row in the library itself\n");
    }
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
            if (!bHas(name)) throw std::invalid_argument("There is no database or measurement " + name);
            (m_databases.contains(name) ? databases : measurements).insert(name);
        }
        if (!databases.empty()) m_databases = databases;
        if (!measurements.empty()) m_measurements = measurements;
    }

    bool bHas(const std::string& name) const {
        return m_databases.contains(name) || m_measurements.contains(name);
    }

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

}  // namespace
}  // namespace zdoldb::bench

int main(int argc, char** argv) try {
    using namespace zdoldb;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::Choice choice({argv + 1, argv + argc});
    const host::Runtime runtime;
    host::Client client(runtime);
    for (const bench::Database& database : bench::kDatabases) {
        if (choice.bHas(database.name)) bench::Report(client, database, choice);
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return EXIT_FAILURE;
}
