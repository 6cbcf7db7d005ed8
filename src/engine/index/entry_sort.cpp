#include "engine/index/entry_sort.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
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

// Once sorted, items point at their entries in no order, and a large sort would wait for memory at every
// one. So each pass over items asks for the entry of the item this far ahead before it reads its own.
constexpr size_t kItemsAhead = 8;

// The bytes `from` to `to` of that entry.
void FetchAhead(std::span<const Item> items, size_t index, size_t from, size_t to) {
    if (index + kItemsAhead >= items.size()) return;
    const std::byte* const entry = items[index + kItemsAhead].entry;
    __builtin_prefetch(entry + from);
    __builtin_prefetch(entry + to - 1);
}

uint64_t nWordOf(const std::byte* bytes, size_t size) {
    uint64_t word = 0;
    for (size_t index = 0; index < size; ++index) {
        word = word << CHAR_BIT | std::to_integer<uint64_t>(bytes[index]);
    }
    return word;
}

// How many bytes the two begin with alike, found eight at a time.
size_t nCommonPrefix(const std::byte* a, const std::byte* b, size_t size) {
    size_t index = 0;
    for (; index + sizeof(uint64_t) <= size; index += sizeof(uint64_t)) {
        uint64_t left, right;
        std::memcpy(&left, a + index, sizeof left);
        std::memcpy(&right, b + index, sizeof right);
        if (left == right) continue;
        const uint64_t differing = left ^ right;
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                   : std::countl_zero(differing);
        return index + static_cast<size_t>(bit) / CHAR_BIT;
    }
    while (index < size && a[index] == b[index]) ++index;
    return index;
}

// The bytes from `tie.sorted` on that all its entries share. Equal keys share all but their record
// numbers, which this finds in one pass instead of one for each word.
size_t nSharedBytes(const Tie& tie, size_t entrySize, uint64_t& comparisons) {
    const std::byte* const first = tie.items.front().entry + tie.sorted;
    size_t shared = entrySize - tie.sorted;
    for (size_t index = 1; index < tie.items.size() && shared != 0; ++index) {
        FetchAhead(tie.items, index, tie.sorted, tie.sorted + shared);
        ++comparisons;
        shared = nCommonPrefix(first, tie.items[index].entry + tie.sorted, shared);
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
    for (size_t index = 0; index < tie.items.size(); ++index) {
        FetchAhead(tie.items, index, tie.sorted, tie.sorted + wordSize);
        Item& item = tie.items[index];
        item.word = nWordOf(item.entry + tie.sorted, wordSize);
    }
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

std::vector<const std::byte*> SortEntries(std::span<const std::byte> entries, size_t entrySize,
                                          uint64_t* comparisons) {
    uint64_t made = 0;
    std::vector<Item> items(entries.size() / entrySize);
    for (size_t index = 0; index < items.size(); ++index) items[index].entry = &entries[index * entrySize];

    for (std::vector<Tie> ties{{items, 0}}; !ties.empty();) {
        const Tie tie = ties.back();
        ties.pop_back();
        SortByNextWord(tie, entrySize, ties, made);
    }
    if (comparisons) *comparisons += made;

    std::vector<const std::byte*> order(items.size());
    std::ranges::transform(items, order.begin(), &Item::entry);
    return order;
}

}  // namespace zdoldb
