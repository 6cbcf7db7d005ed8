// The arithmetic and the texts of a DECIMAL.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/automation.h"

namespace {

using Magnitude = unsigned __int128;

constexpr int kMaxScale = 28;
constexpr int kCurrencyScale = 4;
constexpr Magnitude kMaxMagnitude = (Magnitude{1} << 96) - 1;

// The most digits that a Magnitude always holds.
constexpr int kMaxDigits = 38;

constexpr Magnitude nPowerOfTen(int exponent) {
    Magnitude power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

Magnitude nMagnitudeOf(const DECIMAL& number) { return Magnitude{number.Hi32} << 64 | number.Lo64; }
bool bIsNegative(const DECIMAL& number) { return number.sign == DECIMAL_NEG && nMagnitudeOf(number) != 0; }
bool bIsWellFormed(const DECIMAL& number) {
    return number.scale <= kMaxScale && !(number.sign & ~DECIMAL_NEG);
}

// Leaves `wReserved` alone, since the number may lie in a VARIANT.
void Store(DECIMAL& number, Magnitude magnitude, bool negative, int scale) {
    number.scale = static_cast<BYTE>(scale);
    number.sign = negative ? DECIMAL_NEG : 0;
    number.Hi32 = static_cast<ULONG>(magnitude >> 64);
    number.Lo64 = static_cast<ULONGLONG>(magnitude);
}

// Without its last `digits` digits, rounded.
Magnitude nDropDigits(Magnitude magnitude, int digits) {
    if (digits > kMaxDigits) return 0;
    const Magnitude divisor = nPowerOfTen(digits);
    const Magnitude quotient = magnitude / divisor;
    const Magnitude twiceRest = magnitude % divisor * 2;
    return quotient + (twiceRest > divisor || (twiceRest == divisor && quotient % 2 != 0));
}

// `digits` times 10 to the power `exponent`.
struct Scanned {
    Magnitude digits = 0;
    int64_t exponent = 0;
    bool negative = false;
};

bool bTake(std::u16string_view& text, std::u16string_view anyOf) {
    if (text.empty() || anyOf.find(text.front()) == anyOf.npos) return false;
    text.remove_prefix(1);
    return true;
}

bool bTakeSign(std::u16string_view& text) { return !bTake(text, u"+") && bTake(text, u"-"); }

std::u16string_view TakeDigits(std::u16string_view& text) {
    const std::u16string_view digits = text.substr(0, text.find_first_not_of(u"0123456789"));
    text.remove_prefix(digits.size());
    return digits;
}

void AppendDigits(Scanned& number, std::u16string_view digits) {
    constexpr Magnitude kFull = nPowerOfTen(kMaxDigits - 1);
    for (const char16_t digit : digits) {
        if (number.digits < kFull) {
            number.digits = number.digits * 10 + (digit - u'0');
        } else {
            ++number.exponent;
        }
    }
}

std::optional<int> nTakeExponent(std::u16string_view& text) {
    constexpr int kBeyondAnyNumber = 100'000;
    const bool negative = bTakeSign(text);
    const std::u16string_view digits = TakeDigits(text);
    if (digits.empty()) return std::nullopt;
    int exponent = 0;
    for (const char16_t digit : digits) exponent = std::min(exponent * 10 + (digit - u'0'), kBeyondAnyNumber);
    return negative ? -exponent : exponent;
}

std::optional<Scanned> Scan(std::u16string_view text) {
    while (bTake(text, u" ")) continue;
    Scanned number{.negative = bTakeSign(text)};
    const std::u16string_view whole = TakeDigits(text);
    const std::u16string_view fraction = bTake(text, u".") ? TakeDigits(text) : u"";
    const std::optional<int> exponent = bTake(text, u"eE") ? nTakeExponent(text) : 0;
    while (bTake(text, u" ")) continue;
    if (!text.empty() || !exponent || (whole.empty() && fraction.empty())) return std::nullopt;

    AppendDigits(number, whole);
    AppendDigits(number, fraction);
    number.exponent += *exponent - static_cast<int64_t>(fraction.size());
    return number;
}

}  // namespace

HRESULT VarDecRound(const DECIMAL* in, int decimals, DECIMAL* out) {
    if (decimals < 0 || !bIsWellFormed(*in)) return E_INVALIDARG;
    const int scale = std::min<int>(decimals, in->scale);
    Store(*out, nDropDigits(nMagnitudeOf(*in), in->scale - scale), in->sign == DECIMAL_NEG, scale);
    return S_OK;
}

HRESULT VarDecCmp(const DECIMAL* left, const DECIMAL* right) {
    if (!bIsWellFormed(*left) || !bIsWellFormed(*right)) return E_INVALIDARG;
    if (bIsNegative(*left) != bIsNegative(*right)) return bIsNegative(*left) ? VARCMP_LT : VARCMP_GT;

    const auto wholeAndFraction = [](const DECIMAL& number) {
        const Magnitude unit = nPowerOfTen(number.scale);
        const Magnitude magnitude = nMagnitudeOf(number);
        return std::pair(magnitude / unit, magnitude % unit * nPowerOfTen(kMaxScale - number.scale));
    };
    const auto order = wholeAndFraction(*left) <=> wholeAndFraction(*right);
    if (order == 0) return VARCMP_EQ;
    return (order < 0) != bIsNegative(*left) ? VARCMP_LT : VARCMP_GT;
}

HRESULT VarCyFromDec(const DECIMAL* in, CY* out) {
    if (!bIsWellFormed(*in)) return E_INVALIDARG;
    const Magnitude magnitude = in->scale > kCurrencyScale
                                    ? nDropDigits(nMagnitudeOf(*in), in->scale - kCurrencyScale)
                                    : nMagnitudeOf(*in) * nPowerOfTen(kCurrencyScale - in->scale);
    if (magnitude > Magnitude{std::numeric_limits<int64_t>::max()} + bIsNegative(*in)) return DISP_E_OVERFLOW;
    out->int64 = static_cast<int64_t>(bIsNegative(*in) ? -magnitude : magnitude);
    return S_OK;
}

HRESULT VarDecFromCy(CY in, DECIMAL* out) {
    const auto bits = static_cast<uint64_t>(in.int64);
    Store(*out, in.int64 < 0 ? -bits : bits, in.int64 < 0, kCurrencyScale);
    return S_OK;
}

HRESULT VarDecFromStr(const OLECHAR* text, LCID, ULONG, DECIMAL* out) {
    const std::optional<Scanned> number = text ? Scan(text) : std::nullopt;
    if (!number) return DISP_E_TYPEMISMATCH;

    Magnitude magnitude = number->digits;
    for (int64_t zeros = number->exponent; zeros > 0 && magnitude <= kMaxMagnitude; --zeros) magnitude *= 10;

    // The number keeps as many of its decimals as fit.
    const int64_t decimals = std::max<int64_t>(-number->exponent, 0);
    for (int scale = static_cast<int>(std::min<int64_t>(decimals, kMaxScale)); scale >= 0; --scale) {
        const int dropped = static_cast<int>(std::min<int64_t>(decimals - scale, kMaxDigits + 1));
        const Magnitude rounded = nDropDigits(magnitude, dropped);
        if (rounded > kMaxMagnitude) continue;
        Store(*out, rounded, number->negative && rounded != 0, scale);
        return S_OK;
    }
    return DISP_E_OVERFLOW;
}

HRESULT VarBstrFromDec(const DECIMAL* in, LCID, ULONG, BSTR* out) {
    if (!bIsWellFormed(*in)) return E_INVALIDARG;
    Magnitude magnitude = nMagnitudeOf(*in);
    int scale = in->scale;
    for (; scale > 0 && magnitude % 10 == 0; --scale) magnitude /= 10;

    std::array<char16_t, kMaxDigits> text;
    auto first = text.end();
    for (int written = 0; magnitude != 0 || written <= scale; ++written, magnitude /= 10) {
        if (written == scale && scale != 0) *--first = u'.';
        *--first = static_cast<char16_t>(u'0' + magnitude % 10);
    }
    if (bIsNegative(*in)) *--first = u'-';

    *out = SysAllocStringLen(first, static_cast<UINT>(text.end() - first));
    return *out ? S_OK : E_OUTOFMEMORY;
}
