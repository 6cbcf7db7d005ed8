// Finds where the time of a piece of work goes, by looking at its call stack at regular moments of the
// wall clock. It needs the library's line tables, and `addr2line` to read them.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "bench/measure.h"

namespace zdoldb::bench {

// In the order in which they call each other. A moment belongs to the last of them that is on the stack.
enum class Layer {
    Caller,   // the benchmark and its client
    Library,  // with the runtime's services that it calls
    Ado,      // src/ado_on_odbc/
    Odbc,     // the driver manager, the driver, and the database or the wait for it
};

class Shares {
public:
    void Count(Layer layer) { ++m_moments[static_cast<size_t>(layer)]; }
    double Percent(Layer layer) const;

private:
    std::array<size_t, static_cast<size_t>(Layer::Odbc) + 1> m_moments{};
};

// One may exist at a time.
class Sampler {
public:
    Sampler();

    // Runs the work, a little more slowly than it would run alone.
    void Watch(const Work& work);

    size_t nSampleCount() const { return m_count; }

    // Of all the work that was watched.
    Shares Evaluate() const;

private:
    // The return addresses, the innermost first, and then nulls.
    using Stack = std::array<void*, 64>;

    static void TakeSample(int signal);

    std::vector<Stack> m_stacks;
    size_t m_count = 0;
};

}  // namespace zdoldb::bench
