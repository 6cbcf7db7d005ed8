// Conversions to dates, times and date-times, and the text of a date-time.
#include <algorithm>
#include <array>

#include "core/date_time.h"
#include "core/tm_date_time.h"
#include "host/vm/conversion.h"

namespace zdoldb::host {
namespace {

// The digits of a date and of a time. Either may be cut short, or missing.
struct Digits {
    std::array<char16_t, kDateDigits + 1> date{};
    std::array<char16_t, kTimeDigits + 1> time{};
};

// Only the cleared value has no digits: a time without a date has zeros for one.
Digits DigitsOf(const CNatDateTime& value) {
    Digits digits;
    if (value == CNatDateTime()) return digits;
    nFormatDateText(value, digits.date);
    nFormatTimeText(value, digits.time);
    return digits;
}

// A text is a date and then a time, unless it is known to be, or only fits, a time.
std::optional<Digits> DigitsOf(const Operand& source, TypeCode target) {
    if (source.type == TypeCode::DateTime) return DigitsOf(source.as<CNatDateTime>());
    const std::optional<CNatString> text = bIsTextType(source.type) ? source.text() : std::nullopt;
    if (!text) return std::nullopt;

    TextView time = WithoutTrailingBlanks(*text);
    TextView date;
    const bool isTime =
        bIsTimeTextType(source.type) ||
        (bIsPlainTextType(source.type) && bIsTimeTextType(target) && time.size() <= kTimeDigits);
    if (!isTime) {
        date = time.substr(0, kDateDigits);
        time.remove_prefix(date.size());
        if (time.starts_with(u' ')) time.remove_prefix(1);
    }
    if (time.size() > kTimeDigits || !std::ranges::all_of(date, bIsDigit) ||
        !std::ranges::all_of(time, bIsDigit)) {
        return std::nullopt;
    }
    Digits digits;
    std::ranges::copy(date, digits.date.begin());
    std::ranges::copy(time, digits.time.begin());
    return digits;
}

Status nPutDateTime(const Digits& digits, ResultCell& cell) {
    const TextView date = digits.date.data();
    const bool hasDate = date.find_first_not_of(u'0') != kNotFound;
    CNatTmDateTime fields;
    fields.ParseDate(date);
    fields.ParseTime(digits.time.data());
    if (!fields.bIsValid()) return Status::DateNotRepresentable;

    const uint32_t time = fields.ToDateTime().nMillisecondsOfDay();
    if (!hasDate) return nPut(cell, CNatDateTime(0, 0, 0, time));
    const CNatDateTime value(fields.nYear(), fields.nMonth(), fields.nDay(), time);
    return value.bHasValidDate() ? nPut(cell, value) : Status::DateNotRepresentable;
}

template <size_t kSize>
Status nPutDigits(const std::array<char16_t, kSize>& digits, TypeCode type, ResultCell& cell) {
    if (bIsWideTextType(type)) return nPut(cell, digits);
    std::array<char, kSize> narrow;
    std::ranges::transform(digits, narrow.begin(), [](char16_t digit) { return static_cast<char>(digit); });
    return nPut(cell, narrow);
}

}  // namespace

Status nConvertToDateOrTime(const Operand& source, TypeCode type, ResultCell& cell) {
    if (source.type == TypeCode::DateTime && type == TypeCode::DateTime)
        return nPut(cell, source.as<CNatDateTime>());
    const std::optional<Digits> digits = DigitsOf(source, type);
    if (!digits) return bIsTextType(source.type) ? Status::TextNotConvertible : Status::NotSupported;
    if (type == TypeCode::DateTime) return nPutDateTime(*digits, cell);
    return bIsDateTextType(type) ? nPutDigits(digits->date, type, cell)
                                 : nPutDigits(digits->time, type, cell);
}

CNatString DateTimeText(const Operand& dateTime) {
    const Digits digits = DigitsOf(dateTime.as<CNatDateTime>());
    return Concat(TextView(digits.date.data()), TextView(digits.time.data()));
}

}  // namespace zdoldb::host
