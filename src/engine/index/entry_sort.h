// Sorting many byte strings of one size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zdoldb {

// The entries of `entrySize` bytes that lie one after the other in `entries`, in the order of their bytes:
// the address of each. `comparisons`, when given, grows by the comparisons made.
std::vector<const std::byte*> SortEntries(std::span<const std::byte> entries, size_t entrySize,
                                          uint64_t* comparisons = nullptr);

}  // namespace zdoldb
