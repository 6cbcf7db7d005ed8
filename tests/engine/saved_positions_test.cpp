#include "engine/file/saved_positions.h"

#include <gtest/gtest.h>

namespace zdoldb {
namespace {

// The runtime may hand a number to a file other than the one that gave it, which must not find it.
TEST(SavedPositions, NumbersAreNeverGivenTwiceAcrossSets) {
    CNatSavedPositions first;
    CNatSavedPositions second;
    const uint32_t a = first.nKeep(MakeRef<CNatSavedPosition>());
    const uint32_t b = second.nKeep(MakeRef<CNatSavedPosition>());
    first.Free(a);
    const uint32_t c = first.nKeep(MakeRef<CNatSavedPosition>());

    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_EQ(first.pFind(a), nullptr);
    EXPECT_EQ(first.pFind(b), nullptr);
    EXPECT_EQ(second.pFind(c), nullptr);
    EXPECT_NE(first.pFind(c), nullptr);
    EXPECT_NE(second.pFind(b), nullptr);
}

}  // namespace
}  // namespace zdoldb
