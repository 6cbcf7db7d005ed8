/*
 * Turns the list in an ENUM or SET column's type into numbers by which its values can be ordered.
 * Parse checks the prefix and then lets TakeMember eat the text one quoted member at a time,
 * keeping the members in the order of the list. nRankOf later looks a value up through nPlaceOf
 * and makes a number of its place, so the order of m_members must not change after parsing.
 */
#include "engine/record/listed_values.h"

namespace zdoldb {
namespace {

constexpr TextView kOneOfStart = u"enum(";
constexpr TextView kSetOfStart = u"set(";
constexpr char16_t kQuote = u'\'';
constexpr char16_t kSeparator = u',';
constexpr char16_t kEnd = u')';

// The members of a SET whose bits a signed number holds. A SET of more is compared as its texts.
constexpr size_t kMostSetMembers = 63;

// Reads one quoted member from the start of `rest`, and the separator or the end after it.
std::optional<CNatString> TakeMember(TextView& rest, bool& last) {
    if (rest.empty() || rest.front() != kQuote) return std::nullopt;
    std::u16string member;
    for (size_t at = 1; at < rest.size(); ++at) {
        if (rest[at] != kQuote) {
            // Commas and brackets within the quotes are plain characters, as they are looked at
            // only after a quote.
            member += rest[at];
        } else if (at + 1 < rest.size() && rest[at + 1] == kQuote) {
            // This test has to come before the one for the closing quote: a doubled quote gives
            // one quote, so 'it''s' is read as it's.
            member += kQuote;
            ++at;
        } else if (at + 1 < rest.size() && (rest[at + 1] == kSeparator || rest[at + 1] == kEnd)) {
            last = rest[at + 1] == kEnd;
            // Drops the closing quote and the character after it. From 'a','b') the quote is found
            // at 2, four characters go, and 'b') is left for the next call.
            rest.remove_prefix(at + 2);
            return CNatString(std::move(member));
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<CNatListedValues> CNatListedValues::Parse(TextView type) {
    CNatListedValues listed;
    TextView rest = type;
    if (bStartsWithNoCase(rest, kOneOfStart)) {
        rest.remove_prefix(kOneOfStart.size());
    } else if (bStartsWithNoCase(rest, kSetOfStart)) {
        listed.m_kind = Kind::SetOf;
        rest.remove_prefix(kSetOfStart.size());
    } else {
        return std::nullopt;
    }
    // At least one member is required: for enum() the first call finds no quote and Parse gives
    // nothing.
    for (bool last = false; !last;) {
        std::optional<CNatString> member = TakeMember(rest, last);
        if (!member) return std::nullopt;
        listed.m_members.push_back(std::move(*member));
    }
    const bool fits = listed.m_kind == Kind::OneOf || listed.m_members.size() <= kMostSetMembers;
    // Anything left after the closing bracket makes the whole type unreadable, and so does a SET
    // of 64 members or more.
    return rest.empty() && fits ? std::optional(std::move(listed)) : std::nullopt;
}

// The database takes a member without regard to case, as its collation mostly does.
std::optional<int64_t> CNatListedValues::nPlaceOf(TextView member) const {
    for (size_t index = 0; index < m_members.size(); ++index) {
        // An exact match is sought through the whole list first. In a list of 'a' and 'A', the
        // text 'A' must get place 1, and a search without regard to case would stop at 0.
        if (m_members[index].view() == member) return static_cast<int64_t>(index);
    }
    for (size_t index = 0; index < m_members.size(); ++index) {
        if (bEqualsNoCase(m_members[index].view(), member)) return static_cast<int64_t>(index);
    }
    return std::nullopt;
}

std::optional<int64_t> CNatListedValues::nRankOf(TextView value) const {
    // Zero is free for the empty text, because an ENUM's places count from 1 and a SET's members
    // each have a bit.
    if (value.empty()) return 0;
    if (m_kind == Kind::OneOf) {
        const std::optional<int64_t> place = nPlaceOf(value);
        // With enum('a','b') the value 'b' has place 1 and rank 2.
        return place ? std::optional<int64_t>(*place + 1) : std::nullopt;
    }
    uint64_t bits = 0;
    for (TextView rest = value; !rest.empty();) {
        const size_t end = std::min(rest.find(kSeparator), rest.size());
        const std::optional<int64_t> place = nPlaceOf(rest.substr(0, end));
        if (!place) return std::nullopt;
        // For set('a','b','c') the value 'a,c' gives 1 and 4, so 5. A member named twice counts
        // once. Parse's limit of 63 members keeps the shift at 62 or less and the result positive
        // as a signed number.
        bits |= uint64_t{1} << *place;
        // The last member has no comma after it, so the length is capped to what is left.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return static_cast<int64_t>(bits);
}

}  // namespace zdoldb
