// A B+tree in memory that counts its entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/fixed_pool.h"
#include "zdoldb/flags.h"

namespace zdoldb {

enum class FindOption : uint32_t {
    // Finds nothing when the key is absent.
    Exact = 1,
    // The key's last entry, or the last of a smaller key, instead of the first of the key or of a greater
    // one.
    Backward = 2,
};
ZDOLDB_FLAGS(FindOptions, FindOption)

enum class SkipOption : uint32_t {
    // Counts keys instead of entries, and lands on a key's first entry.
    Keys = 1,
    // A move that is cut short still succeeds, if it makes a step.
    Partial = 2,
    // The move may end past the last entry.
    PastEnd = 4,
};
ZDOLDB_FLAGS(SkipOptions, SkipOption)

// An entry is a key followed by its data, both of a fixed size. Entries are distinct and ordered by their
// bytes, so a key has one entry for each of its values, and many of them cost no more than many keys.
// Each branch knows how many entries lie below it, so that finding, inserting, removing, ranking and
// skipping are all logarithmic. A change that runs out of memory throws and leaves the entries as they were.
class CBTree {
public:
    using Bytes = std::span<const std::byte>;

    static constexpr int32_t kDefaultOrder = 32;

    // `order` is the most entries of a leaf and the most children of a branch, at least 4.
    CBTree(size_t keySize, size_t dataSize, int32_t order = kDefaultOrder);

    // Fills an empty tree from entries in order, each read where its address points. The cursor ends past
    // them.
    void BTreeBuildSorted(std::span<const std::byte* const> entries);

    // ---- Entries by rank, from 0 ----

    int32_t nBTreeCount() const { return m_count; }

    // The rank of the first entry that does not come before those starting with `start`, and of the
    // first that comes after them. `start` is an entry, a key, or the beginning of one.
    int32_t nLowerBound(Bytes start) const { return nCountBelow(start, 0); }
    int32_t nUpperBound(Bytes start) const { return nCountBelow(start, 1); }

    // Valid until the tree changes. Walking the ranks in order takes constant time for each.
    Bytes EntryAt(int32_t rank) const;

    // False when the entry exists.
    bool bBTreeInsert(Bytes entry);

    // Removes one entry, or a key with all its values. False when there is none.
    bool bBTreeDelete(Bytes entryOrKey);
    void RemoveAt(int32_t rank);

    // ---- The cursor. It stays on its entry, or goes to the next when that is removed. ----

    // The entries before it: the count when it is past the end.
    int32_t nBTreeRank() const { return m_cursor; }
    void BTreeGoTo(int32_t rank);

    // Each leaves the cursor when it answers false.
    bool bBTreeFind(Bytes key, FindOptions options = {});
    bool bBTreeSeekPair(Bytes entry) { return bBTreeFind(entry, FindOption::Exact); }

    // Backwards for a negative count. `moved` is how far it got, or would have got.
    bool bBTreeSkip(int32_t count, int32_t& moved, SkipOptions options = {});

    // Empty, or 0, past the end.
    Bytes BTreeCurrentKey() const;
    Bytes BTreeCurrentData() const;
    int32_t nBTreeCurrentValueCount() const;

    // The nodes that the tree's operations have gone through since it was made, which is their cost.
    uint64_t nNodesVisited() const { return m_nodesVisited; }

private:
    struct Node;
    struct Link;

    int32_t nCountBelow(Bytes start, int limit) const;
    Bytes KeyAt(int32_t rank) const { return EntryAt(rank).first(m_keySize); }
    int32_t nSkipKeys(int32_t count, int32_t lastRank, int32_t& moved) const;

    Node* pNewNode(bool leaf);
    void FreeNode(Node* node);
    size_t nItemSize(const Node& node) const;
    std::byte* pItem(const Node& node, int32_t index) const;
    Link& LinkOf(const Node& branch, int32_t index) const;
    int32_t nChildFor(const Node& branch, int32_t& rank) const;
    void OpenItems(Node& node, int32_t index, int32_t count);
    void CloseItems(Node& node, int32_t index, int32_t count);
    void MoveItems(Node& from, int32_t fromIndex, Node& to, int32_t toIndex, int32_t count);
    void AddLink(Node& branch, int32_t index, Node& child);
    void RefreshLink(Node& branch, int32_t index);

    void InsertBelow(Node& node, int32_t rank, Bytes entry);
    void SplitChild(Node& branch, int32_t index);
    void RemoveBelow(Node& node, int32_t rank);
    void EvenOutChildren(Node& branch, int32_t left);
    void DropIdleRoots();

    size_t m_keySize;
    size_t m_entrySize;
    size_t m_linkOffset;
    int32_t m_order;
    CNatFixedPool m_leaves;
    CNatFixedPool m_branches;
    Node* m_root = nullptr;
    int32_t m_count = 0;
    int32_t m_cursor = 0;

    // The leaf that `EntryAt` reached last, and the rank of its first entry.
    mutable const Node* m_lastLeaf = nullptr;
    mutable int32_t m_lastLeafRank = 0;

    mutable uint64_t m_nodesVisited = 0;
};

}  // namespace zdoldb
