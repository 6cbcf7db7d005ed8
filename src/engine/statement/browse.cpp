// A browse: what it gives up with its result, its reads (which window holds the row that is wanted, and
// what the runtime is told), and when its result holds every row.
#include "engine/statement/browse.h"
#include "engine/factory.h"
#include "engine/file/data_file.h"

namespace zdoldb {

using enum ReadOutcome;

CNatBrowse::CNatBrowse(CNatDataFile& file) : CNatStatement(file) {
    TakeResult(gpEngineFactory->piCreateProviderResult(*this));
}

void CNatBrowse::Reset() {
    CNatStatement::Reset();
    m_window = {};
    m_inResult = m_onDeferredRows = false;
    ++m_resultNumber;
    m_clientIndex = nullptr;
    m_cache = nullptr;
    EmptyWindowCache();
    Result().CloseResult();
}

void CNatBrowse::SetKeyPosition(const CNatTypedValue& value, KeyMatch match) {
    // A prefix is compared with the record byte by byte, so it takes the column's form of text.
    CNatTypedValue sought = value;
    const TypeCode columnType = m_item->nGetValueType();
    if (!m_item->bIsCompositeKey() && bIsPlainTextType(value.type()) &&
        bIsOneOf(columnType, TypeCode::VmString, TypeCode::VmAnsiString)) {
        sought.nConvert(columnType);
    }
    m_search.Set(&m_item->Item(), sought, match);
    m_keyFilterIsSearch = false;
    m_place = {};
    m_modifiedRow = nullptr;
    m_writtenRows.clear();
    m_inResult = false;
}

// The windows of the search stay valid as windows around a value.
void CNatBrowse::ClearKeyPosition() {
    m_search.Clear();
    m_keyFilterIsSearch = false;
}

bool CNatBrowse::bMatchesSearch(CNatErrorInfo* error) const {
    if (m_keyFilterIsSearch && !m_onDeferredRows) return m_keyFilter.nGetWindow() == KeyWindow::Equal;
    return Record().bMatchesRecord(m_search, error);
}

// Undoes a read that leaves the rows of the search.
ReadOutcome CNatBrowse::nStayOnKey(auto read, CNatErrorInfo* error) {
    Standpoint start;
    if (!bKeepStandpoint(start, error)) return Failed;
    const ReadOutcome outcome = read();
    if (outcome != Reached || bMatchesSearch(error)) return outcome;
    return bReturnTo(start, error) ? RanOff : Failed;
}

bool CNatBrowse::bRunRead(auto read, CNatErrorInfo* error) {
    m_outOfRange = true;
    m_found = false;
    const bool staysOnKey = m_search.item() && m_options.has(ReadOption::StayOnKey);
    const ReadOutcome outcome = staysOnKey ? nStayOnKey(read, error) : read();
    if (outcome == Failed) return false;

    m_positioned = true;
    m_outOfRange = outcome == RanOff;
    m_found = outcome == Reached && bMatchesSearch(error);
    return true;
}

bool CNatBrowse::bReadFromEnd(Direction direction, int64_t count, OpenResult result, CNatErrorInfo* error) {
    if (count < 1) {
        m_place = {};
        m_inResult = false;
    }
    m_writtenRows.clear();
    const Ref<CNatRecordSnapshot> earlier = m_place.row;
    if (bRunRead([&] { return nEnterTies(direction, nReadFromEnd(direction, count, result, error), error); },
                 error))
        return true;

    // A read from an end that fails leaves no place of an earlier read behind, nor lets the next move start
    // from the record, either of which would pass over the rows that the end comes to first. The browse
    // stands on the row that it failed on where it can, and else before the end, to read it again.
    if (m_place.row == earlier) {
        m_place = {};
        m_inResult = false;
    }
    m_positioned = true;
    return false;
}

bool CNatBrowse::bMove(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (!m_onDeferredRows && !(m_window.usable && m_window.filter.bSameFilterHolder(m_filter.get()))) {
        GiveUpResult();
    }
    return bRunRead([&] { return nMovePastWrittenRows(direction, count, error); }, error);
}

// Rows that the walk has met and written since do not count: the move goes on a row for each. One that
// then runs off goes back to where it began, and passes over them again later.
ReadOutcome CNatBrowse::nMovePastWrittenRows(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (m_writtenRows.empty()) return nMove(direction, count, error);
    Standpoint start;
    if (!bKeepStandpoint(start, error)) return Failed;
    const std::vector<Ref<CNatRecordSnapshot>> written = m_writtenRows;
    ReadOutcome outcome = Reached;
    while (count > 0 && outcome == Reached) {
        outcome = nMove(direction, 1, error);
        if (outcome == Reached && !bForgetWrittenRow()) --count;
    }
    if (outcome != RanOff) return outcome;
    m_writtenRows = written;
    return bReturnTo(start, error) ? RanOff : Failed;
}

// Whether the row that the browse has reached is one that it wrote, which it then no longer passes over.
bool CNatBrowse::bForgetWrittenRow() {
    const auto written = FindWrittenRow(*m_place.row);
    if (written == m_writtenRows.end()) return false;
    m_writtenRows.erase(written);
    return true;
}

ReadOutcome CNatBrowse::nReadFromEnd(Direction direction, int64_t count, OpenResult result,
                                     CNatErrorInfo* error) {
    if (m_onDeferredRows) return nMoveInDeferredRows(direction, count, error);
    if (m_search.item()) {
        m_keyFilter.InitFilter(*m_item, m_search.value(), m_search.match());
        m_keyFilterIsSearch = true;
        return nReadKeyWindows(nAsMove(direction), count, error);
    }
    if (result == OpenResult::Reuse && bWindowServes(direction)) return nReadRecord(direction, count, error);
    m_keyFilter.SwitchFilter(false);
    return nReadNewWindow(direction, count, error);
}

ReadOutcome CNatBrowse::nMove(Direction direction, int64_t count, CNatErrorInfo* error) {
    return nEnterTies(direction, nMoveFromPlace(direction, count, error), error);
}

ReadOutcome CNatBrowse::nMoveFromPlace(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (!m_place.row) return nReadFromEnd(nFromEnd(direction), count, OpenResult::Reuse, error);
    if (m_onDeferredRows) return nMoveInDeferredRows(direction, count, error);
    if (!m_inResult) return nReseek(direction, count, error);
    if (m_cache || bRunsAlongResult(direction)) return nMoveInResult(direction, count, error);

    // Going back without a cache loses count of the twins.
    if (bCanBrowseFile() && !(Result().bCanMovePrevious() && m_order.bIsTotal()))
        return nReseek(direction, count, error);
    if (Result().bCanMovePrevious()) return nMoveInResult(direction, count, error);
    return nReachedIf(Describe(Failure(Err::CannotReadBackwards), Unit::DataFile, Site{27}).bReport(error));
}

ReadOutcome CNatBrowse::nMoveInResult(Direction direction, int64_t count, CNatErrorInfo* error) {
    const ReadOutcome outcome = nReadRecord(direction, count, error);
    if (outcome != RanOff) return outcome;
    if (bWindowIsCutOff(direction)) return nReseek(direction, count, error);
    if (!bHasFurtherKeyWindow(direction)) return RanOff;
    if (!m_keyFilterIsSearch || count != 1) return nReseek(direction, count, error);

    GiveUpResult();
    m_keyFilter.RestartFilter(direction);
    return nReadKeyWindows(direction, count, error);
}

// Reads the key filter's window, and those beyond it for as long as they hold too few rows.
ReadOutcome CNatBrowse::nReadKeyWindows(Direction direction, int64_t count, CNatErrorInfo* error) {
    for (;;) {
        const ReadOutcome outcome = nReadNewWindow(direction, count, error);
        if (outcome != RanOff || !bHasFurtherKeyWindow(direction)) return outcome;
        if (m_cache) count -= m_cache->nLiveCount();
        m_keyFilter.RestartFilter(direction);
    }
}

ReadOutcome CNatBrowse::nReadNewWindow(Direction direction, int64_t count, CNatErrorInfo* error) {
    if (!bRunBrowseSelect(direction, count, error)) return Failed;
    return nReadRecord(nFromEnd(direction), count, error);
}

// Whether the result begins at one end of the browse.
bool CNatBrowse::bWindowStartsBrowse() const {
    return m_window.usable && m_window.fromStart && !m_keyFilter.bIsOn();
}

// Whether a read from an end finds its row in the open result.
bool CNatBrowse::bWindowServes(Direction direction) const {
    if (!bWindowStartsBrowse() || !m_window.filter.bSameFilterHolder(m_filter.get())) return false;
    if (!m_cache) return !m_window.touched && bRunsAlongResult(direction);
    return m_window.limit < 1;
}

// Whether the SELECT left out rows at the edge that a move has run off.
bool CNatBrowse::bWindowIsCutOff(Direction direction) const {
    if (!bRunsAlongResult(direction)) return !m_window.fromStart;
    return m_cache && m_cache->nRowCount() == m_window.limit;
}

bool CNatBrowse::bHasFurtherKeyWindow(Direction direction) const {
    const bool staysOnKey = m_keyFilterIsSearch && m_options.has(ReadOption::StayOnKey);
    return !staysOnKey && m_keyFilter.bNeedsRestart(direction);
}

std::optional<int64_t> CNatBrowse::GetCachedRowCount(const CNatBoundsFilter* filter) const {
    const bool holdsAll = m_cache && m_cache->bIsComplete() && bWindowStartsBrowse() &&
                          !bWindowIsCutOff(m_window.reversed ? Direction::Previous : Direction::Next) &&
                          m_window.filter.bSameFilterHolder(filter) && !m_options.has(ReadOption::Distinct);
    if (!holdsAll || m_onDeferredRows) return std::nullopt;
    return m_cache->nLiveCount();
}

}  // namespace zdoldb
