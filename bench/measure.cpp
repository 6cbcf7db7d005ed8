/*
 * Measures one run of a piece of work, by a steady clock or by the kernel's record of peak
 * resident memory, and picks the median of repeated figures.
 */
#include "bench/measure.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace zdoldb::bench {
namespace {

void ResetHighWaterMark() {
    constexpr char kResetPeak = '5';
    if (!(std::ofstream("/proc/self/clear_refs") << kResetPeak << std::flush)) {
        throw std::runtime_error("The peak of the resident memory cannot be reset");
    }
}

int64_t nHighWaterMark() {
    // The kernel states VmHWM in kB: 2,048 there is returned as 2,097,152 bytes.
    constexpr int64_t kKilobyte = 1024;
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (int64_t size = 0; word == "VmHWM:" && status >> size) return size * kKilobyte;
    }
    throw std::runtime_error("The peak of the resident memory cannot be read");
}

}  // namespace

double Seconds(const Work& work) {
    malloc_trim(0);
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int64_t nPeakBytes(const Work& work) {
    malloc_trim(0);
    ResetHighWaterMark();
    // Just after the reset the peak is the current resident size, so the difference is the rise
    // alone.
    const int64_t before = nHighWaterMark();
    work();
    return nHighWaterMark() - before;
}

// Works on a copy, which nth_element reorders. It needs at least one sample, and of 4, 1, 3, 2 it
// gives the upper middle one, 3.
double Median(std::vector<double> samples) {
    const auto middle = samples.begin() + samples.size() / 2;
    std::ranges::nth_element(samples, middle);
    return *middle;
}

}  // namespace zdoldb::bench
