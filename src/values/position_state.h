// The key value of a search in progress.
#pragma once

#include "core/ref.h"
#include "values/typed_value.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// Whether a record must hold the whole value, or only start with it.
enum class KeyMatch { Whole, Prefix };

// An item and the value sought in it, or nothing.
class CNatPositionState {
public:
    void Set(IItemDesc* item, const CNatTypedValue& value, KeyMatch match) {
        m_value = value;
        m_item = item;
        m_match = match;
    }
    void Clear() { *this = {}; }
    void Assign(const CNatPositionState& other) { *this = other.m_item ? other : CNatPositionState(); }

    // Null when no search is in progress.
    IItemDesc* item() const { return m_item.get(); }
    const CNatTypedValue& value() const { return m_value; }
    KeyMatch match() const { return m_match; }

private:
    CNatTypedValue m_value;
    KeyMatch m_match = KeyMatch::Whole;
    HostRef<IItemDesc> m_item;
};

}  // namespace zdoldb
