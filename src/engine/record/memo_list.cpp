/*
 * Keeps a row's memo values by index, copying and comparing two lists position by position even
 * when their lengths differ.
 */
#include "engine/record/memo_list.h"

#include <algorithm>

namespace zdoldb {

void CNatMemoList::Share(size_t index, Ref<CNatValue> value) {
    // Positions skipped by the growth hold no value; bCopyFrom fills them only when the source has
    // one that isn't NULL.
    if (index >= m_values.size()) m_values.resize(index + 1);
    m_values[index] = std::move(value);
}

bool CNatMemoList::bCopyFrom(const CNatMemoList& source, CNatErrorInfo* error) {
    // Most tables have no memo, and every row is copied more than once.
    if (&source == this || (m_values.empty() && source.m_values.empty())) return true;
    // The list grows to the longer of the two and never shrinks, so a value beyond the source's
    // end is still visited and not left over from an earlier row.
    m_values.resize(std::max(m_values.size(), source.m_values.size()));
    for (size_t index = 0; index < m_values.size(); ++index) {
        Ref<CNatValue>& own = m_values[index];
        const CNatValue* value = source.pAt(index);
        if (own) {
            // An object that is already there is assigned to, not replaced. A failure returns at
            // once, with the earlier positions already copied.
            if (!own->bAssign(value, error)) return false;
        } else if (value && !value->isNull()) {
            own = value->piClone(error);
            if (!own) return false;
        }
    }
    return true;
}

bool operator==(const CNatMemoList& a, const CNatMemoList& b) {
    for (size_t index = 0; index < std::max(a.m_values.size(), b.m_values.size()); ++index) {
        if (!bNatValuesEqualNullAware(a.pAt(index), b.pAt(index))) return false;
    }
    return true;
}

}  // namespace zdoldb
