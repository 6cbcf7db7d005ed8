// Sorting many byte strings of one size.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zdoldb {

// The entries of `entrySize` bytes that lie one after the other in `entries`, in the order of their bytes.
std::vector<std::byte> SortedEntries(std::span<const std::byte> entries, size_t entrySize);

}  // namespace zdoldb
