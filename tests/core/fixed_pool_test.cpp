/*
 * Checks a pool of equal-sized elements for its block count, and then, with a long random mix of
 * allocating and freeing, for elements that overlap or are misaligned.
 */
#include "core/fixed_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace zdoldb {
namespace {

TEST(FixedPool, GrowsByBlocksAndKeepsOneWhenEmpty) {
    CNatFixedPool pool(16, 3);
    EXPECT_EQ(pool.nBlockCount(), 0u);
    std::vector<void*> elements(7);
    for (void*& element : elements) element = pool.pAllocElement();
    // Seven elements at three to a block need three blocks.
    EXPECT_EQ(pool.nBlockCount(), 3u);

    pool.FreeElement(elements[1]);
    // A freed element is the next one handed out.
    EXPECT_EQ(pool.pAllocElement(), elements[1]);

    for (void* element : elements) pool.FreeElement(element);
    EXPECT_EQ(pool.nElementCount(), 0u);
    EXPECT_EQ(pool.nBlockCount(), 1u);
}

TEST(FixedPool, ElementsNeverOverlap) {
    // One byte is less than a pointer and 13 is no multiple of its alignment.
    for (const size_t size : {1, 13, 5000}) {
        CNatFixedPool pool(size);
        std::mt19937 random(1);
        std::vector<std::pair<uint8_t*, uint8_t>> live;
        for (int step = 0; step < 4000; ++step) {
            // Three steps in five allocate, so the pool keeps growing while elements are freed in
            // between.
            if (live.empty() || random() % 5 < 3) {
                const auto& [element, mark] =
                    live.emplace_back(static_cast<uint8_t*>(pool.pAllocElement()), step);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(element) % alignof(void*), 0u);
                std::fill_n(element, size, mark);
                continue;
            }
            std::swap(live[random() % live.size()], live.back());
            const auto [element, mark] = live.back();
            // A byte written through another element would lower this count.
            ASSERT_EQ(static_cast<size_t>(std::count(element, element + size, mark)), size);
            pool.FreeElement(element);
            live.pop_back();
        }
        EXPECT_EQ(pool.nElementCount(), live.size());
    }
}

}  // namespace
}  // namespace zdoldb
