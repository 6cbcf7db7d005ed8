#include "platform/utf8.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/unicode.h"

namespace zdoldb {
namespace {

// A byte after the first of a sequence is 10xxxxxx.
constexpr uint8_t kTrailMark = 0x80;
constexpr uint8_t kTrailMask = 0x3F;
constexpr int kTrailBits = 6;

// The well-formed sequences, by their first byte. The range of the second byte keeps out overlong
// forms, surrogates and what lies beyond the last code point.
struct Sequence {
    uint8_t firstLead, lastLead;
    uint8_t lowestSecond, highestSecond;
    int trailBytes;
};
constexpr Sequence kSequences[] = {
    {0xC2, 0xDF, 0x80, 0xBF, 1}, {0xE0, 0xE0, 0xA0, 0xBF, 2}, {0xE1, 0xEC, 0x80, 0xBF, 2},
    {0xED, 0xED, 0x80, 0x9F, 2}, {0xEE, 0xEF, 0x80, 0xBF, 2}, {0xF0, 0xF0, 0x90, 0xBF, 3},
    {0xF1, 0xF3, 0x80, 0xBF, 3}, {0xF4, 0xF4, 0x80, 0x8F, 3},
};

// Takes the rest of the sequence that `lead` began, or as much of it as is well formed.
char32_t nTakeSequence(uint8_t lead, std::string_view& rest) {
    for (const Sequence& sequence : kSequences) {
        if (lead < sequence.firstLead || lead > sequence.lastLead) continue;
        char32_t point = lead & (kTrailMask >> sequence.trailBytes);
        uint8_t lowest = sequence.lowestSecond, highest = sequence.highestSecond;
        for (int i = 0; i < sequence.trailBytes; ++i) {
            const uint8_t trail = rest.empty() ? 0 : rest.front();
            if (trail < lowest || trail > highest) return kReplacementCharacter;
            point = point << kTrailBits | (trail & kTrailMask);
            rest.remove_prefix(1);
            lowest = kTrailMark;
            highest = kTrailMark | kTrailMask;
        }
        return point;
    }
    return kReplacementCharacter;
}

// Takes the ASCII at the start of a text, in blocks that the processor widens in one step.
char16_t* pTakeAsciiBlocks(std::string_view& rest, char16_t* out) {
    constexpr uint64_t kHighBits = 0x8080808080808080;
    for (std::array<uint8_t, sizeof kHighBits> block; rest.size() >= block.size();) {
        std::memcpy(block.data(), rest.data(), block.size());
        if (std::bit_cast<uint64_t>(block) & kHighBits) break;
        for (size_t i = 0; i < block.size(); ++i) out[i] = block[i];
        out += block.size();
        rest.remove_prefix(block.size());
    }
    return out;
}

void AppendSequence(std::string& out, char32_t point) {
    constexpr char32_t kFirstOfThreeBytes = 0x800;
    constexpr uint8_t kLeadMarks[] = {0xC0, 0xE0, 0xF0};

    int trailBytes = point < kFirstOfThreeBytes ? 1 : point < kFirstSupplementary ? 2 : 3;
    out += static_cast<char>(kLeadMarks[trailBytes - 1] | point >> (kTrailBits * trailBytes));
    while (trailBytes-- > 0)
        out += static_cast<char>(kTrailMark | (point >> (kTrailBits * trailBytes) & kTrailMask));
}

}  // namespace

bool bIsUtf8TrailByte(char byte) { return (static_cast<uint8_t>(byte) & ~kTrailMask) == kTrailMark; }

void AppendUtf8(std::string& out, std::u16string_view text) {
    if (out.empty()) out.reserve(text.size());
    while (!text.empty()) {
        const char32_t point = nCodePointOf(TakeCharacter(text));
        if (point < kFirstBeyondAscii) {
            out += static_cast<char>(point);
        } else {
            AppendSequence(out, bIsSurrogate(point) ? kReplacementCharacter : point);
        }
    }
}

size_t nUtf8ToUtf16(std::string_view utf8, char16_t* out) {
    char16_t* end = pTakeAsciiBlocks(utf8, out);
    while (!utf8.empty()) {
        const uint8_t lead = utf8.front();
        utf8.remove_prefix(1);
        if (lead < kFirstBeyondAscii) {
            *end++ = lead;
        } else {
            end = pWriteCodePoint(nTakeSequence(lead, utf8), end);
        }
    }
    return end - out;
}

void AppendUtf16(std::u16string& out, std::string_view utf8) {
    const size_t start = out.size();
    out.resize(start + utf8.size());
    out.resize(start + nUtf8ToUtf16(utf8, out.data() + start));
}

std::string ToUtf8(std::u16string_view text) {
    std::string utf8;
    AppendUtf8(utf8, text);
    return utf8;
}

std::u16string FromUtf8(std::string_view utf8) {
    std::u16string text;
    AppendUtf16(text, utf8);
    return text;
}

}  // namespace zdoldb
