/*
 * Works out on a plain vector of rows which row a browse should stand on. View filters and sorts a
 * copy of the rows, and moves and searches then pick from that copy. A move starts from the values
 * in `place` and a search from those in `search`, both set by the caller beforehand. Of the
 * browse's own state only `written` changes here, and only in a move.
 */
#include "tests/e2e/model/model.h"

#include <algorithm>
#include <iterator>
#include <span>

namespace zdoldb::test {

Cells ModelRow::At(const std::vector<size_t>& columns) const {
    Cells picked;
    for (const size_t column : columns) picked.push_back(cells[column]);
    return picked;
}

// With key {1}, order {1, 0, 2} and unique {{0}}, a row with a value in column 0 gives cells 1 and
// 0, and one with NULL there gives all three.
Cells ModelBrowse::SortKey(const ModelRow& row) const {
    const auto sorted = [&](size_t count) { return std::span(order).first(count); };
    const auto decides = [&](const std::vector<size_t>& columns, size_t count) {
        return std::ranges::all_of(columns, [&](size_t column) {
            return std::ranges::find(sorted(count), column) != sorted(count).end() &&
                   row.cells[column] != Cell();
        });
    };
    Cells picked;
    for (const size_t column : order) {
        picked.push_back(row.cells[column]);
        const bool pastKey = picked.size() >= key.size();
        if (pastKey &&
            std::ranges::any_of(unique, [&](auto& columns) { return decides(columns, picked.size()); }))
            break;
    }
    return picked;
}

// `descending` goes by position, so both sides must begin with the first column of `order`. Where
// one side ends early and all before is equal, the shorter comes first.
std::strong_ordering ModelBrowse::InOrder(const Cells& a, const Cells& b) const {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (const auto order = a[i] <=> b[i]; order != 0) return descending[i] ? 0 <=> order : order;
    }
    return a.size() <=> b.size();
}

bool ModelBrowse::Before(const ModelRow& a, const ModelRow& b) const {
    const auto order = InOrder(SortKey(a), SortKey(b));
    return order != 0 ? order < 0 : a.serial < b.serial;
}

// A key is ordered against a bound part by part, NULL among the values of a part past the first.
bool ModelBrowse::Passes(const ModelRow& row) const {
    if (!filter.on) return true;
    const Cells value = row.At(key);
    const auto within = [&](const std::optional<ModelBound>& bound, std::strong_ordering side) {
        if (!bound) return true;
        const auto order = InOrder(value, bound->key);
        return order == side || (bound->inclusive && order == 0);
    };
    // A NULL in the first part is filtered out even when both bounds are open.
    return value.front() != Cell() && within(filter.lower, std::strong_ordering::greater) &&
           within(filter.upper, std::strong_ordering::less);
}

std::strong_ordering ModelBrowse::Compare(const ModelRow& row) const {
    Cells value = row.At(key);
    value.resize(search->key.size());
    // A NULL that ends a prefix is sought as it is.
    const auto* prefix = std::get_if<std::string>(&search->key.back());
    // Text is cut to the length sought: for the prefix "ab", a row's "abc" becomes "ab" and counts
    // as equal.
    if (auto* text = std::get_if<std::string>(&value.back()); text && prefix && search->prefix) {
        *text = text->substr(0, prefix->size());
    }
    return InOrder(value, search->key);
}

std::vector<ModelRow> ModelBrowse::View(const std::vector<ModelRow>& rows) const {
    std::vector<ModelRow> view;
    std::ranges::copy_if(rows, std::back_inserter(view), [&](const ModelRow& row) { return Passes(row); });
    std::ranges::sort(view, [&](const ModelRow& a, const ModelRow& b) { return Before(a, b); });
    return view;
}

std::optional<ModelRow> ModelBrowse::Reach(const std::vector<ModelRow>& rows, Direction direction,
                                           int64_t count) {
    if (direction == Direction::First || direction == Direction::Last) written.clear();
    std::vector<ModelRow> view = View(rows);
    // `place` must be set for a step. Its row may be gone by now, since only its values and serial
    // are compared.
    if (direction == Direction::Next) std::erase_if(view, [&](auto& row) { return !Before(*place, row); });
    if (direction == Direction::Previous)
        std::erase_if(view, [&](auto& row) { return !Before(row, *place); });
    if (direction == Direction::Last || direction == Direction::Previous) std::ranges::reverse(view);

    // A copy, so that a move that reaches no row forgets nothing.
    std::vector<Cells> left = written;
    for (const ModelRow& row : view) {
        // Each entry passes over one row: with A written and a view of A, A, B, a count of 1
        // reaches the second A.
        if (const auto passed = std::ranges::find(left, row.cells); passed != left.end()) {
            left.erase(passed);
        } else if (--count == 0) {
            written = left;
            return row;
        }
    }
    return std::nullopt;
}

std::optional<ModelRow> ModelBrowse::Seek(const std::vector<ModelRow>& rows, Direction end) const {
    std::vector<ModelRow> view = View(rows);
    // On ascending keys 2, 4, 6 a search for 5 gives 6 from the first end and 4 from the last.
    // Answers then tells whether the row matched.
    std::erase_if(view,
                  [&](auto& row) { return end == Direction::First ? Compare(row) < 0 : Compare(row) > 0; });
    if (view.empty()) return std::nullopt;
    return end == Direction::First ? view.front() : view.back();
}

}  // namespace zdoldb::test
