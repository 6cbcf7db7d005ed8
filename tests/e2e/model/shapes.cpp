/*
 * Holds the tables the model runs on and the conversions that carry a cell between its forms.
 * `Dice` draws a cell for a column; `ToValue` turns it into what is set through the library and
 * `ToSql` into a literal for plain SQL. `ToCell` brings text that was read back into the cell's
 * form, and `Shown` cuts a cell to what the record holds, so that both sides can be compared. The
 * shapes name columns by their position in `columns`, so a column put in or moved shifts the
 * meaning of the other lists.
 */
#include "tests/e2e/model/shapes.h"

#include <algorithm>

namespace zdoldb::test {

// The numbers below are positions: key {2, 3} is `grp` then `word`, as in `by_pair`. The key on
// `qty`, {6}, is browsed although no index here covers it.
const Shape kKeyed = {
    .columns = {{"id", "INTEGER NOT NULL PRIMARY KEY", Kind::Identifier, false, true},
                {"code", "VARCHAR(12) NOT NULL", Kind::Code, false, true},
                {"grp", "INTEGER NOT NULL", Kind::Small},
                {"word", "VARCHAR(8) NOT NULL", Kind::Word},
                {"badge", "INTEGER", Kind::Identifier, true, true},
                {"born", "DATE", Kind::Date, true},
                {"qty", "INTEGER", Kind::Small, true},
                {"note", "TEXT", Kind::Memo, true}},
    .indexes = {"UNIQUE INDEX by_code ON t (code)", "INDEX by_grp ON t (grp)", "INDEX by_word ON t (word)",
                "UNIQUE INDEX by_badge ON t (badge)", "INDEX by_born ON t (born)",
                "INDEX by_pair ON t (grp, word)"},
    .keys = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {2, 3}},
    .tieBreakers = {0},
};

// Both columns break ties, so rows that still tie are equal in every column.
const Shape kKeyless = {
    .columns = {{"grp", "INTEGER NOT NULL", Kind::Small}, {"qty", "INTEGER", Kind::Small, true}},
    .indexes = {"INDEX by_grp ON t (grp)"},
    .keys = {{0}, {1}},
    .tieBreakers = {0, 1},
};

// `note` is kept out of `tieBreakers` and follows in `memoTieBreakers`, so rows equal in `grp` and
// `qty` can still be told apart by it.
const Shape kKeylessWithMemo = {
    .columns = {{"grp", "INTEGER NOT NULL", Kind::Small},
                {"qty", "INTEGER", Kind::Small, true},
                {"note", "TEXT", Kind::Memo, true}},
    .indexes = {"INDEX by_grp ON t (grp)"},
    .keys = {{0}, {1}},
    .tieBreakers = {0, 1},
    .memoTieBreakers = {2},
};

// `badge` is unique but nullable, so `HasUniqueKey` is false and all three columns are needed to
// break ties.
const Shape kNullableKey = {
    .columns = {{"badge", "INTEGER", Kind::Identifier, true, true},
                {"grp", "INTEGER NOT NULL", Kind::Small},
                {"word", "VARCHAR(8) NOT NULL", Kind::Word}},
    .indexes = {"UNIQUE INDEX by_badge ON t (badge)", "INDEX by_grp ON t (grp)",
                "INDEX by_pair ON t (badge, word)"},
    .keys = {{0}, {1}, {2}, {0, 2}},
    .tieBreakers = {0, 1, 2},
};

// Neither column is marked unique, because only the pair is; `uniqueKeys` tells the model so. Both
// parts are NOT NULL, which makes `HasUniqueKey` true.
const Shape kUniquePair = {
    .columns = {{"grp", "INTEGER NOT NULL", Kind::Small},
                {"word", "VARCHAR(8) NOT NULL", Kind::Word},
                {"qty", "INTEGER", Kind::Small, true}},
    .indexes = {"UNIQUE INDEX by_pair ON t (grp, word)", "INDEX by_word ON t (word)",
                "INDEX by_qty ON t (qty)"},
    .keys = {{0, 1}, {1}, {2}},
    .tieBreakers = {0, 1},
    .uniqueKeys = {{0, 1}},
};

// A NULL `word` takes the row out of the unique index's reach, so (1, NULL) may occur twice. That
// is why `qty` joins the tie breakers here.
const Shape kNullablePair = {
    .columns = {{"grp", "INTEGER NOT NULL", Kind::Small},
                {"word", "VARCHAR(8)", Kind::Word, true},
                {"qty", "INTEGER", Kind::Small, true}},
    .indexes = {"UNIQUE INDEX by_pair ON t (grp, word)", "INDEX by_word ON t (word)",
                "INDEX by_qty ON t (qty)"},
    .keys = {{0, 1}, {1}, {2}},
    .tieBreakers = {0, 1, 2},
    .uniqueKeys = {{0, 1}},
};

// `descending` has to agree with the DESC in `indexes`: 3 is `code` in `by_place`, 4 is `qty` in
// `by_qty`.
const Shape kAddress = {
    .columns = {{"id", "INTEGER NOT NULL PRIMARY KEY", Kind::Identifier, false, true},
                {"grp", "INTEGER NOT NULL", Kind::Small},
                {"word", "VARCHAR(8)", Kind::Word, true},
                {"code", "VARCHAR(12) NOT NULL", Kind::Code},
                {"qty", "INTEGER", Kind::Small, true}},
    .indexes = {"INDEX by_place ON t (grp, word, code DESC)", "INDEX by_qty ON t (qty DESC)"},
    .keys = {{0}, {1, 2, 3}, {4}},
    .tieBreakers = {0},
    .descending = {3, 4},
};

// The ENUM lists its texts in the order of `kRatings`, and must go on doing so, since a rating
// cell is a place in that list. DATETIME(6) keeps microseconds, which the record does not show.
const Shape kListedAndFine = {
    .columns = {{"id", "INTEGER NOT NULL PRIMARY KEY", Kind::Identifier, false, true},
                {"rating", "ENUM('G','PG','PG-13','R','NC-17')", Kind::Rating, true},
                {"at", "DATETIME(6)", Kind::Moment, true},
                {"qty", "INTEGER", Kind::Small, true}},
    .indexes = {"INDEX by_rating ON t (rating)", "INDEX by_at ON t (at)"},
    .keys = {{0}, {1}, {2}},
    .tieBreakers = {0},
    .onlyWalked = {1, 2},
};

bool Shape::HasUniqueKey() const {
    // One nullable column is enough to rule a key out, since rows with NULL in it do not collide.
    const auto mandatory = [&](size_t column) { return !columns[column].nullable; };
    return std::ranges::any_of(UniqueKeys(), [&](auto& key) { return std::ranges::all_of(key, mandatory); });
}

std::vector<std::vector<size_t>> Shape::UniqueKeys() const {
    std::vector<std::vector<size_t>> keys = uniqueKeys;
    // Single columns marked unique follow the listed keys. For `kKeyed` this gives {0}, {1} and
    // {4}.
    for (size_t column = 0; column < columns.size(); ++column) {
        if (columns[column].unique) keys.push_back({column});
    }
    return keys;
}

// With three letters, a word of one or two letters has only 3 + 9 = 12 values, so words repeat
// often.
std::string Dice::Letters(size_t count) {
    std::string text;
    while (text.size() < count) text += "abc"[Below(3)];
    return text;
}

namespace {

// In the order of their places, which is not that of their texts.
const std::string kRatings[] = {"G", "PG", "PG-13", "R", "NC-17"};

// Fourteen digits down to the second, three for the millisecond and three for the microsecond.
constexpr size_t kMomentDigits = 20;
// Cutting a moment here keeps the millisecond and drops the rest.
constexpr size_t kMillisecondDigits = 17;
const std::string kMilliseconds[] = {"000", "123", "500"};
const std::string kMicroseconds[] = {"000", "001", "456", "999"};

}  // namespace

Cell Dice::ValueOf(Kind kind) {
    switch (kind) {
        case Kind::Identifier: return int64_t(1 + Below(120));
        case Kind::Code: return Letters(3 + Below(3));
        case Kind::Small: return int64_t(1 + Below(4));
        case Kind::Word: return Letters(1 + Below(2));
        // Gives 10 to 12 January or February 2024, as in "20240212": six dates in all.
        case Kind::Date: return "20240" + std::to_string(1 + Below(2)) + "1" + std::to_string(Below(3));
        case Kind::Memo: return Letters(1 + Below(20));
        // Places count from 1, so that `ToValue` must subtract 1 to index `kRatings`.
        case Kind::Rating: return int64_t(1 + Below(std::size(kRatings)));
        // Thirteen fixed digits, one for the second, three for the millisecond and "000" make the
        // twenty. The microseconds are zero, so such a moment passes through `Shown` unchanged.
        case Kind::Moment:
            return "2024030105034" + std::to_string(2 + Below(2)) + Among(kMilliseconds) + "000";
    }
    return {};
}

Cell WithMicroseconds(const Cell& cell, Dice& dice) {
    const auto* digits = std::get_if<std::string>(&cell);
    // "20240301050342123000" with "456" drawn becomes "20240301050342123456". A cell without text,
    // such as NULL, is returned as it is.
    return digits ? Cell(digits->substr(0, kMillisecondDigits) + dice.Among(kMicroseconds)) : cell;
}

Value ToValue(const Cell& cell, Kind kind) {
    if (const auto* number = std::get_if<int64_t>(&cell)) {
        if (kind == Kind::Rating) return FromUtf8(kRatings[*number - 1]);
        return static_cast<int32_t>(*number);
    }
    if (const auto* text = std::get_if<std::string>(&cell)) {
        // The moment loses its last three digits here, so its microseconds do not reach the
        // library; `ToSql` keeps them.
        return FromUtf8(kind == Kind::Moment ? text->substr(0, kMillisecondDigits) : *text);
    }
    return nullptr;
}

std::string ToSql(const Cell& cell, Kind kind) {
    const auto* text = std::get_if<std::string>(&cell);
    // A rating is a number in its cell but a text in SQL, so 3 becomes 'PG-13' in quotes. A NULL
    // rating must stay unquoted, or it would be a text.
    if (!text)
        return kind == Kind::Rating && cell != Cell() ? "'" + ToValue(cell, kind).ToString() + "'"
                                                      : ToValue(cell, kind).ToString();
    if (kind == Kind::Moment) {
        const std::string& t = *text;
        // "20240301050342123456" becomes '2024-03-01 05:03:42.123456'.
        return "'" + t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2) + " " + t.substr(8, 2) +
               ":" + t.substr(10, 2) + ":" + t.substr(12, 2) + "." + t.substr(14) + "'";
    }
    // Nothing is escaped: the texts that `Dice` draws consist of a, b and c.
    if (kind != Kind::Date) return "'" + *text + "'";
    return "'" + text->substr(0, 4) + "-" + text->substr(4, 2) + "-" + text->substr(6) + "'";
}

Cell ToCell(std::string text, Kind kind) {
    constexpr size_t kDateDigits = 8;
    // Comes before the kinds, as `stoll` would throw on this text. Drawn texts are in lower case,
    // so none is mistaken for NULL.
    if (text == "NULL") return {};
    if (kind == Kind::Identifier || kind == Kind::Small) return std::stoll(text);
    if (kind == Kind::Rating) {
        const auto place = std::ranges::find(kRatings, text);
        // A text outside the list stays a text, and so differs from every place it might be
        // compared with.
        return place == std::end(kRatings) ? Cell(text) : Cell(int64_t(place - std::begin(kRatings) + 1));
    }
    if (kind == Kind::Moment) {
        std::erase_if(text, [](char c) { return c < '0' || c > '9'; });
        // "2024-03-01 05:03:42.123" leaves seventeen digits and is filled up to twenty, so that a
        // text with fewer decimals equals the cell it came from.
        text.resize(kMomentDigits, '0');
        return text;
    }
    if (kind != Kind::Date) return text;
    std::erase(text, '-');
    // Drops a time that follows the date: "2024-02-12 00:00:00" becomes "20240212".
    return text.substr(0, kDateDigits);
}

Cell Shown(const Cell& cell, Kind kind) {
    const auto* digits = std::get_if<std::string>(&cell);
    if (kind != Kind::Moment || !digits) return cell;
    // The length stays twenty, so a shown moment compares with one from `ToCell`: "...123456"
    // becomes "...123000".
    return digits->substr(0, kMillisecondDigits) + std::string(kMomentDigits - kMillisecondDigits, '0');
}

std::string Show(const Cells& cells) {
    std::string text;
    for (const Cell& cell : cells) {
        const auto* number = std::get_if<int64_t>(&cell);
        const auto* digits = std::get_if<std::string>(&cell);
        text += (text.empty() ? "" : " ") + (number ? std::to_string(*number) : digits ? *digits : "NULL");
    }
    return "(" + text + ")";
}

}  // namespace zdoldb::test
