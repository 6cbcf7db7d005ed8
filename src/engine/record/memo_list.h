// The long values of a row, which do not lie in its record image.
#pragma once

#include <cstddef>
#include <vector>

#include "core/ref.h"
#include "values/value.h"

namespace zdoldb {

class CNatErrorInfo;

// One value for each memo column, in column order. A value that is missing counts as NULL.
class CNatMemoList {
public:
    CNatMemoList() = default;
    CNatMemoList(CNatMemoList&&) = default;
    CNatMemoList& operator=(CNatMemoList&&) = default;

    bool bAllNull() const { return *this == CNatMemoList(); }

    // Null when it is missing.
    CNatValue* pAt(size_t index) const { return index < m_values.size() ? m_values[index].get() : nullptr; }

    // The list shares `value` itself, so that a copy into the list reaches the value's other holder.
    void Share(size_t index, Ref<CNatValue> value);

    // Assigns value by value, keeping the objects that the list has.
    bool bCopyFrom(const CNatMemoList& source, CNatErrorInfo* error);

    friend bool operator==(const CNatMemoList& a, const CNatMemoList& b);

private:
    std::vector<Ref<CNatValue>> m_values;
};

}  // namespace zdoldb
