// Sorting many byte strings of one size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/chunk_store.h"

namespace zdoldb {

// The entries of `entrySize` bytes that lie one after the other in `entries`, in the order of their bytes.
// They are written into `store`. `comparisons`, when given, grows by the comparisons made.
std::span<const std::byte> SortedEntries(std::span<const std::byte> entries, size_t entrySize,
                                         CNatChunkStore& store, uint64_t* comparisons = nullptr);

}  // namespace zdoldb
