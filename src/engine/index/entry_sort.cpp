#include "engine/index/entry_sort.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace zdoldb {
namespace {

// Comparing whole entries would miss the processor's cache at every step. So entries are sorted by eight
// of their bytes, kept here as a number, and those that tie are sorted again by the next eight.
struct Item {
    uint64_t word;
    const std::byte* entry;
};

// Items that agree in their first `sorted` bytes.
struct Tie {
    std::span<Item> items;
    size_t sorted;
};

uint64_t nWordOf(const std::byte* bytes, size_t size) {
    uint64_t word = 0;
    for (size_t index = 0; index < size; ++index) {
        word = word << CHAR_BIT | std::to_integer<uint64_t>(bytes[index]);
    }
    return word;
}

// The bytes from `tie.sorted` on that all its entries share. Equal keys share all but their record
// numbers, which this finds in one pass instead of one for each word.
size_t nSharedBytes(const Tie& tie, size_t entrySize, uint64_t& comparisons) {
    const std::byte* const first = tie.items.front().entry + tie.sorted;
    size_t shared = entrySize - tie.sorted;
    for (const Item& item : tie.items.subspan(1)) {
        ++comparisons;
        shared =
            static_cast<size_t>(std::mismatch(first, first + shared, item.entry + tie.sorted).first - first);
        if (shared == 0) break;
    }
    return shared;
}

void SortByNextWord(Tie tie, size_t entrySize, std::vector<Tie>& ties, uint64_t& comparisons) {
    if (tie.items.size() < 2) return;
    tie.sorted += nSharedBytes(tie, entrySize, comparisons);
    if (tie.sorted == entrySize) return;
    const auto isBefore = [&](const Item& a, const Item& b) {
        ++comparisons;
        return a.word < b.word;
    };
    const size_t wordSize = std::min(sizeof(uint64_t), entrySize - tie.sorted);
    for (Item& item : tie.items) item.word = nWordOf(item.entry + tie.sorted, wordSize);
    if (!std::ranges::is_sorted(tie.items, isBefore)) std::ranges::sort(tie.items, isBefore);
    if (tie.sorted + wordSize == entrySize) return;

    for (auto first = tie.items.begin(); first != tie.items.end();) {
        const auto end = std::find_if(first, tie.items.end(), [&](const Item& item) {
            ++comparisons;
            return item.word != first->word;
        });
        if (end - first > 1) ties.push_back({{first, end}, tie.sorted + wordSize});
        first = end;
    }
}

}  // namespace

std::span<const std::byte> SortedEntries(std::span<const std::byte> entries, size_t entrySize,
                                         CNatChunkStore& store, uint64_t* comparisons) {
    uint64_t made = 0;
    std::vector<Item> items(entries.size() / entrySize);
    for (size_t index = 0; index < items.size(); ++index) items[index].entry = &entries[index * entrySize];

    for (std::vector<Tie> ties{{items, 0}}; !ties.empty();) {
        const Tie tie = ties.back();
        ties.pop_back();
        SortByNextWord(tie, entrySize, ties, made);
    }
    if (comparisons) *comparisons += made;

    const std::span<std::byte> sorted = store.Allocate(entries.size());
    std::byte* end = sorted.data();
    for (const Item& item : items) end = std::copy_n(item.entry, entrySize, end);
    return sorted;
}

}  // namespace zdoldb
