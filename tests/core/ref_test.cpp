/*
 * Checks that an object with holders on two sides, `Ref` inside the library and `HostRef` outside,
 * is destroyed when the last of them lets go, in whichever order.
 */
#include "core/ref.h"

#include <gtest/gtest.h>

#include "core/host_object.h"

namespace zdoldb {
namespace {

struct IProbe : IHostInterface {
    static constexpr int32_t kVersion = 1;
    static constexpr int32_t kId = 1;
};

class Probe : public HostObject<IProbe> {
public:
    explicit Probe(bool& alive) : m_alive(alive) { m_alive = true; }
    ~Probe() override { m_alive = false; }

private:
    // Belongs to the test, so it can still be read after the probe is destroyed.
    bool& m_alive;
};

TEST(Ref, AnObjectLivesWhileEitherSideHoldsIt) {
    for (const bool libraryFirst : {true, false}) {
        bool alive = false;
        Ref<Probe> inside = MakeRef<Probe>(alive);
        HostRef<IProbe> outside = inside.get();

        // One side lets go here; the resets below then release the other and find this one already
        // empty.
        if (libraryFirst) inside = nullptr;
        if (!libraryFirst) outside = nullptr;
        EXPECT_TRUE(alive);

        inside = nullptr;
        outside = nullptr;
        EXPECT_FALSE(alive);
    }
}

TEST(Ref, AReleaseThatBalancesNothingIsIgnored) {
    bool alive = false;
    const Ref<Probe> inside = MakeRef<Probe>(alive);
    // With no holder outside, the count stays at 0 and does not wrap.
    EXPECT_EQ(inside->Release(), 0u);
    EXPECT_EQ(inside->nOutsideCount(), 0u);
    EXPECT_TRUE(alive);
}

}  // namespace
}  // namespace zdoldb
