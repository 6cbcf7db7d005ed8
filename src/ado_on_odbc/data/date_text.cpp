/*
 * Reads SQL date and time texts into a SYSTEMTIME and writes them back in the form that each
 * DateUse asks for. The bTake functions eat the text from the front and answer false at the first
 * mismatch. Writing starts from one full text with three decimals, which is then cut or extended.
 */
#include "ado_on_odbc/data/date_text.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "ado_on_odbc/text.h"

namespace zdoldb::odbc {
namespace {

constexpr size_t kDateLength = std::size("2024-03-01") - 1;
constexpr size_t kMillisecondDigits = 3;

bool bTake(std::string_view& rest, char mark) {
    if (!rest.starts_with(mark)) return false;
    rest.remove_prefix(1);
    return true;
}

bool bTakeNumber(std::string_view& rest, size_t digits, WORD& number) {
    const std::optional<WORD> read =
        rest.size() < digits ? std::nullopt : ParseNumber<WORD>(rest.substr(0, digits));
    if (!read) return false;
    number = *read;
    rest.remove_prefix(digits);
    return true;
}

bool bTakeDate(std::string_view& rest, SYSTEMTIME& time) {
    using namespace std::chrono;
    // The calendar check refuses days such as 2023-02-29.
    return bTakeNumber(rest, 4, time.wYear) && bTake(rest, '-') && bTakeNumber(rest, 2, time.wMonth) &&
           bTake(rest, '-') && bTakeNumber(rest, 2, time.wDay) &&
           (year(time.wYear) / month(time.wMonth) / day(time.wDay)).ok();
}

bool bTakeTime(std::string_view& rest, SYSTEMTIME& time) {
    if (!bTakeNumber(rest, 2, time.wHour) || !bTake(rest, ':') || !bTakeNumber(rest, 2, time.wMinute))
        return false;
    if (bTake(rest, ':') && !bTakeNumber(rest, 2, time.wSecond)) return false;
    if (bTake(rest, '.')) {
        // The weight falls from 100 to 10, 1 and then 0, so ".3456" adds 300, 40, 5 and 0.
        for (int weight = 100; !rest.empty() && bIsDigit(rest.front()); weight /= 10, rest.remove_prefix(1)) {
            time.wMilliseconds += weight * (rest.front() - '0');
        }
    }
    return time.wHour < 24 && time.wMinute < 60 && time.wSecond < 60;
}

std::string FullText(const SYSTEMTIME& time) {
    std::array<char, 48> text;
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d:%02d.%03d", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return text.data();
}

void DropEnd(std::string& text, std::string_view end) {
    if (text.ends_with(end)) text.resize(text.size() - end.size());
}

// "10:00:00.000" on a date becomes "10:00:00.", then "10:00"; midnight goes on to the bare date.
// The point stops the loop before it eats zeros of the seconds, so "10:11:10.000" ends as
// "10:11:10".
void DropZerosAtEnd(std::string& text) {
    while (text.ends_with('0')) text.pop_back();
    DropEnd(text, ":00.");
    DropEnd(text, ".");
    DropEnd(text, " 00:00");
}

void CutToColumn(std::string& text, const DataType& column) {
    if (column.kind() == CellKind::Date) return text.resize(kDateLength);
    // Relies on the three decimals of FullText. With scale 2, ".345" becomes ".34", cut and not
    // rounded; scale 0 leaves the point for the next line to drop.
    text.resize(text.size() - kMillisecondDigits + std::min<size_t>(column.scale, kMillisecondDigits));
    DropEnd(text, ".");
    if (column.kind() == CellKind::Time) DropEnd(text, ".000");
}

}  // namespace

std::optional<SYSTEMTIME> ParseDateText(std::string_view text) {
    SYSTEMTIME time{};
    // A colon at index 2 means that no date comes first.
    if (text.find(':') == 2) {
        time = SplitVariantDate(0).value();
    } else {
        if (!bTakeDate(text, time)) return std::nullopt;
        if (text.empty()) return time;
        if (!bTake(text, ' ') && !bTake(text, 'T')) return std::nullopt;
    }
    // A final "Z" is accepted without shifting the time. An offset such as "+02" makes the whole
    // text fail.
    if (!bTakeTime(text, time) || !(text.empty() || text == "Z")) return std::nullopt;
    return time;
}

std::string DateText(const SYSTEMTIME& time, const DataType& column, DateUse use) {
    std::string text = FullText(time);
    if (column.kind() == CellKind::Time) text.erase(0, kDateLength + 1);
    switch (use) {
        case DateUse::Stored: CutToColumn(text, column); break;
        case DateUse::Compared: break;
        case DateUse::LowestSpelling: DropZerosAtEnd(text); break;
        // ".345" becomes ".345999999", which sorts after the shorter spellings of that
        // millisecond.
        case DateUse::HighestSpelling: text += "999999"; break;
    }
    return text;
}

}  // namespace zdoldb::odbc
