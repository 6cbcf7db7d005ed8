// The time and the memory that a piece of work takes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace zdoldb::bench {

using Work = std::function<void()>;

// Both first give the heap's free pages back to the system, so that no work lives off the one before.

// By the wall clock.
double Seconds(const Work& work);

// How far the resident memory of the process rises at its highest.
int64_t nPeakBytes(const Work& work);

double Median(std::vector<double> samples);

}  // namespace zdoldb::bench
