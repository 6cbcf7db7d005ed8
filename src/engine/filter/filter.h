// What restricts a browse: the runtime's filter, and the windows around a key value.
#pragma once

#include <span>

#include "core/ref.h"
#include "engine/filter/browse_order.h"
#include "engine/filter/condition.h"
#include "values/position_state.h"
#include "zdoldb/table_options.h"

namespace zdoldb {

// A value of a row that the record cannot hold, as the text that the database gives for it. A condition
// leaves the comparison of the text with its column to the database.
struct WrittenValue {
    const CNatColumnValue* column = nullptr;
    CNatTypedValue text;
};

// A key value cuts the rows of a browse into three windows.
enum class KeyWindow { Before, Equal, After };

// The conditions of the three windows, one of which is in force while the filter is on. Initialising
// it switches it on, on the `Equal` window. A value that does not suit its column is an error when the
// condition is written.
class CNatFilter {
public:
    // Around a value that is searched for. That of a composite key is the bytes of its components.
    void InitFilter(CNatColumnValue& key, const CNatTypedValue& value, KeyMatch match);

    // Around the values that `row` has in `items`, or that `written` gives for a column that the row
    // cannot hold.
    bool bInitForKey(std::span<const SortItem> items, const CNatRecordSnapshot& row, CNatErrorInfo* error) {
        return bInitForKey(items, row, {}, error);
    }
    bool bInitForKey(std::span<const SortItem> items, const CNatRecordSnapshot& row,
                     std::span<const WrittenValue> written, CNatErrorInfo* error);

    bool bIsOn() const { return m_on; }
    void SwitchFilter(bool on) { m_on = on; }

    KeyWindow nGetWindow() const { return m_window; }
    void SetWindow(KeyWindow window) { m_window = window; }

    // Whether there is a further window in the direction of a move, and going on to it.
    bool bNeedsRestart(Direction move) const;
    void RestartFilter(Direction move);

    // Null when the filter is off or lets every row through.
    Ref<CNatCondition> piGetActiveCondition() const;

protected:
    struct Conditions {
        Ref<CNatCondition> before = {};
        Ref<CNatCondition> equal = {};
        Ref<CNatCondition> after = {};
    };

    void Start(Conditions conditions);

private:
    // The windows around one column's value are made from its `Equal` window when first asked for:
    // a search seldom leaves that window.
    mutable Conditions m_conditions;
    bool m_aroundEqual = false;
    KeyWindow m_window = KeyWindow::Equal;
    bool m_on = false;
};

// One end of a range. A null value leaves it open.
struct Bound {
    const CNatTypedValue* value = nullptr;
    bool inclusive = true;
};

struct FilterRequest {
    Bound lower = {};
    Bound upper = {};
    IQueryAnalysis* condition = nullptr;
};

// The runtime's filter. It has the `Equal` window only, and its condition never changes: two filters
// are the same when they are the same object.
class CNatBoundsFilter final : public CNatFilter, public CNatRefCounted {
public:
    void FilterFromBounds(CNatColumnValue& key, const FilterRequest& request);
};

// The filter that a browse had at some moment, and whether it was on then.
class FilterHolder {
public:
    FilterHolder() = default;
    explicit FilterHolder(CNatBoundsFilter* filter) : m_filter(filter), m_active(filter && filter->bIsOn()) {}

    // Whether `filter`, which may be null, now lets the same rows through.
    bool bSameFilterHolder(const CNatBoundsFilter* filter) const {
        return filter && filter->bIsOn() ? m_active && m_filter == filter : !m_active;
    }

    // The filter, switched on or off as it was.
    Ref<CNatBoundsFilter> piRestore() const {
        if (m_filter) m_filter->SwitchFilter(m_active);
        return m_filter;
    }

private:
    Ref<CNatBoundsFilter> m_filter;
    bool m_active = false;
};

// Sets `filter` to the rows that `row` may be: those with its unique key, or else with all its values,
// its memos among them with `Compare::WithMemos`. Tells in `identifies` whether it has such a key.
bool bInitRowFilter(const CNatRecordContext& record, const CNatRecordSnapshot& row, Compare values,
                    CNatFilter& filter, bool& identifies, CNatErrorInfo* error);

// Writes the conditions of those of the filters that are on, joined by AND. Either may be null.
bool bAppendFilterSql(CNatSqlText& dialect, const CNatFilter* keyFilter, const CNatFilter* filter,
                      EmptyValues empties, CNatErrorInfo* error);

}  // namespace zdoldb
