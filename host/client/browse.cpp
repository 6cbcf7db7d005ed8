/*
 * Turns each step of a walk into a call on the table's interface, naming the browse by its item. A
 * move takes two calls: one that reads, and one that asks where the read ended, which gives the
 * answer. Searches do the same with Found in place of InRange. The browse only points to its
 * Table, so that object must outlive it and stay where it is.
 */
#include "host/client/browse.h"

#include "host/client/table.h"

namespace zdoldb::host {
namespace {

// The record that a read reaches is the one that a later write changes.
constexpr Bool32 kTakeAsOriginal = true;

// A null pointer stands for an open end. Any other points into `bound`, which must therefore live
// until the call is over.
const CNatTypedValue* pValueOf(const Bound& bound) {
    return bound.value.isNull() ? nullptr : &bound.value.typed();
}

}  // namespace

bool Browse::Read(Direction direction) {
    m_table->Call(&ITable::bBrowseRead, m_item.psz(), direction, kTakeAsOriginal, LockMode::None, kUnused,
                  m_options.bits());
    // Running off the end is no failure of the call, so it has to be asked for separately.
    return InRange();
}

bool Browse::Move(Direction direction, int64_t count) {
    // With Next or Previous, `count` is a distance; with First or Last, it is an ordinal from that
    // end.
    m_table->Call(&ITable::bRead, m_item.psz(), direction, count, kTakeAsOriginal, LockMode::None, kUnused,
                  m_options.bits());
    return InRange();
}

bool Browse::GoToPerMille(int32_t perMille) {
    m_table->Call(&ITable::bGoToPerMille, m_item.psz(), perMille, kUnused, m_options.bits());
    return InRange();
}

bool Browse::Search(const Value& value, Match match, Direction end) {
    // `end` chooses which of several matching records to land on. Unlike in Filter, a NULL is
    // passed on as a value here, not as a null pointer.
    m_table->Call(&ITable::bSearchOnItem, m_item.psz(), &value.typed(), match == Match::Exact,
                  kTakeAsOriginal, LockMode::None, kUnused, end == Direction::First, m_options.bits());
    return Found();
}

void Browse::EndSearch() { m_table->Call(&ITable::bDeactivateKeyFilter, m_item.psz()); }

bool Browse::InRange() {
    Bool32 outOfRange = true;
    m_table->Call(&ITable::bGetOutOfRange, m_item.psz(), &outOfRange);
    return !outOfRange;
}

bool Browse::Found() {
    Bool32 found = false;
    Bool32 inRange = false;
    // The operation reports two states at once; only the first is wanted here.
    m_table->Call(&ITable::bGetBrowseStates, m_item.psz(), &found, &inRange);
    return found;
}

int32_t Browse::PerMille() {
    int32_t perMille = 0;
    m_table->Call(&ITable::bGetPerMillePosition, m_item.psz(), &perMille, kUnused, kUnused);
    return perMille;
}

void Browse::Filter(const Bound& lower, const Bound& upper, IQueryAnalysis* condition) {
    m_table->Call(&ITable::bSetFilter, m_item.psz(), pValueOf(lower), lower.inclusive, pValueOf(upper),
                  upper.inclusive, condition);
}

// Calls the interface directly, so unlike FilterOn it does not throw when the answer is 0.
void Browse::FilterOff() { m_table->api().bDeactivateFilter(m_table->context(), m_item.psz()); }

void Browse::FilterOn() { m_table->Call(&ITable::bReactivateFilter, m_item.psz(), kUnused); }

Position Browse::Save() {
    uint32_t position = 0;
    m_table->Call(&ITable::bSaveBrowsePosition, m_item.psz(), &position, kUnused);
    return Position{position};
}

void Browse::Restore(Position position, Keep keep, RestoreOptions options) {
    // The number alone identifies the position, so no item is passed. Without Keep::Yes it serves
    // for one restore.
    m_table->Call(&ITable::bRestoreBrowsePosition, nValueOf(position), nullptr, keep == Keep::Yes,
                  options.bits());
}

void Browse::AlignWithRecord() {
    m_table->Call(&ITable::bAlignBrowseWithCurrent, m_item.psz(), m_options.bits());
}

}  // namespace zdoldb::host
