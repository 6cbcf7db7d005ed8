/*
 * Interrupts the watched work with a timer signal and stores the return addresses of each moment
 * in memory set aside beforehand. Only Evaluate gives the addresses a meaning: first by the module
 * that holds them, then, within the library, by the source file that addr2line names. Each stack
 * then counts once, for the deepest layer found on it. The signal handler and the object share
 * their state through one global pointer.
 */
#include "bench/sampler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/time.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

#include "host/runtime.h"
#include "tests/support/mariadb_server.h"

namespace zdoldb::bench {
namespace {

// At 251 microseconds apart, 20'000 samples cover about 5 seconds of work. Later moments are
// dropped.
constexpr size_t kMostSamples = 20'000;
constexpr suseconds_t kMicrosecondsApart = 251;

constexpr std::string_view kAdoFolder = "src/ado_on_odbc/";
constexpr std::string_view kDriverManager = "libodbc.so";

using Layers = std::map<void*, Layer>;

// A signal handler receives nothing but the signal's number, so it finds its object here.
Sampler* gpSampler = nullptr;

// Raises SIGALRM again and again for as long as it lives.
class Alarm {
public:
    Alarm() { Set(kMicrosecondsApart); }
    ~Alarm() { Set(0); }

private:
    static void Set(suseconds_t period) {
        // The first value repeats the alarm and the second starts it. A period of 0 in both stops
        // the timer.
        const itimerval timer = {.it_interval = {0, period}, .it_value = {0, period}};
        setitimer(ITIMER_REAL, &timer, nullptr);
    }
};

bool bContains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }

// Looks the addresses up in the library's line tables, which also know what was inlined at each.
void MarkAdoAddresses(const Dl_info& library, const std::vector<void*>& addresses, Layers& layers) {
    const std::string questions = test::NewScratchPath("addresses");
    const std::string answers = test::NewScratchPath("lines");
    std::ofstream file(questions);
    for (void* address : addresses) {
        // A return address lies just past its call.
        file << std::hex << static_cast<char*>(address) - static_cast<char*>(library.dli_fbase) - 1 << '\n';
    }
    // Writes out what is still buffered, since another process reads the file next.
    file.close();

    // The path reaches the shell as a quoted variable, so spaces or signs in it are not taken as
    // shell syntax.
    setenv("LIBRARY", library.dli_fname, true);
    const std::string command =
        "addr2line --addresses --inlines --exe=\"$LIBRARY\" <" + questions + " >" + answers;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("addr2line fails");

    std::ifstream lines(answers);
    size_t answered = 0;
    for (std::string line; std::getline(lines, line);) {
        // An answer is its address on one line, then one line for each inlined level, so only the
        // address lines can be counted. After the third of them, the lines belong to addresses[2].
        // One level in the ADO folder is enough to mark the address.
        if (line.starts_with("0x")) ++answered;
        if (bContains(line, kAdoFolder)) layers[addresses.at(answered - 1)] = Layer::Ado;
    }
}

void FindLayers(Layers& layers) {
    Dl_info library{};
    std::vector<void*> inLibrary;
    for (auto& [address, layer] : layers) {
        Dl_info module{};
        // The nulls that fill up a stack belong to no module, and so stay with the lowest layer,
        // Caller.
        if (!dladdr(address, &module)) continue;
        // The driver below the manager is not marked itself. Its stacks count as Odbc because the
        // manager's frame is on them too.
        if (bContains(module.dli_fname, kDriverManager)) layer = Layer::Odbc;
        if (bContains(module.dli_fname, host::kLibraryName)) {
            layer = Layer::Library;
            library = module;
            inLibrary.push_back(address);
        }
    }
    if (!inLibrary.empty()) MarkAdoAddresses(library, inLibrary, layers);
}

}  // namespace

double Shares::Percent(Layer layer) const {
    return 100.0 * m_moments[static_cast<size_t>(layer)] / std::reduce(m_moments.begin(), m_moments.end());
}

Sampler::Sampler() : m_stacks(kMostSamples) {
    // The first use loads the unwinder, which a signal handler must not do.
    void* address = nullptr;
    backtrace(&address, 1);

    // This comes before the handler is installed, as the handler uses the pointer without a check.
    gpSampler = this;
    std::signal(SIGALRM, TakeSample);
}

void Sampler::TakeSample(int) {
    if (gpSampler->m_count == kMostSamples) return;
    Stack& stack = gpSampler->m_stacks[gpSampler->m_count++];
    // Fills in the innermost 64 addresses at most. A shorter stack keeps the nulls that it was
    // created with.
    backtrace(stack.data(), stack.size());
}

void Sampler::Watch(const Work& work) {
    Seconds([&] {
        // Its destructor stops the timer even when the work throws. The sample count goes on from
        // one call to the next.
        const Alarm alarm;
        work();
    });
}

Shares Sampler::Evaluate() const {
    const auto stacks = std::span(m_stacks).first(m_count);
    Layers layers;
    for (const Stack& stack : stacks) {
        // An address that is on many stacks gets one entry, so it is looked up only once.
        for (void* address : stack) layers.emplace(address, Layer::Caller);
    }
    FindLayers(layers);

    Shares shares;
    for (const Stack& stack : stacks) {
        // Picks the address whose layer is the greatest: a stack with Caller, Library and Odbc on
        // it counts for Odbc alone.
        shares.Count(layers[std::ranges::max(stack, {}, [&](void* address) { return layers[address]; })]);
    }
    return shares;
}

}  // namespace zdoldb::bench
