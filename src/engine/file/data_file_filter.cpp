// The runtime's filters, and counting the records.
#include <algorithm>

#include "engine/file/data_file.h"

namespace zdoldb {
namespace {

// Installs a runtime filter on one browse while switching off those of the browses, counts the
// rows that a filter lets through, and converts between a row's place and a per mille share.
// Counts come from rows already held on the client where these can answer, and otherwise from the
// provider or from SQL texts on CountStatement(). The per mille methods rest on the same counts:
// one turns a row's ordinal into a share, the other turns a share into a row number for bRead.
constexpr int64_t kPerMille = 1000;

// The item of "table.item", or of a name alone.
TextView ItemPart(TextView name) { return name.substr(name.rfind(u'.') + 1); }

}  // namespace

// The column and both bounds are checked before anything is replaced, so a refused bound leaves
// the former filter at work.
bool CNatDataFile::bSetFilter(TextView browse, const FilterRequest& request, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    CNatColumnValue* key = pFindColumn(browse, error);
    if (!key || !bCheckItemHolds(*key, request.lower.value, error) ||
        !bCheckItemHolds(*key, request.upper.value, error))
        return false;

    Ref<CNatBoundsFilter> filter = MakeRef<CNatBoundsFilter>();
    filter->FilterFromBounds(*key, request);
    CNatBrowse& statement = m_browses.Choose(browse, {}, *this);
    // The loop includes the chosen browse, so it has to run before SetCurrentFilter; run
    // afterwards, it would switch off the new filter as well.
    for (const auto& [name, other] : m_browses) DeactivateFilter(name);
    statement.SetCurrentFilter(filter);
    m_filter = std::move(filter);
    return true;
}

// `browse` is set before the filter is installed and so names the key even when bSetFilter then
// fails.
bool CNatDataFile::bFilterOnNamedKey(IQueryAnalysis* condition, CNatString& browse, CNatErrorInfo* error) {
    if (!bCheckOpen(error)) return false;
    const CNatColumnValue* key = piResolveKeyByName(condition);
    if (!key) return Describe(Failure(Err::NoKeyFound), Site{9}).bReport(error);
    browse = key->pszGetItemName();
    return bSetFilter(browse, {.condition = condition}, error);
}

// The first item that is no memo is the last resort. Of the others, a unique key is the best.
const CNatColumnValue* CNatDataFile::piResolveKeyByName(const IQueryAnalysis* condition) const {
    const CNatColumnValue* fallback = nullptr;
    const CNatColumnValue* duplicateKey = nullptr;
    QueryCursor cursor{};
    // Without a condition the loop ends at once and the identifying column decides. If that is
    // null too, bFilterOnNamedKey reports NoKeyFound.
    while (const CNatTypedValue* name = condition ? condition->pNextListedValue(&cursor) : nullptr) {
        if (name->isNull() || name->type() != TypeCode::WideText) continue;
        // "Orders.Id" is looked up as "Id". A name without a dot stays whole, because the position
        // of a failed search plus one wraps round to 0.
        const CNatColumnValue* column = m_record->pFindColumnByName(ItemPart(name->text()));
        if (!column) continue;
        // Given A, then B that allows duplicates, then C that is unique, A becomes the fallback, B
        // is remembered and C is returned. Without C the result is B, and with A alone it is A.
        if (!fallback && !column->bIsMemo()) {
            fallback = column;
        } else if (column->Item().bIsUniqueKey()) {
            return column;
        } else if (!duplicateKey && column->Item().bIsDuplicateKey()) {
            duplicateKey = column;
        }
    }
    if (duplicateKey) return duplicateKey;
    return fallback ? fallback : pGetIdentifyingColumn();
}

// Null when the description has no identifying item or the record has no column of that name.
CNatColumnValue* CNatDataFile::pGetIdentifyingColumn() const {
    const auto item = HostRef<IItemDesc>::Adopt(m_description->piGetIdentifyingItem());
    return item ? m_record->pFindColumnByName(TextOf(item->pszGetName())) : nullptr;
}

void CNatDataFile::ReactivateFilter() {
    if (m_filter) m_filter->SwitchFilter(true);
}

// The filter is only switched off and stays attached to its browse. ReactivateFilter can switch on
// again just the one in m_filter.
void CNatDataFile::DeactivateFilter(TextView browse) {
    const CNatBrowse* statement = m_browses.pFind(browse);
    if (statement && statement->pGetCurrentFilter()) statement->pGetCurrentFilter()->SwitchFilter(false);
}

bool CNatDataFile::bCountRecords(int64_t& count, CountFlags flags, ReadOptions options,
                                 CNatErrorInfo* error) {
    // Every failure leaves -1, since the result is gathered in `counted` and handed over at the
    // end. Without CountFlag::Stored nothing is counted and the answer is 0.
    count = -1;
    if (!bCheckOpen(error)) return false;
    int64_t counted = 0;
    const CNatBrowse* browse = options.has(ReadOption::KeepBrowse) ? m_browses.pCurrent() : nullptr;
    if (flags.has(CountFlag::Stored) &&
        !bCountFiltered(browse, browse ? browse->pGetActiveFilter() : nullptr, counted, error)) {
        return false;
    }
    count = counted;
    return true;
}

// `browse`, which may be null, answers from its cache when it was read to be kept.
bool CNatDataFile::bCountFiltered(const CNatBrowse* browse, const CNatBoundsFilter* filter, int64_t& count,
                                  CNatErrorInfo* error) {
    // Three sources are tried in turn: the deferred result of a query, the cache of the browse,
    // and the provider.
    CNatDeferredResult* deferred = m_query.bIsBased() ? pGetDeferredResult() : nullptr;
    // An incomplete result is passed over when the database can count the query as a subquery,
    // which spares fetching the remaining rows. When it cannot, pGetAllRows has to read them all
    // first.
    if (deferred && deferred->bHasFilter(filter) &&
        (deferred->bIsComplete() || bRunsQueryAsWritten() || !m_connection->bSupportsQueryAsSubquery())) {
        const CNatRowCache* rows = deferred->pGetAllRows(error);
        if (rows) count = rows->nLiveCount();
        return rows != nullptr;
    }
    if (browse && browse->nGetReadOptions().has(ReadOption::KeepBrowse)) {
        if (const std::optional<int64_t> cached = browse->GetCachedRowCount(filter)) {
            count = *cached;
            return true;
        }
    }
    return Provider().bCount(filter, count, error);
}

bool CNatDataFile::bCountBySql(const CNatBoundsFilter* filter, int64_t& count, CNatErrorInfo* error) {
    return CountStatement().bCountRows({.filter = filter}, count, error);
}

bool CNatDataFile::bCountRecordsRelative(const BrowseOrder& order, const CNatRecordSnapshot& row,
                                         const CNatBoundsFilter* filter, int64_t& count,
                                         CNatErrorInfo* error) {
    // The key filter holds the row's values of the deciding items and is turned to Previous, so it
    // takes in the rows ahead of `row` in this order. `filter` narrows them further.
    CNatFilter before;
    if (!before.bInitForKey(order.DecidingItems(row), row, error)) return false;
    before.RestartFilter(Direction::Previous);
    return CountStatement().bCountRows({&before, filter}, count, error);
}

int64_t CNatDataFile::nCountRowsLike(const CNatRecordSnapshot& row, std::span<const SortItem> items) {
    // 0 stands for "not known" as well as for "no such row", because no error is passed on.
    // Callers must not take it as proof that the row is absent.
    CNatFilter sameValues;
    int64_t count = 1;
    if (!bRowsCanBeSelected() || !sameValues.bInitForKey(items, row, nullptr)) return 0;
    return CountStatement().bCountRows({.keyFilter = &sameValues}, count, nullptr) ? count : 0;
}

// The count includes the row itself: 1 means that it has no twin, and 0 that the rows could not be
// counted. When the compared values identify the row, the answer is 1 without asking the database.
int64_t CNatDataFile::nCountTwins(const CNatRecordSnapshot& row) {
    // Where the database sorts memos, rows that differ in one alone are not twins.
    const Compare values = m_record->Connection().bCanSortMemos() ? Compare::WithMemos : Compare::RecordOnly;
    CNatFilter sameValues;
    bool identifies = false;
    if (!bRowsCanBeSelected() || !bInitRowFilter(*m_record, row, values, sameValues, identifies, nullptr))
        return 0;
    int64_t count = 1;
    if (!identifies && !CountStatement().bCountRows({.keyFilter = &sameValues}, count, nullptr)) return 0;
    if (identifies || count < 2 || values == Compare::WithMemos || m_record->MemoColumns().empty())
        return count;

    // Elsewhere the browses tell rows apart by their memos, so only those with the row's memos are twins.
    KeptRecord kept;
    // Reading the candidates overwrites the record's snapshot, so the record is kept first and put
    // back afterwards. If either step fails, the count without memos is returned.
    if (!m_record->bKeepRecord(kept, nullptr)) return count;
    int64_t twins = 0;
    bool read = CountStatement().bSelectRows({.keyFilter = &sameValues}, {}, nullptr);
    // RanOff is the regular end. Any other outcome than Reached clears `read`, which ends the loop
    // and discards the partial number of twins.
    for (ReadOutcome outcome;
         read && (outcome = CountStatement().nReadNextRow(nullptr)) != ReadOutcome::RanOff;) {
        read = outcome == ReadOutcome::Reached;
        if (read && bEqualSnapshots(m_record->CurrentSnapshot(), row, Compare::WithMemos)) ++twins;
    }
    CountStatement().Reset();
    if (!m_record->bPutBack(kept, nullptr)) return count;
    // If three rows match without memos and two of them have the row's memos, the result is 2;
    // after a failed read it is 3. The row itself counts even if no row read was equal to it.
    return read ? std::max<int64_t>(twins, 1) : count;
}

bool CNatDataFile::bGetPerMillePosition(TextView name, int32_t& perMille, CNatErrorInfo* error) {
    perMille = -1;
    CNatBrowse* browse = m_browses.pFind(name);
    if (!browse || !browse->bIsPositioned()) {
        return Describe(Failure(Err::NoCurrentRecord, pszGetTableName()), Site{1}, name).bReport(error);
    }
    int64_t total = 0;
    int64_t before = 0;
    if (!bCountBrowse(*browse, total, error) ||
        (total != 0 && !browse->bCountRowsBefore(total, before, error))) {
        return false;
    }
    // The ordinal is held between 1 and the total, so the share cannot pass 1000 even when
    // `before` already equals the total.
    const int64_t ordinal = std::clamp<int64_t>(before + 1, 1, std::max<int64_t>(total, 1));
    // Rounded up, so that the first row never gives 0: row 1 of 3 gives (1000 + 2) / 3 = 334, and
    // row 1 of 5000 gives 5999 / 5000 = 1. An empty browse gives 1.
    perMille = total == 0 ? 1 : static_cast<int32_t>((ordinal * kPerMille + total - 1) / total);
    return true;
}

// An unknown browse is no error, and nothing is read. A share of 0 needs no count and leads to row
// 1; 500 of 8 rows leads to row 4, and 334 of 3 rows back to row 1.
bool CNatDataFile::bGoToPerMille(TextView name, int32_t perMille, ReadOptions options, CNatErrorInfo* error) {
    CNatBrowse* browse = m_browses.pFind(name);
    if (!browse) return true;
    int64_t total = 0;
    if (!bCheckOpen(error) || (perMille > 0 && !bCountBrowse(*browse, total, error))) return false;
    return bRead({.browse = name,
                  .count = std::max<int64_t>(perMille * total / kPerMille, 1),
                  .options = options | browse->nGetReadOptions() | ReadOption::ThroughDeferredResult},
                 error);
}

bool CNatDataFile::bCountBrowse(CNatBrowse& browse, int64_t& total, CNatErrorInfo* error) {
    // This comes before the test for deferred rows because it can move the browse onto the
    // deferred result or drop that result.
    if (browse.bIsPositioned() && !bChooseRowsToContinue(browse, error)) return false;
    if (!browse.bIsOnDeferredRows()) return bCountFiltered(&browse, browse.pGetActiveFilter(), total, error);
    const CNatRowCache* rows = m_deferred->pGetAllRows(error);
    if (rows) total = rows->nLiveCount();
    return rows != nullptr;
}

}  // namespace zdoldb
