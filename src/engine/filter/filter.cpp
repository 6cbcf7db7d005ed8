/*
 * Builds the conditions that restrict a browse and decides which of them is in force. InitFilter,
 * bInitForKey and FilterFromBounds turn values into condition trees and hand them to Start, which
 * switches the filter on at the `Equal` window. bNeedsRestart and RestartFilter then move from
 * window to window, and piGetActiveCondition gives the condition of the current one.
 * bAppendFilterSql joins the active conditions of two filters and writes them, while
 * bInitRowFilter chooses the columns by which one row is found again.
 */
#include "engine/filter/filter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/tm_date_time.h"
#include "engine/filter/composite_key.h"
#include "engine/filter/key_condition.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

using enum ConditionOp;

// A text that ends in a NUL is meant whole. Answers whether it did, and cuts the NUL off.
bool bCutFinalNul(CNatTypedValue& value) {
    // Both the narrow and the wide text are tested, so either kind of value may carry the NUL:
    // "ab" followed by a NUL becomes "ab", meant whole.
    const bool terminated = value.ansiText().ends_with('\0') || value.text().ends_with(u'\0');
    if (terminated) CutText(value, 1);
    return terminated;
}

// A whole value that stops short has the empty value in the components that it does not reach.
std::vector<KeyPart> SearchedParts(CNatColumnValue& key, const CNatTypedValue& value, KeyMatch match) {
    const bool isPrefix = match == KeyMatch::Prefix;
    std::vector<KeyPart> parts =
        SplitCompositeKey(key, value.bytes(), isPrefix ? KeyEnd::MayBePadding : KeyEnd::Value).parts;
    if (isPrefix) {
        // Only the last component reached can be incomplete; those before it are matched whole.
        if (!parts.empty()) parts.back().isPrefix = true;
        MarkNullParts(parts);
        return parts;
    }
    const std::vector<SortItem> columns = KeyColumns(key);
    // The parts follow the key's columns in order, so the missing ones start at parts.size(): one
    // part of a three-column key gets two more. A date or time has no empty value and takes NULL.
    for (const SortItem& item : std::span(columns).subspan(parts.size())) {
        const TypeCode type = item.column->nGetValueType();
        parts.push_back({item, bIsDateOrTimeType(type) ? CNatTypedValue::Null(type) : CNatTypedValue(type)});
    }
    MarkNullParts(parts);
    return parts;
}

// The database may keep a date-time finer than the record, which holds it to the millisecond: the value
// stands for its whole millisecond, as the start of a date-time that its digits are.
void TakeAsItsMillisecond(KeyPart& part) {
    if (part.value.type() != TypeCode::DateTime) return;
    const CNatTmDateTime time(DateTimeToSystemTime(part.value.raw<CNatDateTime>()));
    // 12:00:00.123 then covers everything from .123 up to, but without, .124. It has to be text,
    // because piGenericRangeLeaf treats only texts as prefixes.
    part.value = CNatTypedValue::FromText(time.FormatDateTimeMs(), TypeCode::WideText);
    part.isPrefix = true;
}

// The database compares a value of a listed column with a number in the order that it sorts it.
void TakeAsItsRank(KeyPart& part) {
    const std::optional<CNatString> text = part.value.ToText();
    const std::optional<int64_t> rank =
        text ? part.item.column->pGetListedValues()->nRankOf(*text) : std::nullopt;
    // A value that is not in the list has no rank and is compared as it is.
    if (!rank) return;
    part.value = CNatTypedValue::From(*rank);
    part.isRank = true;
}

bool bIsOneValue(const Bound& lower, const Bound& upper) {
    return lower.value && upper.value && lower.inclusive && upper.inclusive &&
           bTypedValuesEqual(*lower.value, *upper.value);
}

Ref<CNatCondition> piRangeCondition(CNatColumnValue& key, Bound lower, Bound upper) {
    // A range from 5 to 5 with both ends included becomes one equality; if either end is excluded,
    // it stays a pair of comparisons.
    if (bIsOneValue(lower, upper))
        return piBoundCondition(key, *lower.value, Equal, ConditionFlag::LowerBound);
    // The bounds come in the order of the browse, also where only one is given.
    if (key.Item().bIsDescending(kWholeKey)) std::swap(lower, upper);

    // An end without a value is a null operand of the AND. Each bound carries its own `inclusive`,
    // which has therefore moved along with any swap above.
    const auto end = [&](const Bound& bound, ConditionOp op, ConditionFlag side) {
        return bound.value ? piBoundCondition(key, *bound.value, op, side) : nullptr;
    };
    return CNatCondition::piNewNode(
        And, end(lower, lower.inclusive ? GreaterOrEqual : Greater, ConditionFlag::LowerBound),
        end(upper, upper.inclusive ? LessOrEqual : Less, ConditionFlag::UpperBound));
}

}  // namespace

void CNatFilter::InitFilter(CNatColumnValue& key, const CNatTypedValue& value, KeyMatch match) {
    if (key.bIsCompositeKey()) {
        const std::vector<KeyPart> parts = SearchedParts(key, value, match);
        const auto window = [&](ConditionOp op) {
            // All three windows of a composite key are built at once, unlike those of a single
            // column below.
            return piKeyCondition(parts, op, ConditionFlag::EmptyIsNoPrefix);
        };
        return Start({window(Less), window(Equal), window(Greater)});
    }
    KeyPart part{.item = {&key}, .value = value};
    // The cut must come first in this test, since && would otherwise skip it for a whole match and
    // leave the NUL in the value.
    part.isPrefix = !bCutFinalNul(part.value) && match == KeyMatch::Prefix;
    Start({.equal = piKeyCondition({&part, 1}, Equal)});
    // Set after Start, which clears it. It lets piGetActiveCondition derive the other windows from
    // this equality.
    m_aroundEqual = true;
}

bool CNatFilter::bInitForKey(std::span<const SortItem> items, const CNatRecordSnapshot& row,
                             std::span<const WrittenValue> written, CNatErrorInfo* error) {
    std::vector<KeyPart> parts;
    for (const SortItem& item : items) {
        KeyPart& part = parts.emplace_back(KeyPart{item, {}});
        const auto text = std::ranges::find(written, item.column, &WrittenValue::column);
        // A written text takes the place of the snapshot's value and skips the adjustments for
        // milliseconds and ranks.
        if (text != written.end()) {
            part.value = text->text;
            part.isWritten = true;
            continue;
        }
        // A failed read returns before Start, so the filter keeps its former conditions and state.
        if (!row.bReadSnapshotColumn(*item.column, part.value, error)) return false;
        if (item.column->bIsCutInRecord() && !part.value.isNull()) TakeAsItsMillisecond(part);
        if (item.column->pGetListedValues() && !part.value.isNull()) TakeAsItsRank(part);
    }
    Start({piKeyCondition(parts, Less), piKeyCondition(parts, Equal), piKeyCondition(parts, Greater)});
    return true;
}

void CNatFilter::Start(Conditions conditions) {
    // Replaces all three windows, so nothing derived from an earlier value survives when a filter
    // is used again.
    m_conditions = std::move(conditions);
    m_aroundEqual = false;
    m_window = KeyWindow::Equal;
    m_on = true;
}

bool CNatFilter::bNeedsRestart(Direction move) const {
    // A value without any part matches every row, so that nothing lies around it.
    if (!m_on || !m_conditions.equal) return false;
    // From `Equal` there is a window either way. From `After`, a move to the next row finds none,
    // but a move back finds `Equal`.
    return m_window != (move == Direction::Next ? KeyWindow::After : KeyWindow::Before);
}

void CNatFilter::RestartFilter(Direction move) {
    // Either outer window leads back to `Equal` whatever the move, so bNeedsRestart has to be
    // asked first.
    if (m_window != KeyWindow::Equal) {
        m_window = KeyWindow::Equal;
    } else {
        m_window = move == Direction::Next ? KeyWindow::After : KeyWindow::Before;
    }
}

Ref<CNatCondition> CNatFilter::piGetActiveCondition() const {
    if (!m_on) return nullptr;
    if (m_window == KeyWindow::Equal) return m_conditions.equal;
    const bool after = m_window == KeyWindow::After;
    Ref<CNatCondition>& around = after ? m_conditions.after : m_conditions.before;
    // `around` refers to the stored condition, so the range is made once and reused until the next
    // Start.
    if (!around && m_aroundEqual) around = m_conditions.equal->piTurnEqualsIntoRange(after ? Greater : Less);
    return around;
}

void CNatBoundsFilter::FilterFromBounds(CNatColumnValue& key, const FilterRequest& request) {
    Ref<CNatCondition> hostCondition;
    if (request.condition) hostCondition = CNatCondition::piNewCompiledLeaf(*request.condition, key.Owner());
    // Only `equal` is given and m_aroundEqual stays false, so the outer windows have no condition.
    Start({.equal = CNatCondition::piNewNode(And, piRangeCondition(key, request.lower, request.upper),
                                             std::move(hostCondition))});
}

bool bInitRowFilter(const CNatRecordContext& record, const CNatRecordSnapshot& row, Compare values,
                    CNatFilter& filter, bool& identifies, CNatErrorInfo* error) {
    CNatColumnValue* key = record.pFindIdentifyingColumn(row);
    // Set before the filter is built, so it holds an answer even when the call fails.
    identifies = key != nullptr;
    if (key) return filter.bInitForKey(KeyColumns(*key), row, error);

    // Without such a key, other rows with the same values match as well. Computed columns are left
    // out, and memos take part only on request.
    std::vector<SortItem> items;
    for (CNatColumnValue* column : record.FieldColumns()) {
        const bool taken = !column->bIsMemo() || values == Compare::WithMemos;
        if (taken && !column->bIsComputedColumn()) items.push_back({column});
    }
    return filter.bInitForKey(items, row, error);
}

bool bAppendFilterSql(CNatSqlText& dialect, const CNatFilter* keyFilter, const CNatFilter* filter,
                      EmptyValues empties, CNatErrorInfo* error) {
    const auto conditionOf = [](const CNatFilter* one) {
        return one ? one->piGetActiveCondition() : nullptr;
    };
    const Ref<CNatCondition> both =
        CNatCondition::piNewNode(And, conditionOf(keyFilter), conditionOf(filter));
    // With nothing to restrict, no text is appended and the call succeeds.
    return !both || both->bAppendConditionSql(dialect, empties, error);
}

}  // namespace zdoldb
