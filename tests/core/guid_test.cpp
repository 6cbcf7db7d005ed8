/*
 * Checks random UUIDs for their fixed bits and for repeats, both random sources for complete
 * output, and the two text forms for their byte order.
 */
#include "core/guid.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>

#include "platform/random.h"

namespace zdoldb {
namespace {

TEST(Guid, UuidsAreOfVersion4AndDoNotRepeat) {
    std::set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const Uuid uuid = NewRandomUuid();
        // The upper half of byte 6 holds the version, and the top two bits of byte 8 are 10.
        EXPECT_EQ(std::to_integer<int>(uuid[6]) >> 4, 4);
        EXPECT_EQ(std::to_integer<int>(uuid[8]) >> 6, 2);
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}

TEST(Guid, EitherSourceFillsAllItIsAsked) {
    std::array<uint8_t, 5 * kUuidSize> system{}, hashed{};
    ASSERT_TRUE(bFillSystemRandom(system));
    FillHashedBytes(hashed);

    // Starting with the zero UUID makes a piece left unfilled count as a repeat.
    std::set<Uuid> seen = {Uuid{}};
    for (const auto& bytes : {system, hashed}) {
        for (const Uuid& piece : std::bit_cast<std::array<Uuid, 5>>(bytes))
            EXPECT_TRUE(seen.insert(piece).second);
    }
}

TEST(Guid, Texts) {
    const auto bytes =
        std::bit_cast<Uuid>(std::to_array<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0xFF}));
    EXPECT_EQ(FormatGuidBraced(bytes).view(), u"{00010203-0405-0607-0809-0a0b0c0d0eff}");
    // The GUID's first three fields are little-endian numbers, so bytes 00 01 02 03 print as
    // 03020100.
    EXPECT_EQ(FormatGuidHex(std::bit_cast<GUID>(bytes)).view(), u"030201000504070608090A0B0C0D0EFF");
}

}  // namespace
}  // namespace zdoldb
