/*
 * Compares the digests of four SHA variants with published values. One hash object per case takes
 * the message in pieces of several sizes, which must not change the result.
 */
#include "core/sha.h"

#include <gtest/gtest.h>

#include <string_view>

#include "core/text.h"

namespace zdoldb {
namespace {

// 56 bytes: with the padding byte and the 8-byte length that makes 65, one more than a block of
// SHA-1 or SHA-256, so the padding needs a second block.
constexpr std::string_view k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The same for the 128-byte blocks of SHA-384 and SHA-512: 112 + 1 + 16 = 129.
constexpr std::string_view k896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
    "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

TEST(Sha, GivesThePublishedDigestsWhateverThePieces) {
    const struct {
        ShaMode mode;
        std::string_view message;
        TextView digest;
    } kCases[] = {
        {ShaMode::Sha1, "abc", u"a9993e364706816aba3e25717850c26c9cd0d89d"},
        {ShaMode::Sha1, k448Bits, u"84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {ShaMode::Sha256, "abc", u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {ShaMode::Sha256, k448Bits, u"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {ShaMode::Sha384, "abc",
         u"cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed"
         u"8086072ba1e7cc2358baeca134c825a7"},
        {ShaMode::Sha384, k896Bits,
         u"09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712"
         u"fcc7c71a557e2db966c3e9fa91746039"},
        {ShaMode::Sha512, "abc",
         u"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         u"2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {ShaMode::Sha512, k896Bits,
         u"8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         u"501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    };
    for (const auto& c : kCases) {
        CNatShaHash hash(c.mode);
        // The 112-byte message goes in byte by byte, then as 50 + 50 + 12, then whole; `substr`
        // cuts the last piece to what is left.
        for (const size_t piece : {1, 50, 200}) {
            for (size_t at = 0; at < c.message.size(); at += piece) {
                const std::string_view part = c.message.substr(at, piece);
                hash.Update(std::as_bytes(std::span(part)));
            }
            CNatString digest;
            for (const uint8_t byte : hash.Final()) digest.AppendFormat(u"%02x", byte);
            EXPECT_EQ(digest.view(), c.digest);
            // The object is used again for the next piece size, which must start from the initial
            // state.
            hash.Reset();
        }
    }
}

}  // namespace
}  // namespace zdoldb
