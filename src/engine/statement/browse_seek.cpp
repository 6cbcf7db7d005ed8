// Finding a row again by its values, when the result that it was read in is of no more use.
#include <algorithm>
#include <vector>

#include "engine/description/column_shape.h"
#include "engine/file/data_file.h"
#include "engine/statement/browse.h"
#include "engine/statement/internal_query.h"

namespace zdoldb {
namespace {

// Where a place lies among the rows of a cache: the rows before it, and the first row after it.
struct Neighbours {
    int32_t before;
    int32_t firstAfter;
};

std::vector<int32_t> RowsLike(const CNatRowCache& rows, const CNatRecordSnapshot& like) {
    std::vector<int32_t> found;
    const Ref<CNatRecordSnapshot> row = MakeRef<CNatRecordSnapshot>();
    for (int32_t index = 0; index < rows.nRowCount(); ++index) {
        rows.LoadRecord(*row, index);
        if (bEqualSnapshots(*row, like, Compare::RecordOnly)) found.push_back(index);
    }
    return found;
}

// The database's "=" may be looser than the record's, so not every row of the cache is a twin.
Neighbours LocateAmongTwins(const CNatRowCache& rows, const BrowsePlace& place) {
    const std::vector<int32_t> twins = RowsLike(rows, *place.row);
    if (twins.empty()) return {0, 0};

    const bool beyondLast = place.twin.before >= std::ssize(twins);
    const int32_t index = beyondLast ? twins.back() : twins[static_cast<size_t>(place.twin.before)];
    if (!place.twin.gone) return {index, index + 1};
    return beyondLast ? Neighbours{index + 1, index + 1} : Neighbours{index, index};
}

// The gap that a row has left among rows that the record holds alike, where the database orders them by
// values finer than the record's: after the row that came before it, or before the one that came after.
// A row beside it that is not among them lies beyond them. Without either, the row that a write has made
// of it stands where it stood, and has been met.
std::optional<Neighbours> LocateGap(const CNatRowCache& rows, const CNatRecordSnapshot* before,
                                    const CNatRecordSnapshot* after, const CNatRecordSnapshot* became) {
    const auto only = [&](const CNatRecordSnapshot* row) {
        const std::vector<int32_t> found = row ? RowsLike(rows, *row) : std::vector<int32_t>();
        return found.size() == 1 ? std::optional(found.front()) : std::nullopt;
    };
    const std::optional<int32_t> previous = only(before);
    const std::optional<int32_t> next = only(after);
    const int32_t end = rows.nRowCount();
    if (previous) return Neighbours{*previous + 1, *previous + 1};
    if (next) return Neighbours{*next, *next};
    if (after) return Neighbours{end, end};
    if (before) return Neighbours{0, 0};
    if (const std::optional<int32_t> written = only(became)) return Neighbours{*written, *written + 1};
    return std::nullopt;
}

// An order of the rows that the database's order leaves tied. Any order does, so long as every read of
// the rows agrees on it: by the record's bytes, then by the memos that the order leaves out, NULL first and
// then byte by byte. The database's "=" may be looser than the record's, so the record takes part.
int nCompareTies(std::span<const CNatColumnValue* const> memos, const CNatRecordSnapshot& a,
                 const CNatRecordSnapshot& b) {
    const std::span<const std::byte> x = a.pGetRecord()->Image();
    const std::span<const std::byte> y = b.pGetRecord()->Image();
    if (const auto order = std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
        order != 0)
        return order < 0 ? -1 : 1;
    for (const CNatColumnValue* column : memos) {
        const auto index = static_cast<size_t>(column->nGetBoundIndex());
        const CNatValue* first = a.Memos().pAt(index);
        const CNatValue* second = b.Memos().pAt(index);
        const bool firstNull = !first || first->isNull();
        const bool secondNull = !second || second->isNull();
        if (firstNull || secondNull) {
            if (firstNull != secondNull) return firstNull ? -1 : 1;
            continue;
        }
        const ByteView p = first->bytes();
        const ByteView q = second->bytes();
        const auto order = std::lexicographical_compare_three_way(p.begin(), p.end(), q.begin(), q.end());
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return 0;
}

// The rows of a result that holds only ties, in their order on the client.
struct Ties {
    std::vector<int32_t> indexes;
    std::vector<Ref<CNatRecordSnapshot>> rows;

    Ties(const CNatRowCache& cache, std::span<const CNatColumnValue* const> memos) {
        std::vector<std::pair<int32_t, Ref<CNatRecordSnapshot>>> found;
        for (int32_t index = 0; index < cache.nRowCount(); ++index) {
            if (cache.bIsDeleted(index)) continue;
            Ref<CNatRecordSnapshot> row = MakeRef<CNatRecordSnapshot>();
            if (cache.bMoveInRowCache(*row, index, nullptr)) found.emplace_back(index, std::move(row));
        }
        std::ranges::stable_sort(found, [&](const auto& a, const auto& b) {
            return nCompareTies(memos, *a.second, *b.second) < 0;
        });
        for (auto& [index, row] : found) {
            indexes.push_back(index);
            rows.push_back(std::move(row));
        }
    }

    int32_t nCount() const { return static_cast<int32_t>(indexes.size()); }
};

// Where a place lies among ties in the order of their memos: among those with its memos, as the how
// many-th of them, or in the gap that it left there.
Neighbours LocateByMemos(const Ties& ties, const BrowsePlace& place,
                         std::span<const CNatColumnValue* const> memos) {
    int64_t less = 0;
    int64_t same = 0;
    for (const Ref<CNatRecordSnapshot>& row : ties.rows) {
        const int order = nCompareTies(memos, *row, *place.row);
        less += order < 0 ? 1 : 0;
        same += order == 0 ? 1 : 0;
    }
    if (!place.twin.gone && same > 0) {
        const auto index = static_cast<int32_t>(less + std::min(place.twin.before, same - 1));
        return {index, index + 1};
    }
    const auto index = static_cast<int32_t>(less + std::min(place.twin.before, same));
    return {index, index};
}

// A value that the record holds cut stands for all the rows that share it there, whose order among
// themselves only the database knows: the items of a seek end with it, and those rows are sought as ties.
// NULL is no cut value.
std::span<const SortItem> SeekItems(std::span<const SortItem> items, const CNatRecordSnapshot& row) {
    const auto cut = std::ranges::find_if(items, [&](const SortItem& item) {
        return item.column->bIsCutInRecord() && row.pGetRecord()->bIsPresent(item.column->Item());
    });
    return cut == items.end() ? items : items.first(static_cast<size_t>(cut - items.begin()) + 1);
}

// The table that a column's values come from, as the query names it; empty where that is not known.
TextView SourceTableOf(const CNatColumnValue& column, const CNatDataFile& file) {
    if (!file.bIsQueryBased()) return file.pszGetTableName();
    const CNatColumnDesc* item = column.pGetQueryItem();
    return item ? item->pszGetSourceTable() : TextView();
}

bool bEndsWithCutValue(std::span<const SortItem> items, const CNatRecordSnapshot& row) {
    return !items.empty() && items.back().column->bIsCutInRecord() &&
           row.pGetRecord()->bIsPresent(items.back().column->Item());
}

}  // namespace

using enum ReadOutcome;

const BrowsePlace& CNatBrowse::GetPlace() {
    if (!m_inResult || m_twinsCounted) return m_place;
    if (!m_clientIndex && !m_order.bIdentifies(*m_place.row)) {
        // A result that runs backwards has passed the twins that come after the row.
        const int64_t passed = nTwinsPassed();
        // Twins tie on every item of the order, which the memos are among where the database sorts them.
        const auto twins = [&] {
            return File().nCountRowsLike(*m_place.row, m_order.DecidingItems(*m_place.row));
        };
        m_place.twin.before = m_window.reversed ? std::max<int64_t>(twins() - 1 - passed, 0) : passed;
    }
    m_twinsCounted = true;
    return m_place;
}

int64_t CNatBrowse::nTwinsPassed() const {
    if (!m_cache) return m_twinsFetched;
    int64_t passed = 0;
    const Ref<CNatRecordSnapshot> row = MakeRef<CNatRecordSnapshot>();
    // Rows that differ in a memo that the order leaves out are told apart here, so they are no twins.
    const std::vector<const CNatColumnValue*> memos = MemosLeftOut();
    const auto memoDiffers = [&](const CNatColumnValue* memo) {
        return bDifferIn(*memo, *m_place.row, *row);
    };
    for (int32_t index = m_place.cacheIndex - 1; index >= 0; --index) {
        if (m_cache->bIsDeleted(index)) continue;
        // The memos too, which the order may be decided by.
        if (!m_cache->bMoveInRowCache(*row, index, nullptr) ||
            !bEqualSnapshots(*row, *m_place.row, Compare::RecordOnly) ||
            m_order.bSeparates(*m_place.row, *row))
            break;
        if (!std::ranges::any_of(memos, memoDiffers)) ++passed;
    }
    return passed;
}

void CNatBrowse::GiveUpResult() {
    GetPlace();
    DropWindow();
}

ReadOutcome CNatBrowse::nReseek(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (!bCanBrowseFile()) {
        return nReachedIf(Describe(Failure(Err::CannotReseek), Unit::DataFile, Site{28}).bReport(error));
    }
    GiveUpResult();
    m_keyFilterIsSearch = false;
    const CNatRecordSnapshot& row = *m_place.row;
    const std::span<const SortItem> items = SeekItems(m_order.DecidingItems(row), row);
    if (!bLearnListedValues(items, error) || !m_keyFilter.bInitForKey(items, row, m_place.written, error))
        return Failed;

    const bool cut = bEndsWithCutValue(items, row);
    // The twins of a row that the record cannot hold cannot be read to be counted.
    if ((!m_order.bIdentifies(row) && m_place.written.empty()) || cut) {
        const ReadOutcome outcome = nMoveAmongTwins(direction, count, cut, error);
        if (outcome != RanOff) return outcome;
    }
    m_keyFilter.RestartFilter(direction);
    return nReadNewWindow(direction, count, error);
}

// A seek compares the values of a text column as the database orders them, which may be by a list of the
// column's own. The columns learn theirs at the first seek that compares a text, table by table.
bool CNatBrowse::bLearnListedValues(std::span<const SortItem> items, CNatErrorInfo* error) {
    CNatRecordContext& record = Record();
    const auto comparesText = [](const SortItem& item) { return bIsTextColumn(item.column->nGetItemType()); };
    if (record.bHasListedValues() || Connection().pszGetListedColumnsQuery().empty() ||
        std::ranges::none_of(items, comparesText))
        return true;

    std::vector<TextView> tables;
    for (const CNatColumnValue* column : record.FieldColumns()) {
        const TextView table = SourceTableOf(*column, File());
        const auto same = [&](TextView other) { return bEqualsNoCase(other, table); };
        if (!table.empty() && std::ranges::none_of(tables, same)) tables.push_back(table);
    }
    for (const TextView table : tables) {
        if (!bLearnListedValuesOf(table, error)) return false;
    }
    record.MarkListedValuesLearnt();
    return true;
}

bool CNatBrowse::bLearnListedValuesOf(TextView table, CNatErrorInfo* error) {
    CNatTextBuffer literal = Connection().NewTextBuffer();
    Connection().TextToSqlLiteral(literal, table);
    const Ref<CNatInternalQuery> columns = CNatInternalQuery::piCreate(
        Concat(Connection().pszGetListedColumnsQuery(), literal.pszGetTextW()), Connection(), error);
    if (!columns) return false;
    for (bool end = false;;) {
        if (!columns->bFetch(end, error)) return false;
        if (end) return true;
        CNatString name;
        CNatString type;
        if (!columns->bReadText(0, name, error) || !columns->bReadText(1, type, error)) return false;
        for (CNatColumnValue* column : Record().FieldColumns()) {
            if (!column->bIsMemo() && bEqualsNoCase(column->pszGetSqlName(), name) &&
                bEqualsNoCase(SourceTableOf(*column, File()), table))
                column->SetListedValues(CNatListedValues::Parse(type));
        }
    }
}

// The memos of the record that the order leaves out, by which rows that tie on it are told apart here.
// Where the database orders memos whole, an order that leaves one out is the program's own.
std::vector<const CNatColumnValue*> CNatBrowse::MemosLeftOut() const {
    std::vector<const CNatColumnValue*> memos;
    if (Connection().bCanSortMemos()) return memos;
    for (const CNatColumnValue* column : Record().FieldColumns()) {
        if (column->bIsMemo() &&
            std::ranges::find(m_order.Items(), column, &SortItem::column) == m_order.Items().end())
            memos.push_back(column);
    }
    return memos;
}

// Whether the place, in an open result, has no row beside it there that ties with it. The result starts
// where a group of ties does, so only its other end may cut one.
bool CNatBrowse::bStandsApart(bool& apart, CNatErrorInfo* error) {
    apart = false;
    if (!m_cache || m_place.cacheIndex == kNoRow) return true;
    const int32_t index = m_place.cacheIndex;
    if (!bFetchUpTo(index + 1, error)) return false;
    const Ref<CNatRecordSnapshot> row = MakeRef<CNatRecordSnapshot>();
    const auto ties = [&](int32_t other) {
        if (other < 0 || other >= m_cache->nRowCount() || m_cache->bIsDeleted(other)) return false;
        m_cache->LoadRecord(*row, other);
        return !m_order.bSeparates(*m_place.row, *row);
    };
    const bool cutAfter = index + 1 >= m_cache->nRowCount() &&
                          (!m_cache->bIsComplete() || m_cache->nRowCount() == m_window.limit);
    apart = !ties(index - 1) && !ties(index + 1) && !cutAfter;
    return true;
}

// A read that comes upon rows that tie in the database's order and differ in a memo that it leaves out
// takes the first of them in the order of their memos, or the last going back, since the database may
// give them in another order each time and every seek among them finds them in that of their memos.
ReadOutcome CNatBrowse::nEnterTies(Direction direction, ReadOutcome outcome, CNatErrorInfo* error) {
    if (outcome != Reached || !m_inResult || m_onDeferredRows || m_clientIndex || !bCanBrowseFile() ||
        m_order.bIdentifies(*m_place.row) || MemosLeftOut().empty())
        return outcome;
    const CNatRecordSnapshot& row = *m_place.row;
    const std::span<const SortItem> items = SeekItems(m_order.DecidingItems(row), row);
    if (bEndsWithCutValue(items, row)) return outcome;
    bool apart = false;
    if (!bStandsApart(apart, error)) return Failed;
    if (apart) return outcome;

    // A move that lands among the ties has passed those that the result gave before the place; as many are
    // passed in the order of their memos.
    int64_t count = 1;
    const Ref<CNatRecordSnapshot> other = MakeRef<CNatRecordSnapshot>();
    const int32_t step = -1;
    for (int32_t index = m_place.cacheIndex + step; index >= 0 && index < m_cache->nRowCount();
         index += step) {
        if (m_cache->bIsDeleted(index)) continue;
        m_cache->LoadRecord(*other, index);
        if (m_order.bSeparates(row, *other)) break;
        ++count;
    }

    m_twinsCounted = true;
    GiveUpResult();
    m_keyFilterIsSearch = false;
    if (!m_keyFilter.bInitForKey(items, row, error) || !bSelectTies(error)) return Failed;
    const TieEntry entry = bIsForward(direction) ? TieEntry::FromStart : TieEntry::FromEnd;
    outcome = nMoveAmongTiesByMemos(direction, count, entry, error);
    if (outcome != RanOff) return outcome;
    m_keyFilter.RestartFilter(nAsMove(direction));
    return nReadNewWindow(nAsMove(direction), count, error);
}

bool CNatBrowse::bSelectTies(CNatErrorInfo* error) {
    if (!bRunWindowSelect(BrowseSelect(Direction::First), {}, error)) return false;
    SetRowCacheMode(true);
    return bReadRemainingRows(error);
}

// The result holds the ties, in the database's order. The browse stands on one of them by its values
// alone, so that the next move selects them again.
ReadOutcome CNatBrowse::nMoveAmongTiesByMemos(Direction direction, int64_t& count, TieEntry entry,
                                              CNatErrorInfo* error) {
    const std::vector<const CNatColumnValue*> memos = MemosLeftOut();
    const Ties ties(*m_cache, memos);
    const Neighbours place = entry == TieEntry::FromStart ? Neighbours{0, 0}
                             : entry == TieEntry::FromEnd ? Neighbours{ties.nCount(), ties.nCount()}
                                                          : LocateByMemos(ties, m_place, memos);
    const bool forward = bIsForward(direction);
    const int64_t available = forward ? ties.nCount() - place.firstAfter : place.before;
    if (count > available) {
        count -= available;
        return RanOff;
    }
    const auto target = static_cast<size_t>(forward ? place.firstAfter + count - 1 : place.before - count);
    int64_t same = 0;
    while (same < static_cast<int64_t>(target) &&
           nCompareTies(memos, *ties.rows[target - static_cast<size_t>(same) - 1], *ties.rows[target]) == 0)
        ++same;
    const ReadOutcome outcome = nGoToCachedRow(ties.indexes[target], error);
    if (outcome != Reached) return outcome;
    m_place.twin.before = same;
    m_inResult = false;
    m_twinsCounted = true;
    return Reached;
}

// Selects the rows that tie with the place. When the move passes them all, `count` is what is left of it.
// Where they tie on a value that the record holds cut, a place whose row has gone is found by its
// neighbours.
ReadOutcome CNatBrowse::nMoveAmongTwins(Direction direction, int64_t& count, bool cut, CNatErrorInfo* error) {
    if (!bSelectTies(error)) return Failed;
    if (!cut && !MemosLeftOut().empty())
        return nMoveAmongTiesByMemos(direction, count, TieEntry::AtPlace, error);

    const std::optional<Neighbours> gap =
        cut && m_place.twin.gone
            ? LocateGap(*m_cache, m_neighbours.before.get(), m_neighbours.after.get(), m_modifiedRow.get())
            : std::nullopt;
    const Neighbours place = gap.value_or(LocateAmongTwins(*m_cache, m_place));
    const bool forward = bIsForward(direction);
    const int64_t available = forward ? m_cache->nRowCount() - place.firstAfter : place.before;
    if (count > available) {
        count -= available;
        return RanOff;
    }
    const int64_t target = forward ? place.firstAfter + count - 1 : place.before - count;
    return nGoToCachedRow(static_cast<int32_t>(target), error);
}

}  // namespace zdoldb
