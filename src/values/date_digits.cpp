#include "values/date_digits.h"

namespace zdoldb {
namespace {

struct Field {
    size_t position;
    size_t digits;
    ShortField whenShort = ShortField::Zero;
};

constexpr Field kYear{0, 4}, kMonth{4, 2}, kDay{6, 2};
constexpr Field kHour{0, 2}, kMinute{2, 2}, kSecond{4, 2}, kFraction{6, 3, ShortField::Padded};

int nRead(std::string_view text, Field field) {
    return nParseDigitsA(text, field.position, field.digits, field.whenShort);
}
int nRead(TextView text, Field field) {
    return nParseDigitsW(text, field.position, field.digits, field.whenShort);
}

CNatDateTime ParseDate(auto text) { return {nRead(text, kYear), nRead(text, kMonth), nRead(text, kDay)}; }

CNatDateTime ParseTime(auto text) {
    const int milliseconds = nRead(text, kHour) * kMillisecondsPerHour +
                             nRead(text, kMinute) * kMillisecondsPerMinute +
                             nRead(text, kSecond) * kMillisecondsPerSecond + nRead(text, kFraction);
    return {0, 0, 0, static_cast<uint32_t>(milliseconds)};
}

}  // namespace

CNatDateTime ParseDateDigitsA(std::string_view text) { return ParseDate(text); }
CNatDateTime ParseDateDigitsW(TextView text) { return ParseDate(text); }
CNatDateTime ParseTimeDigitsA(std::string_view text) { return ParseTime(text); }
CNatDateTime ParseTimeDigitsW(TextView text) { return ParseTime(text); }

}  // namespace zdoldb
