/*
 * Does each read, search, filter and count on a browse of the library and on its model, and
 * compares the two. Single moves, searches and restored positions end in Arrive, which checks the
 * record and then makes the row reached the current one. The model's search has to be set before
 * that, since Arrive judges by it whether the row counts as found. Operations are noted before the
 * library is called, so the log also shows one that throws.
 */
#include <algorithm>

#include "tests/e2e/model/scenario.h"

namespace zdoldb::test {
namespace {

constexpr int64_t kPerMille = 1000;

std::string On(const Browse& browse) { return ToUtf8(browse.item()) + ": "; }

std::string Show(const std::optional<ModelBound>& bound) {
    return bound ? test::Show(bound->key) + (bound->inclusive ? " included" : " excluded") : "open";
}

}  // namespace

// A read that reaches no row leaves the browse and the record where they were.
void Scenario::Arrive(Walker& walker, bool reached, const std::optional<ModelRow>& expected) {
    const std::string wanted = expected ? Show(expected->cells) : "no row";
    Note("    -> " + wanted);
    Require(reached == expected.has_value(), "reached " + (reached ? Show(Record()) : "no row"));
    // The stored values may hold more than a record shows, so they are compared in the form that
    // it shows.
    if (expected) Require(Record() == Shown(expected->cells), "reached " + Show(Record()));
    // Without a search every row answers, so Found is then true whenever a row is reached.
    Require(walker.real.Found() == (expected && walker.model.Answers(*expected)), "found is wrong");
    if (!expected) return;

    // A copy of the values as read; a later write to the row does not move the place by itself.
    walker.model.place = expected;
    // After a restore this may be the serial of a deleted row, for which Current gives null.
    m_current = expected->serial;
    m_reader = &walker;
}

void Scenario::Read(Walker& walker, Direction direction) {
    // In the order of the values of Direction, which index it.
    static const char* const kNames[] = {"first", "last", "next", "previous"};
    const int64_t count = m_dice.OneIn(4) ? 1 + m_dice.Below(8) : 1;
    Note(On(walker.real) + kNames[nValueOf(direction)] + " " + std::to_string(count));

    // The model moves first, from its old place, as Arrive overwrites that place.
    const std::optional<ModelRow> expected = walker.model.Reach(m_rows, direction, count);
    Arrive(walker, count == 1 ? walker.real.Read(direction) : walker.real.Move(direction, count), expected);
}

// Place and reader are dropped first, so that a read that finds the table or the filter empty
// leaves neither behind.
void Scenario::ReadFromEnd(Walker& walker) {
    walker.model.search.reset();
    walker.model.place.reset();
    if (m_reader == &walker) m_reader = nullptr;
    Read(walker, m_dice.OneIn(2) ? Direction::First : Direction::Last);
}

void Scenario::Step(Walker& walker) {
    // Without a place the model has nothing to step from, and Reach would read an empty optional.
    if (!walker.model.place) return ReadFromEnd(walker);
    Read(walker, m_dice.OneIn(3) ? Direction::Previous : Direction::Next);
}

// Half of the keys are those of a stored row, NULL included past the first part.
Cells Scenario::RandomKey(const Walker& walker) {
    const ModelRow* row = m_rows.empty() || m_dice.OneIn(2) ? nullptr : &m_dice.Among(m_rows);
    Cells key;
    for (const size_t column : walker.model.key) {
        // From a row with (NULL, 7) the key becomes a drawn value and 7: only the first part is
        // replaced, as no filter lets a NULL through there.
        const bool taken = row && (row->cells[column] != Cell() || !key.empty());
        key.push_back(taken ? row->cells[column] : m_dice.ValueOf(m_shape.columns[column].kind));
    }
    return key;
}

Value Scenario::KeyValue(const Walker& walker, const Cells& key) {
    const auto kindOf = [&](size_t part) { return m_shape.columns[walker.model.key[part]].kind; };
    // Decided by the browse's key and not by the length of `key`, so that one part of a pair still
    // becomes a composite key.
    if (walker.model.key.size() == 1) return ToValue(key.front(), kindOf(0));
    std::vector<Value> components;
    for (size_t part = 0; part < key.size(); ++part) components.push_back(ToValue(key[part], kindOf(part)));
    return m_table->KeyOf(walker.real.item(), components);
}

void Scenario::Search(Walker& walker) {
    ModelSearch search = {RandomKey(walker)};
    const Kind kind = m_shape.columns[walker.model.key.back()].kind;
    search.prefix = (kind == Kind::Code || kind == Kind::Word) && m_dice.OneIn(2);
    if (search.prefix && search.key.size() > 1) {
        // With several parts the prefix is the key without its last part, whose kind decided
        // whether to try one.
        search.key.pop_back();
    } else if (search.prefix) {
        std::string& text = std::get<std::string>(search.key.back());
        // Keeps at least one character and at most all of them: "abcd" is cut to a length of 1 to
        // 4.
        text.resize(1 + m_dice.Below(text.size()));
    }
    const Direction end = m_dice.OneIn(3) ? Direction::Last : Direction::First;
    Note(On(walker.real) + (end == Direction::First ? "find " : "find last ") +
         (search.prefix ? "prefix " : "") + Show(search.key));

    const Value value = KeyValue(walker, search.key);
    const host::Match match = search.prefix ? host::Match::Prefix : host::Match::Exact;
    end == Direction::First ? walker.real.Find(value, match) : walker.real.FindLast(value, match);
    // Seek compares rows with this search, so it is set first. The old place goes, as a search
    // that reaches nothing leaves none.
    walker.model.search = search;
    walker.model.place.reset();
    walker.model.written.clear();
    if (m_reader == &walker) m_reader = nullptr;
    Arrive(walker, walker.real.InRange(), walker.model.Seek(m_rows, end));
}

// Holds whatever the order of equal keys, and deletes some rows on the way. A walk that writes changes
// columns of the rows that it meets beside those of its key, and still meets each row once.
void Scenario::WalkAll(Walker& walker) {
    const bool forward = m_dice.OneIn(2);
    const bool writes = m_dice.OneIn(2);
    Note(On(walker.real) + (forward ? "walk forward" : "walk backward") + (writes ? ", writing" : ""));
    // Taken before the walk, so a row changed on the way is still expected with the values it had,
    // and each meeting strikes one off.
    std::vector<ModelRow> left = walker.model.View(m_rows);
    if (!forward) std::ranges::reverse(left);
    walker.model.search.reset();
    walker.model.place.reset();
    m_reader = nullptr;

    for (bool more = forward ? walker.real.First() : walker.real.Last(); more;
         more = forward ? walker.real.Next() : walker.real.Previous()) {
        const auto row =
            std::ranges::find(left, Record(), [&](const ModelRow& row) { return Shown(row.cells); });
        // Among equal keys any row may come next: with keys 1, 1, 2 left, either 1 passes and 2 is
        // out of turn.
        Require(row != left.end() && row->At(walker.model.key) == left.front().At(walker.model.key),
                "met " + Show(Record()) + " out of turn" +
                    (left.empty() ? std::string() : ", where " + Show(left.front().cells) + " was due"));
        // Delete and Rewrite work on the current row, so it is set before them.
        m_current = row->serial;
        left.erase(row);
        if (m_dice.OneIn(12)) {
            Delete(walker);
        } else if (writes && m_dice.OneIn(2)) {
            Rewrite(walker, BesideKey(walker), {});
        }
    }
    Require(left.empty(), "the walk ended early");
}

void Scenario::SetFilter(Walker& walker) {
    if (m_variant.road == Road::RawText) return;
    const auto randomBound = [&] { return ModelBound{RandomKey(walker), !m_dice.OneIn(3)}; };
    ModelFilter filter = {randomBound(), randomBound(), true};
    // Ordered as the browse goes, so on a descending column the lower bound is the greater value.
    // This needs both bounds, so one is left open only afterwards.
    if (walker.model.KeyBefore(filter.upper->key, filter.lower->key)) std::swap(filter.lower, filter.upper);
    if (m_dice.OneIn(3)) (m_dice.OneIn(2) ? filter.lower : filter.upper).reset();
    Note(On(walker.real) + "filter from " + Show(filter.lower) + " to " + Show(filter.upper));

    const auto real = [&](const std::optional<ModelBound>& bound) {
        return bound ? host::Bound{KeyValue(walker, bound->key), bound->inclusive} : host::Bound{};
    };
    walker.real.Filter(real(filter.lower), real(filter.upper));
    // The table has one filter at a time: setting it on one browse ends that of any other.
    for (Walker& other : m_walkers) other.model.filter.on = false;
    walker.model.filter = filter;
    m_filtered = &walker;
}

void Scenario::SwitchFilter(Walker&) {
    // Acts on the browse whose filter was set last, whichever walker was drawn.
    if (!m_filtered) return;
    bool& on = m_filtered->model.filter.on;
    on = !on;
    Note(On(m_filtered->real) + (on ? "filter on" : "filter off"));
    on ? m_filtered->real.FilterOn() : m_filtered->real.FilterOff();
}

void Scenario::Count(Walker& walker) {
    const bool filtered = m_dice.OneIn(2);
    if (filtered) Step(walker);  // The count takes the filter of the browse that was read last.
    Note(filtered ? "count filtered" : "count");

    const Cells before = Record();
    const int64_t count = m_table->Count(filtered ? ReadOption::KeepBrowse : ReadOptions());
    // The filtered count is compared with the view of the walker that has just stepped, the other
    // with all rows.
    Require(count == std::ssize(filtered ? walker.model.View(m_rows) : m_rows),
            "counted " + std::to_string(count));
    Require(Record() == before, "the count changed the record");
}

// True while the walker was the last to read the current row, and that row still exists with the
// values that were read.
bool Scenario::IsOnRecord(const Walker& walker) {
    return m_reader == &walker && Current() && walker.model.place &&
           walker.model.place->cells == Current()->cells;
}

void Scenario::PerMille(Walker& walker) {
    const std::vector<ModelRow> view = walker.model.View(m_rows);
    const auto row = std::ranges::find(view, m_current, &ModelRow::serial);
    if (!IsOnRecord(walker) || row == view.end()) return;

    Note(On(walker.real) + "per mille");
    const int64_t total = std::ssize(view);
    const int32_t perMille = walker.real.PerMille();
    // Rounds up: the first of 3 rows is at 334, the last at 1000.
    Require(perMille == ((row - view.begin() + 1) * kPerMille + total - 1) / total,
            "gave " + std::to_string(perMille));
    if (walker.model.filter.on) return;

    const auto target = static_cast<int32_t>(m_dice.Below(kPerMille + 1));
    Note(On(walker.real) + "go to per mille " + std::to_string(target));
    walker.model.search.reset();
    walker.model.written.clear();
    // Rounds down, but to no less than the first row: of 3 rows, 0 and 500 give the first and 1000
    // the last. The view holds at least the current row, so there is one to reach.
    Arrive(walker, walker.real.GoToPerMille(target),
           view[std::max<int64_t>(target * total / kPerMille, 1) - 1]);
}

void Scenario::Save(Walker& walker) {
    if (!IsOnRecord(walker) || !walker.real.InRange()) return;
    Note(On(walker.real) + "save " + Show(Current()->cells));
    const Saved saved = {walker.real.Save(), &walker, *Current(), walker.model.search};

    for (const Saved& other : m_saved) {
        if (!Stored(other.row.serial)) continue;
        // Positions count as the same record when their rows hold equal values, so identical rows
        // compare as one. Those whose row is deleted are left out.
        Require(m_table->SameRecord(saved.number, other.number) == (saved.row.cells == other.row.cells),
                "compared wrongly with " + Show(other.row.cells));
    }
    m_saved.push_back(saved);
}

// A position follows the changes of its row, and outlives it.
void Scenario::Restore(Walker&) {
    if (m_saved.empty()) return;
    const size_t index = m_dice.Below(m_saved.size());
    // A copy, since the entry may be erased before it is used.
    const Saved saved = m_saved[index];
    const host::Keep keep = m_dice.OneIn(2) ? host::Keep::Yes : host::Keep::No;
    if (keep == host::Keep::No) m_saved.erase(m_saved.begin() + index);

    Note(On(saved.walker->real) + "restore");
    // Goes to the browse that saved the position, with the search it had then, and not to the
    // walker drawn.
    saved.walker->real.Restore(saved.number, keep);
    saved.walker->model.search = saved.search;
    saved.walker->model.written.clear();
    Arrive(*saved.walker, saved.walker->real.InRange(), saved.row);
}

void Scenario::Align(Walker& walker) {
    // Needs a row that still exists and is the only one with its values, or the browse could come
    // to stand on either twin.
    if (!Current() || HasTwin(*Current())) return;
    Note(On(walker.real) + "align with " + Show(Current()->cells));
    walker.real.AlignWithRecord();
    // The place is set without Arrive, and `m_reader` stays as it was, since nothing has been
    // read.
    walker.model.place = *Current();
    walker.model.written.clear();
}

}  // namespace zdoldb::test
