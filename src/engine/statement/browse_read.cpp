// Reading within the open result: through its cache, or straight from the provider.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/file/data_file.h"
#include "engine/statement/browse.h"
#include "engine/statement/kept_record.h"
#include "values/factory.h"

namespace zdoldb {

using enum ReadOutcome;

namespace {

// A walk through one result keeps no more of the rows it has passed than this.
constexpr int32_t kMostRowsOfAWalk = 1024;

}  // namespace

// `direction` is that of the browse. The functions below it take that of the result.
ReadOutcome CNatBrowse::nReadRecord(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (count < 1) return RanOff;
    if (m_window.reversed) direction = nOpposite(direction);
    return m_cache ? nReadCached(direction, count, error) : nReadDirect(direction, count, error);
}

ReadOutcome CNatBrowse::nReadCached(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (direction == Direction::Last && !bReadRemainingRows(error)) return Failed;
    int32_t target = m_cache->nTargetIndex(m_place.cacheIndex, direction, count);

    // The usual read: the provider's next row is the one wanted, and arrives in the record.
    if (target == m_cache->nRowCount() && m_cache->bNeedsFetch(target)) {
        if (target >= kMostRowsOfAWalk && bMayForgetPassedRows()) {
            if (!bForgetPassedRows(error)) return Failed;
            target = m_cache->nRowCount();
        }
        const ReadOutcome outcome = nFetchIntoCache(error);
        if (outcome != Reached) return outcome;
        return File().bTakeCurrentAsOriginal(error) ? nTakeRecordAsPlace(target, error) : Failed;
    }
    if (!bFetchUpTo(target, error)) return Failed;
    return m_cache->bIsOutside(target) ? RanOff : nGoToCachedRow(target, error);
}

// Rows that a browse can seek again, from a place that tells it from every other row, need not be kept.
bool CNatBrowse::bMayForgetPassedRows() const {
    return m_window.limit < 1 && !m_onDeferredRows && !m_clientIndex && !File().bIsQueryBased() &&
           bCanBrowseFile() && m_place.row && !m_place.twin.gone &&
           m_place.cacheIndex == m_cache->nRowCount() - 1 && m_order.bIdentifies(*m_place.row);
}

// The cache starts again from the place. A move back beyond it seeks, as it does after a commit, and the
// positions saved in the result find their rows by their values.
bool CNatBrowse::bForgetPassedRows(CNatErrorInfo* error) {
    const Ref<CNatRowCache> kept = MakeRef<CNatRowCache>();
    kept->SwitchOn();
    if (kept->nAppendRow(*m_place.row, error) == kNoRow) return false;
    m_cache = kept;
    EmptyWindowCache();
    Result().DisableRowBookmarks();
    m_place.cacheIndex = 0;
    m_window.fromStart = false;
    ++m_resultNumber;
    return true;
}

// Without a cache, twins can only be counted by passing them one by one.
ReadOutcome CNatBrowse::nReadDirect(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (count == 1) return nReadDirectStep(direction, 1, error);

    Standpoint start;
    if (!bKeepStandpoint(start, error)) return Failed;

    const int64_t stride = m_order.bIsTotal() || !bIsForward(direction) ? count : 1;
    ReadOutcome outcome = Reached;
    for (int64_t done = 0; done < count && outcome == Reached; done += stride) {
        outcome = nReadDirectStep(done == 0 ? direction : Direction::Next, stride, error);
    }
    if (outcome == Reached) return Reached;

    DropWindow();
    return bReturnTo(start, error) ? outcome : Failed;
}

ReadOutcome CNatBrowse::nReadDirectStep(Direction direction, int64_t count, CNatErrorInfo* error) {
    const ReadOutcome outcome = nFetchIntoRecord(direction, count, error);
    if (outcome != Reached) return outcome;

    const bool nextTwin =
        direction == Direction::Next && !m_order.bIsTotal() && Record().bCurrentEqualsSnapshot(*m_place.row);
    const int64_t twinsPassed = nextTwin ? m_twinsFetched + (m_place.twin.gone ? 0 : 1) : 0;
    if (!File().bTakeCurrentAsOriginal(error)) return Failed;
    m_twinsFetched = twinsPassed;
    return nTakeRecordAsPlace(kNoRow, error);
}

// The provider may have moved although the row did not arrive, so the result counts as spoilt meanwhile.
// A row that fails to read leaves the window spoilt.
ReadOutcome CNatBrowse::nFetchIntoRecord(Direction direction, int64_t count, CNatErrorInfo* error) {
    const bool usable = std::exchange(m_window.usable, false);
    m_window.touched = true;
    const ReadOutcome outcome = CNatStatement::nFetchIntoRecord(direction, count, error);
    if (outcome != Failed) m_window.usable = usable;
    return outcome;
}

// The browse stands on the row by the values that can be read, and by the database's own text of those
// that the order needs and the record cannot hold, so that the next move, either way, seeks past it from
// where the database puts it. Where the order needs a value that not even a text gives, the place stays,
// and so does the row; and a row that reads whole the second time failed by chance, so the next move
// tries it again.
void CNatBrowse::PassUnreadableRow(CNatErrorInfo* error) {
    const std::vector<const CNatColumnValue*> unread = ReadWhatCanBeRead();
    if (unread.empty()) return;
    const CNatString key = KeyOfRecord(unread);
    if (error && !key.empty()) error->AppendMessage(Msg::UnreadableRowKey, key);

    const CNatRecordSnapshot& current = Record().CurrentSnapshot();
    if (!bCanBrowseFile()) return;
    std::vector<WrittenValue> written = ReadAsWritten(current, unread);
    if (!bOrderAvoids(current, unread, written)) return;
    Ref<CNatRecordSnapshot> row = current.piCloneSnapshot(kWholeSnapshot, nullptr);
    if (!row) return;
    m_place = {.row = std::move(row), .written = std::move(written)};
    m_inResult = false;
    m_twinsCounted = true;
    m_committedRow.reset();
    m_modifiedRow = nullptr;
}

// Each column on its own, so that one that cannot be read is left NULL and the others are read.
std::vector<const CNatColumnValue*> CNatBrowse::ReadWhatCanBeRead() {
    std::vector<const CNatColumnValue*> unread;
    for (CNatColumnValue* column : Record().FieldColumns()) {
        if (column->bReadFromRow(Result(), nullptr)) continue;
        column->bSetNull(nullptr);
        unread.push_back(column);
    }
    return unread;
}

// The columns of the order that the record cannot hold, each as the text that the provider gives for it.
std::vector<WrittenValue> CNatBrowse::ReadAsWritten(const CNatRecordSnapshot& row,
                                                    std::span<const CNatColumnValue* const> unread) {
    std::vector<WrittenValue> written;
    for (const SortItem& item : m_order.DecidingItems(row)) {
        for (const SortItem& part : KeyColumns(*item.column)) {
            if (std::ranges::find(unread, part.column) == unread.end() || part.column->bIsMemo()) continue;
            const Ref<CNatValue> text = piNewValueObjectLike(&Connection(), nullptr, TypeCode::WideText);
            if (!text || !Result().bReadRowValues(*text, part.column->nGetOrdinal(), nullptr) ||
                text->isNull())
                continue;
            written.push_back({part.column, text->typed()});
        }
    }
    return written;
}

bool CNatBrowse::bOrderAvoids(const CNatRecordSnapshot& row, std::span<const CNatColumnValue* const> unread,
                              std::span<const WrittenValue> written) const {
    const auto isRead = [&](const SortItem& part) {
        return std::ranges::find(unread, part.column) == unread.end() ||
               std::ranges::find(written, part.column, &WrittenValue::column) != written.end();
    };
    // Without a unique key the other columns tell the row from the rest, the text among them, and rows
    // alike in all of them cannot be read either: the browse passes them with it.
    return (m_order.bIdentifies(row) || !written.empty()) &&
           std::ranges::all_of(m_order.DecidingItems(row), [&](const SortItem& item) {
               return std::ranges::all_of(KeyColumns(*item.column), isRead);
           });
}

// "id = 7": the first unique key that could be read, or else the items of the order.
CNatString CNatBrowse::KeyOfRecord(std::span<const CNatColumnValue* const> unread) const {
    const auto isRead = [&](const SortItem& part) {
        return std::ranges::find(unread, part.column) == unread.end();
    };
    std::vector<SortItem> parts;
    for (const Ref<CNatColumnValue>& column : Record().AllColumns()) {
        if (!column->bIsUniqueKey()) continue;
        parts = KeyColumns(*column);
        if (std::ranges::all_of(parts, isRead)) break;
        parts.clear();
    }
    if (parts.empty()) {
        for (const SortItem& item : m_order.Items()) {
            for (const SortItem& part : KeyColumns(*item.column)) {
                if (isRead(part)) parts.push_back(part);
            }
        }
    }
    CNatString text;
    for (const SortItem& part : parts) {
        CNatTypedValue value;
        if (!part.column->bReadValue(value, nullptr)) continue;
        if (!text.empty()) text += u", ";
        text += part.column->pszGetItemName() + u" = " + DumpTypedValue(value);
    }
    return text;
}

ReadOutcome CNatBrowse::nFetchIntoCache(CNatErrorInfo* error) {
    const ReadOutcome outcome = nFetchIntoRecord(Direction::Next, 1, error);
    if (outcome == RanOff) m_cache->MarkComplete();
    if (outcome != Reached) return outcome;

    const bool usable = std::exchange(m_window.usable, false);
    if (m_cache->nAppendRow(Record().CurrentSnapshot(), error) == kNoRow) return Failed;
    m_window.usable = usable;
    return Reached;
}

// Rows reach the cache through the record, which is put back afterwards.
bool CNatBrowse::bFetchUpTo(int32_t index, CNatErrorInfo* error) {
    if (!m_cache->bNeedsFetch(index)) return true;
    return bLeavingRecordAlone(Record(), error, [&] {
        while (m_cache->bNeedsFetch(index)) {
            if (nFetchIntoCache(error) == Failed) return false;
        }
        return true;
    });
}

bool CNatBrowse::bReadRemainingRows(CNatErrorInfo* error) {
    return bFetchUpTo(std::numeric_limits<int32_t>::max(), error);
}

ReadOutcome CNatBrowse::nGoToCachedRow(int32_t index, CNatErrorInfo* error) {
    return File().bLoadRowIntoRecord(*m_cache, index, error) ? nTakeRecordAsPlace(index, error) : Failed;
}

ReadOutcome CNatBrowse::nTakeRecordAsPlace(int32_t index, CNatErrorInfo* error) {
    File().SetRecordOrigin({.browse = this});
    m_inResult = false;
    Ref<CNatRecordSnapshot> row = m_place.row ? std::move(m_place.row) : MakeRef<CNatRecordSnapshot>();
    if (!row->bCopySnapshot(Record().OriginalSnapshot(), kWholeSnapshot, error)) return Failed;

    m_place = {.row = std::move(row), .cacheIndex = index};
    m_inResult = true;
    m_twinsCounted = m_order.bIsTotal();
    m_committedRow.reset();
    m_modifiedRow = nullptr;
    return Reached;
}

}  // namespace zdoldb
