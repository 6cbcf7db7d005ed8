// What a browse selects: its order, and how many rows at a time.
#include <algorithm>

#include "engine/file/data_file.h"
#include "engine/statement/browse.h"

namespace zdoldb {
namespace {

// A long move is left to the database but for its last rows, which a move back then finds in the cache.
constexpr int64_t kLastRowsOfLongMove = 10;
constexpr int64_t kSmallBlock = 20;

// The options that a result cannot change once it is open.
constexpr ReadOptions kOptionsOfResult = kWithoutRowCache | ReadOption::Distinct;

// A real that went to the database and back may no longer equal itself.
bool bIsInexact(const SortItem& item) {
    return bIsOneOf(item.column->nGetItemType(), ColumnType::Float, ColumnType::Double);
}

}  // namespace

bool CNatBrowse::bSetBrowse(TextView item, ReadOptions options, CNatErrorInfo* error) {
    CNatColumnValue* column = nullptr;
    if (!item.empty() && !options.has(ReadOption::QueryOrder)) {
        column = File().pFindColumn(item, error);
        if (!column) return false;
    }

    // A text that is not analysed gives the same rows whatever is asked of it.
    const bool otherRows =
        column != m_item || options.only(kOptionsOfResult) != m_options.only(kOptionsOfResult);
    if (otherRows && !m_onDeferredRows && !File().bRunsQueryAsWritten()) DropWindow();
    if (column != m_item || !m_positioned) {
        m_order = MakeOrder(column);
        m_item = column;
        m_clientIndex = nullptr;
        m_inResult = false;
    }
    m_options = options;
    return true;
}

BrowseOrder CNatBrowse::MakeOrder(CNatColumnValue* item) const {
    if (item) return BrowseOrder::AlongItem(Record(), *item);
    const bool analysed = File().pGetQuerySnapshot() && !File().bRunsQueryAsWritten();
    return analysed ? BrowseOrder::OfQuery(Record()) : BrowseOrder();
}

bool CNatBrowse::bCanBrowseFile() const {
    return File().bRowsCanBeSelected() && m_order.bFollowsFromValues();
}

CNatBoundsFilter* CNatBrowse::pGetActiveFilter() const {
    return m_filter && m_filter->bIsOn() ? m_filter.get() : nullptr;
}

SelectRequest CNatBrowse::BrowseSelect(Direction direction) const {
    return {.rows = {&m_keyFilter, m_filter.get()},
            .order = &m_order,
            .ownOrder = m_item == nullptr,
            .backwards = !bIsForward(direction),
            .options = m_options,
            .browseItem = m_item};
}

// `count` becomes the ordinal, within the result, of the row that is wanted.
bool CNatBrowse::bRunBrowseSelect(Direction direction, int64_t& count, CNatErrorInfo* error) {
    if (!bRunWindowSelect(BrowseSelect(direction), PlanFirstFetch(count), error)) return false;
    SetRowCacheMode(!m_options.has(kWithoutRowCache));
    return true;
}

bool CNatBrowse::bRunDeferredSelect(const CNatColumnValue* orderItem, CNatErrorInfo* error) {
    const BrowseOrder order = orderItem ? m_order : MakeOrder(nullptr);
    const SelectRequest request{.rows = {.filter = m_filter.get()},
                                .order = &order,
                                .ownOrder = orderItem == nullptr,
                                .options = m_options.without(kWithoutRowCache),
                                .browseItem = m_item};
    if (!bRunWindowSelect(request, {}, error)) return false;
    SetRowCacheMode(true);
    return true;
}

bool CNatBrowse::bRunWindowSelect(const SelectRequest& request, RowLimit limit, CNatErrorInfo* error) {
    Close();
    if (File().bRunsQueryAsWritten() && pGetActiveFilter()) {
        return Describe(Failure(Err::FilterOnRawQuery), Unit::DataFile, Site{15}).bReport(error);
    }
    const Ref<CNatSqlText> select = piNewTextBuilder();
    if (!bBuildSelect(*this, request, *select, error)) return false;
    select->SetRowLimit(limit);
    if (!bRunText(*select, request.options, error) || !File().bDescribeFromStatement(*this, error))
        return false;

    m_window = {.usable = true,
                .reversed = select->bIsReverseOrder(),
                .fromStart = limit.offset < 1,
                .limit = limit.rows,
                .filter = FilterHolder(m_filter.get())};
    return true;
}

void CNatBrowse::TakeResultAsBrowse() { m_window = {.usable = true}; }

// Most windows of a search hold a row or two, and making a cache costs more than filling one. So the
// cache of the last window serves the next, once nothing else holds it.
void CNatBrowse::SetRowCacheMode(bool on) {
    m_onDeferredRows = false;
    m_cache = nullptr;
    EmptyWindowCache();
    if (!on) return;
    if (!m_windowCache) m_windowCache = MakeRef<CNatRowCache>();
    m_cache = m_windowCache;
    m_cache->SwitchOn();
    Result().EnableRowBookmarks();
}

// Its rows go at once, as they would go with the cache.
void CNatBrowse::EmptyWindowCache() {
    if (!m_windowCache) return;
    if (m_windowCache->bHeldOnlyOnce()) {
        m_windowCache->Recycle();
    } else {
        m_windowCache = nullptr;
    }
}

// The block always reaches the row that is wanted. Only a database that takes LIMIT is sent one at all.
RowLimit CNatBrowse::PlanFirstFetch(int64_t& count) const {
    const int64_t block = Connection().Settings().cacheSize;
    const bool writesLimit = Connection().Dbms().rowLimit == RowLimitForm::Limit;
    if (block < 1 || !writesLimit || !bOrderAllowsBlockFetch()) return {};
    if (count < block) return {.rows = block};

    // Rows that are skipped unseen can be neither twins nor the rest of a search.
    const bool inSearch = m_keyFilter.bIsOn() && m_keyFilter.nGetWindow() == KeyWindow::Equal;
    if (!m_order.bIsTotal() || inSearch) return {.rows = count};

    const int64_t lastRows = block > kSmallBlock ? kLastRowsOfLongMove : block / 3 + 1;
    return {.rows = block, .offset = std::exchange(count, lastRows) - lastRows};
}

// The next block is selected by the values of the last row of this one.
bool CNatBrowse::bOrderAllowsBlockFetch() const {
    return bCanBrowseFile() && !File().nGetQueryModes().has(QueryMode::HasJoin) &&
           !m_options.has(ReadOption::ForwardOnly) &&
           std::ranges::none_of(m_order.DecidingItems(ConditionItems()), bIsInexact);
}

}  // namespace zdoldb
