/*
 * Computes SHA digests from a stream of bytes. `Update` feeds `AddByte`, which collects a block
 * and hands it to the compression function of the mode's entry in `kAlgorithms`; `Final` sends the
 * padding the same way and then reads the digest out of the state. The state has 64-bit words in
 * all modes, and SHA-1 and SHA-256 keep 32-bit values in them. Since the padding changes the state
 * and the length, `Reset` must come before the next message.
 */
#include "core/sha.h"

#include <algorithm>
#include <bit>

namespace zdoldb {
namespace {

constexpr int kBitsPerByte = 8;
constexpr size_t kWordsPerBlock = 16;
// A single 1 bit followed by seven 0 bits, which marks where the message ends.
constexpr uint8_t kPaddingStart = 0x80;

// The first 64 bits of the fractions of the cube roots of the first primes. SHA-256 takes the first 32.
constexpr std::array<uint64_t, 80> kRoundConstants = {
    0x428a2f98d728ae22, 0x7137449123ef65cd, 0xb5c0fbcfec4d3b2f, 0xe9b5dba58189dbbc, 0x3956c25bf348b538,
    0x59f111f1b605d019, 0x923f82a4af194f9b, 0xab1c5ed5da6d8118, 0xd807aa98a3030242, 0x12835b0145706fbe,
    0x243185be4ee4b28c, 0x550c7dc3d5ffb4e2, 0x72be5d74f27b896f, 0x80deb1fe3b1696b1, 0x9bdc06a725c71235,
    0xc19bf174cf692694, 0xe49b69c19ef14ad2, 0xefbe4786384f25e3, 0x0fc19dc68b8cd5b5, 0x240ca1cc77ac9c65,
    0x2de92c6f592b0275, 0x4a7484aa6ea6e483, 0x5cb0a9dcbd41fbd4, 0x76f988da831153b5, 0x983e5152ee66dfab,
    0xa831c66d2db43210, 0xb00327c898fb213f, 0xbf597fc7beef0ee4, 0xc6e00bf33da88fc2, 0xd5a79147930aa725,
    0x06ca6351e003826f, 0x142929670a0e6e70, 0x27b70a8546d22ffc, 0x2e1b21385c26c926, 0x4d2c6dfc5ac42aed,
    0x53380d139d95b3df, 0x650a73548baf63de, 0x766a0abb3c77b2a8, 0x81c2c92e47edaee6, 0x92722c851482353b,
    0xa2bfe8a14cf10364, 0xa81a664bbc423001, 0xc24b8b70d0f89791, 0xc76c51a30654be30, 0xd192e819d6ef5218,
    0xd69906245565a910, 0xf40e35855771202a, 0x106aa07032bbd1b8, 0x19a4c116b8d2d0c8, 0x1e376c085141ab53,
    0x2748774cdf8eeb99, 0x34b0bcb5e19b48a8, 0x391c0cb3c5c95a63, 0x4ed8aa4ae3418acb, 0x5b9cca4f7763e373,
    0x682e6ff3d6b2b8a3, 0x748f82ee5defb2fc, 0x78a5636f43172f60, 0x84c87814a1f0ab72, 0x8cc702081a6439ec,
    0x90befffa23631e28, 0xa4506cebde82bde9, 0xbef9a3f7b2c67915, 0xc67178f2e372532b, 0xca273eceea26619c,
    0xd186b8c721c0c207, 0xeada7dd6cde0eb1e, 0xf57d4f7fee6ed178, 0x06f067aa72176fba, 0x0a637dc5a2c898a6,
    0x113f9804bef90dae, 0x1b710b35131c471b, 0x28db77f523047d84, 0x32caab7b40c72493, 0x3c9ebe0a15c9bebc,
    0x431d67c49c100d4c, 0x4cc5d4becb3e42b6, 0x597f299cfc657e2a, 0x5fcb6fab3ad6faec, 0x6c44198c4a475817};

using State = std::array<uint64_t, 8>;

// The same of the square roots: of the first eight primes, and of the next eight.
constexpr State kSha512Start = {0x6a09e667f3bcc908, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b,
                                0xa54ff53a5f1d36f1, 0x510e527fade682d1, 0x9b05688c2b3e6c1f,
                                0x1f83d9abfb41bd6b, 0x5be0cd19137e2179};
constexpr State kSha384Start = {0xcbbb9d5dc1059ed8, 0x629a292a367cd507, 0x9159015a3070dd17,
                                0x152fecd8f70e5939, 0x67332667ffc00b31, 0x8eb44a8768581511,
                                0xdb0c2e0d64f98fa7, 0x47b5481dbefa4fa4};
// SHA-1 uses five words; the other three stay zero and are not read.
constexpr State kSha1Start = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// Keeps the upper part of a 64-bit constant. For a 32-bit word the shift is (8 - 4) * 8 = 32, so
// 0x428a2f98d728ae22 gives 0x428a2f98; for a 64-bit word it is 0.
template <class Word>
constexpr Word nLeadingBits(uint64_t constant) {
    return static_cast<Word>(constant >> (sizeof constant - sizeof(Word)) * kBitsPerByte);
}

// The message schedule, of which only the block's own words are filled.
template <class Word, size_t kRounds>
std::array<Word, kRounds> ReadBlock(const uint8_t* block) {
    std::array<Word, kRounds> words{};
    // Reads big-endian words whatever the machine's byte order: the bytes 01 02 03 04 become
    // 0x01020304. This relies on the words starting at zero.
    for (size_t i = 0; i < kWordsPerBlock * sizeof(Word); ++i) {
        Word& word = words[i / sizeof(Word)];
        word = word << kBitsPerByte | block[i];
    }
    return words;
}

// The copy narrows to `Word` without loss, because the start values and `AddToState` keep the
// state within the word's range.
template <class Word, size_t kCount>
std::array<Word, kCount> WorkingVariables(const State& state) {
    std::array<Word, kCount> variables;
    std::copy_n(state.begin(), kCount, variables.begin());
    return variables;
}

template <class Word, size_t kCount>
void AddToState(State& state, const std::array<Word, kCount>& variables) {
    // The sum of a 32-bit word is made in 64 bits, so the cast must remove the carry: 0xffffffff +
    // 1 has to give 0.
    for (size_t i = 0; i < kCount; ++i) state[i] = static_cast<Word>(state[i] + variables[i]);
}

// Bit by bit, takes `y` where `x` is 1 and `z` where it is 0.
constexpr auto nChoose(auto x, auto y, auto z) { return (x & y) ^ (~x & z); }
// A bit is 1 when at least two of the three are.
constexpr auto nMajority(auto x, auto y, auto z) { return (x & y) ^ (x & z) ^ (y & z); }

// The mixing function and its constant change every 20 rounds; round 45 is in stage 2, which uses
// the majority.
uint32_t nSha1Mix(size_t round, uint32_t b, uint32_t c, uint32_t d) {
    constexpr size_t kRoundsPerStage = 20;
    switch (round / kRoundsPerStage) {
        case 0: return nChoose(b, c, d) + 0x5a827999;
        case 1: return (b ^ c ^ d) + 0x6ed9eba1;
        case 2: return nMajority(b, c, d) + 0x8f1bbcdc;
        default: return (b ^ c ^ d) + 0xca62c1d6;
    }
}

void CompressSha1(State& state, const uint8_t* block) {
    auto w = ReadBlock<uint32_t, 80>(block);
    auto variables = WorkingVariables<uint32_t, 5>(state);
    for (size_t t = 0; t < w.size(); ++t) {
        // The schedule is extended as the rounds need it. The first 16 words come from the block,
        // and later ones read only words already made, back to `t - 16`.
        if (t >= kWordsPerBlock) w[t] = std::rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        const auto [a, b, c, d, e] = variables;
        variables = {std::rotl(a, 5) + nSha1Mix(t, b, c, d) + e + w[t], a, std::rotl(b, 30), c, d};
    }
    AddToState(state, variables);
}

using Shifts = std::array<int, 3>;

// The numbers in which SHA-256 and SHA-512 differ; `CompressSha2` is the same for both. The last
// number of a sigma is a shift, and the others are rotations.
struct Sha256Shape {
    using Word = uint32_t;
    static constexpr size_t kRounds = 64;
    static constexpr Shifts kSum0 = {2, 13, 22}, kSum1 = {6, 11, 25};
    static constexpr Shifts kSigma0 = {7, 18, 3}, kSigma1 = {17, 19, 10};
};

// SHA-384 uses this shape too, with its own start values and a shorter digest.
struct Sha512Shape {
    using Word = uint64_t;
    static constexpr size_t kRounds = 80;
    static constexpr Shifts kSum0 = {28, 34, 39}, kSum1 = {14, 18, 41};
    static constexpr Shifts kSigma0 = {1, 8, 7}, kSigma1 = {19, 61, 6};
};

constexpr auto nSum(auto x, Shifts by) {
    return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ std::rotr(x, by[2]);
}
// The last term shifts zeros in where `nSum` would rotate, so the two are not interchangeable.
constexpr auto nSigma(auto x, Shifts by) { return std::rotr(x, by[0]) ^ std::rotr(x, by[1]) ^ (x >> by[2]); }

template <class Shape>
void CompressSha2(State& state, const uint8_t* block) {
    using Word = typename Shape::Word;
    auto w = ReadBlock<Word, Shape::kRounds>(block);
    auto variables = WorkingVariables<Word, 8>(state);
    // The size of `w` is the shape's number of rounds, so SHA-256 stops after the first 64 of the
    // 80 constants.
    for (size_t t = 0; t < w.size(); ++t) {
        if (t >= kWordsPerBlock) {
            w[t] =
                nSigma(w[t - 2], Shape::kSigma1) + w[t - 7] + nSigma(w[t - 15], Shape::kSigma0) + w[t - 16];
        }
        const auto [a, b, c, d, e, f, g, h] = variables;
        const Word t1 =
            h + nSum(e, Shape::kSum1) + nChoose(e, f, g) + nLeadingBits<Word>(kRoundConstants[t]) + w[t];
        const Word t2 = nSum(a, Shape::kSum0) + nMajority(a, b, c);
        // The variables move down one place; only the new `a` and `e` take in the round's sums.
        variables = {t1 + t2, a, b, c, d + t1, e, f, g};
    }
    AddToState(state, variables);
}

// SHA-256 starts from the upper halves of the SHA-512 values: 0x6a09e667f3bcc908 becomes
// 0x6a09e667.
constexpr State Sha256Start() {
    State start = kSha512Start;
    for (uint64_t& word : start) word = nLeadingBits<uint32_t>(word);
    return start;
}

// What a mode needs beyond the common code. `digestSize` may be less than the state holds: SHA-384
// gives 48 of its 64 bytes. `compress` reads one whole block of 16 words.
struct Algorithm {
    size_t wordSize;
    size_t digestSize;
    State start;
    void (*compress)(State&, const uint8_t*);
};

// In the order of ShaMode.
constexpr Algorithm kAlgorithms[] = {
    {sizeof(uint32_t), 20, kSha1Start, CompressSha1},
    {sizeof(uint32_t), 32, Sha256Start(), CompressSha2<Sha256Shape>},
    {sizeof(uint64_t), 48, kSha384Start, CompressSha2<Sha512Shape>},
    {sizeof(uint64_t), 64, kSha512Start, CompressSha2<Sha512Shape>},
};

const Algorithm& AlgorithmOf(ShaMode mode) { return kAlgorithms[static_cast<size_t>(mode)]; }

// Byte `index` of a big-endian number of `size` bytes.
uint8_t nBigEndianByte(uint64_t number, size_t size, size_t index) {
    // The number of bytes below the wanted one. In the 16-byte length of SHA-512, index 0 has 15
    // below it, beyond the 8 bytes of `number`; it must give 0 without a shift, which would be
    // undefined at 64 bits or more.
    const size_t below = size - 1 - index;
    return below < sizeof number ? static_cast<uint8_t>(number >> below * kBitsPerByte) : 0;
}

}  // namespace

CNatShaHash::CNatShaHash(ShaMode mode) : m_mode(mode) { Reset(); }

// 64 bytes for 32-bit words and 128 for 64-bit ones, which fills `m_block` exactly.
size_t CNatShaHash::nBlockSize() const { return AlgorithmOf(m_mode).wordSize * kWordsPerBlock; }

size_t CNatShaHash::nDigestSize() const { return AlgorithmOf(m_mode).digestSize; }

// `m_block` needs no clearing, because its bytes are overwritten before a block is compressed.
void CNatShaHash::Reset() {
    m_state = AlgorithmOf(m_mode).start;
    m_length = 0;
}

void CNatShaHash::Update(std::span<const std::byte> bytes) {
    for (const std::byte byte : bytes) AddByte(std::to_integer<uint8_t>(byte));
}

void CNatShaHash::AddByte(uint8_t byte) {
    // The length is both the count and the place in the block. With blocks of 64, the 64th byte
    // goes to index 63 and triggers the compression, and the next one goes to index 0.
    m_block[m_length++ % nBlockSize()] = byte;
    if (m_length % nBlockSize() == 0) AlgorithmOf(m_mode).compress(m_state, m_block.data());
}

std::vector<uint8_t> CNatShaHash::Final() {
    const size_t wordSize = AlgorithmOf(m_mode).wordSize;
    const size_t lengthSize = 2 * wordSize;
    // Must be taken before the padding, since `AddByte` counts padding bytes as well.
    const uint64_t bits = m_length * kBitsPerByte;

    // The zeros stop where the length just fills a block. In SHA-256 a message of 3 bytes grows to
    // 4, then 56, and the 8 length bytes make 64. One of 56 bytes has no room left for the length
    // and runs on to 128.
    AddByte(kPaddingStart);
    while ((m_length + lengthSize) % nBlockSize() != 0) AddByte(0);
    for (size_t i = 0; i < lengthSize; ++i) AddByte(nBigEndianByte(bits, lengthSize, i));

    std::vector<uint8_t> digest(nDigestSize());
    // Byte 5 of a SHA-256 digest is byte 1 of state word 1. State words past the digest's size are
    // left out.
    for (size_t i = 0; i < digest.size(); ++i)
        digest[i] = nBigEndianByte(m_state[i / wordSize], wordSize, i % wordSize);
    return digest;
}

}  // namespace zdoldb
