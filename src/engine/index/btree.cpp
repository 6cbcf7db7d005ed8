/*
 * Works by rank: a search of the entries' bytes turns an entry or key into a rank, and a descent
 * that subtracts the children's counts turns the rank into a place in a leaf. Branches keep a copy
 * of each child's first entry and its count, so a change is followed by refreshing the links from
 * the leaf up to the root. The cursor is a plain rank, which insertion and removal shift along
 * with its entry. `EntryAt` remembers the last leaf it reached, and a change forgets it first.
 */
#include "engine/index/btree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ranges>
#include <utility>
#include <vector>

namespace zdoldb {

// The items follow the node. An item of a leaf is an entry; one of a branch is the first entry of a child
// and then the link to it. Both start with an entry, so the same code searches, splits and joins them.
struct alignas(void*) CBTree::Node {
    int32_t size;
    bool leaf;
};

struct CBTree::Link {
    Node* child;
    int32_t count;  // of the entries below it
};

// The link offset rounds the entry's size up to the alignment of a link: 13 bytes become 16 when
// that is 8. Later members are computed from earlier ones, so their order of declaration matters.
CBTree::CBTree(size_t keySize, size_t dataSize, int32_t order)
    : m_keySize(keySize),
      m_entrySize(keySize + dataSize),
      m_linkOffset((m_entrySize + alignof(Link) - 1) / alignof(Link) * alignof(Link)),
      m_order(order),
      m_leaves(sizeof(Node) + order * m_entrySize),
      m_branches(sizeof(Node) + order * (m_linkOffset + sizeof(Link))) {}

// ---- Nodes ----

CBTree::Node* CBTree::pNewNode(bool leaf) {
    ++m_nodesVisited;
    return new ((leaf ? m_leaves : m_branches).pAllocElement()) Node{0, leaf};
}

void CBTree::FreeNode(Node* node) { (node->leaf ? m_leaves : m_branches).FreeElement(node); }

size_t CBTree::nItemSize(const Node& node) const {
    return node.leaf ? m_entrySize : m_linkOffset + sizeof(Link);
}

std::byte* CBTree::pItem(const Node& node, int32_t index) const {
    return reinterpret_cast<std::byte*>(const_cast<Node*>(&node) + 1) + index * nItemSize(node);
}

CBTree::Link& CBTree::LinkOf(const Node& branch, int32_t index) const {
    return *reinterpret_cast<Link*>(pItem(branch, index) + m_linkOffset);
}

// Makes `rank` count from the start of the child. The rank after the last entry is the last child's.
int32_t CBTree::nChildFor(const Node& branch, int32_t& rank) const {
    // With counts 3, 4 and 5, rank 5 gives child 1 and leaves 2. Rank 12 gives child 2 and leaves
    // 5, just past its last entry, as the loop stops at the last child whatever its count.
    int32_t index = 0;
    for (; index + 1 < branch.size && rank >= LinkOf(branch, index).count; ++index) {
        rank -= LinkOf(branch, index).count;
    }
    return index;
}

void CBTree::OpenItems(Node& node, int32_t index, int32_t count) {
    std::memmove(pItem(node, index + count), pItem(node, index), (node.size - index) * nItemSize(node));
    node.size += count;
}

void CBTree::CloseItems(Node& node, int32_t index, int32_t count) {
    node.size -= count;
    std::memmove(pItem(node, index), pItem(node, index + count), (node.size - index) * nItemSize(node));
}

// Both nodes must be of the same kind, as the item size of `from` serves for both. The parent's
// links to them are stale until refreshed.
void CBTree::MoveItems(Node& from, int32_t fromIndex, Node& to, int32_t toIndex, int32_t count) {
    OpenItems(to, toIndex, count);
    std::memcpy(pItem(to, toIndex), pItem(from, fromIndex), count * nItemSize(from));
    CloseItems(from, fromIndex, count);
}

void CBTree::AddLink(Node& branch, int32_t index, Node& child) {
    OpenItems(branch, index, 1);
    LinkOf(branch, index).child = &child;
    RefreshLink(branch, index);
}

// Rebuilds the copied entry and the count from the child itself. The child needs at least one
// item, and the links of a child that is a branch must be right already, so refreshing goes from
// the bottom up.
void CBTree::RefreshLink(Node& branch, int32_t index) {
    Link& link = LinkOf(branch, index);
    const Node& child = *link.child;
    ++m_nodesVisited;
    std::memcpy(pItem(branch, index), pItem(child, 0), m_entrySize);
    link.count = 0;
    for (int32_t item = 0; item < child.size; ++item) {
        link.count += child.leaf ? 1 : LinkOf(child, item).count;
    }
}

// ---- Building and searching ----

void CBTree::BTreeBuildSorted(std::span<const std::byte* const> entries) {
    // Spreads `count` items evenly over as few nodes as hold them.
    const auto buildLevel = [this](size_t count, bool leaf, auto append) {
        // Rounds up, so 33 items of order 32 take two nodes. The loop's bound then gives them 16
        // and 17 items, not 32 and 1, which would leave a node far below half full.
        std::vector<Node*> level((count + m_order - 1) / m_order);
        for (size_t index = 0, item = 0; index < level.size(); ++index) {
            level[index] = pNewNode(leaf);
            for (; item < count * (index + 1) / level.size(); ++item) append(*level[index], item);
        }
        return level;
    };

    // Sorted entries lie anywhere, so that of the item this far ahead is fetched while one is copied.
    constexpr size_t kItemsAhead = 8;
    const size_t count = entries.size();
    std::vector<Node*> level = buildLevel(count, true, [&](Node& leaf, size_t item) {
        if (item + kItemsAhead < count) {
            __builtin_prefetch(entries[item + kItemsAhead]);
            __builtin_prefetch(entries[item + kItemsAhead] + m_entrySize - 1);
        }
        std::memcpy(pItem(leaf, leaf.size++), entries[item], m_entrySize);
    });
    while (level.size() > 1) {
        level = buildLevel(level.size(), false,
                           [&](Node& branch, size_t item) { AddLink(branch, branch.size, *level[item]); });
    }
    m_root = level.empty() ? nullptr : level.front();
    m_cursor = m_count = static_cast<int32_t>(count);
}

// The entries whose beginning compares with `start` as less than `limit`.
int32_t CBTree::nCountBelow(Bytes start, int limit) const {
    // Limit 0 counts the entries before `start`, and limit 1 also those that begin with it. An
    // empty `start` equals each entry, so the two limits give 0 and the full count.
    int32_t rank = 0;
    for (const Node* node = m_root; node;) {
        ++m_nodesVisited;
        const auto items = std::views::iota(0, node->size);
        const auto isBelow = [&](int32_t index) {
            return (start.empty() ? 0 : std::memcmp(pItem(*node, index), start.data(), start.size())) < limit;
        };
        const auto below = static_cast<int32_t>(std::ranges::partition_point(items, isBelow) - items.begin());
        // Children before the last one that starts below the limit lie wholly below it, so their
        // counts are added without a visit. With first entries 10, 20 and 30 and a lower bound
        // sought for 25, the first child's count is added and the second child is searched.
        if (node->leaf || below == 0) return rank + below;
        for (int32_t index = 0; index < below - 1; ++index) rank += LinkOf(*node, index).count;
        node = LinkOf(*node, below - 1).child;
    }
    return rank;
}

CBTree::Bytes CBTree::EntryAt(int32_t rank) const {
    if (!m_lastLeaf || rank < m_lastLeafRank || rank >= m_lastLeafRank + m_lastLeaf->size) {
        int32_t rest = rank;
        const Node* node = m_root;
        for (; !node->leaf; ++m_nodesVisited) node = LinkOf(*node, nChildFor(*node, rest)).child;
        ++m_nodesVisited;
        m_lastLeaf = node;
        // The descent has reduced `rest` to the place within the leaf. Rank 5 over leaves of 3 and
        // 4 entries leaves 2, so this leaf starts at rank 3.
        m_lastLeafRank = rank - rest;
    }
    return {pItem(*m_lastLeaf, rank - m_lastLeafRank), m_entrySize};
}

// ---- Inserting. A full node splits on the way down, so the tree is whole whenever an allocation fails. ----

bool CBTree::bBTreeInsert(Bytes entry) {
    const int32_t rank = nLowerBound(entry);
    if (rank < m_count && std::ranges::equal(EntryAt(rank), entry)) return false;

    // The duplicate check above may have set this, so it is cleared after that check and before
    // the leaves change.
    m_lastLeaf = nullptr;
    if (!m_root) m_root = pNewNode(true);
    if (m_root->size == m_order) {
        Node* root = pNewNode(false);
        AddLink(*root, 0, *m_root);
        m_root = root;
    }
    InsertBelow(*m_root, rank, entry);
    ++m_count;
    // An entry put at the cursor's own rank pushes the current one up, hence `<=`. A cursor past
    // the end stays there: appending to 3 entries moves it from 3 to 4.
    if (rank <= m_cursor) ++m_cursor;
    return true;
}

// `node` must have room. A full root is given a new parent, and a full child is split before the
// descent into it, so the link that a split adds fits here.
void CBTree::InsertBelow(Node& node, int32_t rank, Bytes entry) {
    ++m_nodesVisited;
    if (node.leaf) {
        OpenItems(node, rank, 1);
        std::memcpy(pItem(node, rank), entry.data(), m_entrySize);
        return;
    }
    int32_t index = nChildFor(node, rank);
    if (LinkOf(node, index).child->size == m_order) {
        SplitChild(node, index);
        // A rank equal to the left half's count stays there and appends. When a leaf of 4 splits
        // into 2 and 2, rank 2 goes to the end of the left one, and rank 3 becomes 1 in the right
        // one.
        if (rank > LinkOf(node, index).count) rank -= LinkOf(node, index++).count;
    }
    InsertBelow(*LinkOf(node, index).child, rank, entry);
    RefreshLink(node, index);
}

void CBTree::SplitChild(Node& branch, int32_t index) {
    Node& left = *LinkOf(branch, index).child;
    // Allocated before any item moves, so a failure leaves `left` whole.
    Node& right = *pNewNode(left.leaf);
    const int32_t moved = left.size / 2;
    MoveItems(left, left.size - moved, right, 0, moved);
    RefreshLink(branch, index);
    AddLink(branch, index + 1, right);
}

// ---- Removing ----

bool CBTree::bBTreeDelete(Bytes entryOrKey) {
    // Both ranks are found before anything is removed, so the argument may point into the tree.
    // Going down from the end keeps the remaining ranks valid.
    const int32_t first = nLowerBound(entryOrKey);
    const int32_t end = nUpperBound(entryOrKey);
    for (int32_t rank = end; rank > first;) RemoveAt(--rank);
    return end > first;
}

void CBTree::RemoveAt(int32_t rank) {
    m_lastLeaf = nullptr;
    RemoveBelow(*m_root, rank);
    --m_count;
    if (rank < m_cursor) --m_cursor;
    DropIdleRoots();
}

void CBTree::RemoveBelow(Node& node, int32_t rank) {
    ++m_nodesVisited;
    if (node.leaf) return CloseItems(node, rank, 1);
    const int32_t index = nChildFor(node, rank);
    Node& child = *LinkOf(node, index).child;
    RemoveBelow(child, rank);
    // A child below half the order is evened out with its left neighbour, or with the right one if
    // it is the first. That may take a link out of `node`, whose own size is then checked one
    // level up.
    if (child.size < m_order / 2 && node.size > 1) {
        EvenOutChildren(node, std::max(index - 1, 0));
    } else {
        RefreshLink(node, index);
    }
}

// Joins child `left` and the next one when they fit a node, and else shares their items between them.
void CBTree::EvenOutChildren(Node& branch, int32_t left) {
    Node& first = *LinkOf(branch, left).child;
    Node& second = *LinkOf(branch, left + 1).child;
    m_nodesVisited += 2;
    const int32_t total = first.size + second.size;
    // With order 32, children of 15 and 16 join into one of 31, while 15 and 20 become 17 and 18.
    const int32_t share = total <= m_order ? total : total / 2;
    if (share > first.size) {
        MoveItems(second, 0, first, first.size, share - first.size);
    } else {
        MoveItems(first, share, second, 0, first.size - share);
    }
    RefreshLink(branch, left);
    // An emptied child has no first entry to copy, so its link is removed and not refreshed.
    if (second.size > 0) return RefreshLink(branch, left + 1);
    CloseItems(branch, left + 1, 1);
    FreeNode(&second);
}

void CBTree::DropIdleRoots() {
    // A branch with a single child gives way to it, and an empty leaf to null, which searching and
    // inserting take as an empty tree.
    while (m_root && m_root->size == (m_root->leaf ? 0 : 1)) {
        FreeNode(std::exchange(m_root, m_root->leaf ? nullptr : LinkOf(*m_root, 0).child));
    }
}

// ---- The cursor ----

void CBTree::BTreeGoTo(int32_t rank) { m_cursor = std::clamp(rank, 0, m_count); }

bool CBTree::bBTreeFind(Bytes key, FindOptions options) {
    const int32_t first = nLowerBound(key);
    const int32_t end = nUpperBound(key);
    // Among 10, 20, 20, 30, key 20 lands on rank 1, or backwards on 2. For the absent 25 both
    // bounds are 3, which is 30 forwards and the last 20 backwards.
    const int32_t rank = options.has(FindOption::Backward) ? end - 1 : first;
    if (rank < 0 || rank == m_count || (first == end && options.has(FindOption::Exact))) return false;
    m_cursor = rank;
    return true;
}

bool CBTree::bBTreeSkip(int32_t count, int32_t& moved, SkipOptions options) {
    const int32_t lastRank = options.has(SkipOption::PastEnd) ? m_count : m_count - 1;
    int32_t rank;
    if (options.has(SkipOption::Keys)) {
        rank = nSkipKeys(count, lastRank, moved);
    } else {
        // The sum is taken in 64 bits, as a large count could overflow. Allowing the cursor as the
        // upper bound keeps the range valid in an empty tree, where `lastRank` may be -1.
        rank = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{m_cursor} + count, 0, std::max(lastRank, m_cursor)));
        moved = rank - m_cursor;
    }
    if (rank > lastRank || (moved != count && (moved == 0 || !options.has(SkipOption::Partial)))) {
        return false;
    }
    m_cursor = rank;
    return true;
}

// Answers the rank reached. Each key takes one search.
int32_t CBTree::nSkipKeys(int32_t count, int32_t lastRank, int32_t& moved) const {
    int32_t rank = m_cursor;
    for (moved = 0; moved < count && rank < m_count; ++moved) {
        const int32_t next = nUpperBound(KeyAt(rank));
        if (next > lastRank) break;
        rank = next;
    }
    for (; moved > count; --moved) {
        // The entry before the current key's first one is the last of the previous key. Past the
        // end there is no current key, and the rank itself serves as that start.
        const int32_t first = rank < m_count ? nLowerBound(KeyAt(rank)) : rank;
        if (first == 0) break;
        rank = nLowerBound(KeyAt(first - 1));
    }
    return rank;
}

CBTree::Bytes CBTree::BTreeCurrentKey() const { return m_cursor < m_count ? KeyAt(m_cursor) : Bytes(); }

CBTree::Bytes CBTree::BTreeCurrentData() const {
    return m_cursor < m_count ? EntryAt(m_cursor).subspan(m_keySize) : Bytes();
}

int32_t CBTree::nBTreeCurrentValueCount() const {
    const Bytes key = BTreeCurrentKey();
    // An empty start would match each entry, so the end is told apart first.
    return key.empty() ? 0 : nUpperBound(key) - nLowerBound(key);
}

}  // namespace zdoldb
