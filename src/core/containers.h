// Lists and maps that add something to those of the standard library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/host_locale.h"
#include "core/ref.h"
#include "core/text.h"

namespace zdoldb {

// A list of counted objects that lets go of them last to first, each after it has left the list.
template <class T>
class CNatObjectArray : public std::vector<Ref<T>> {
public:
    CNatObjectArray() = default;
    CNatObjectArray(const CNatObjectArray&) = default;
    CNatObjectArray(CNatObjectArray&&) = default;
    CNatObjectArray& operator=(const CNatObjectArray&) = default;
    CNatObjectArray& operator=(CNatObjectArray&&) = default;
    ~CNatObjectArray() { clear(); }

    void clear() {
        while (!this->empty()) {
            const Ref<T> last = std::move(this->back());
            this->pop_back();
        }
    }
};

// Such a list that is itself shared.
template <class T>
class CNatSharedObjectArray : public CNatRefCounted, public CNatObjectArray<T> {};

// A map with unique keys, in no order. A value is destroyed only after it has left the map, so its
// destructor may use the map.
template <class Key, class Value, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class CNatHashMap {
public:
    CNatHashMap() = default;
    CNatHashMap(const CNatHashMap&) = delete;
    CNatHashMap& operator=(const CNatHashMap&) = delete;
    ~CNatHashMap() { Clear(); }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    // The entries as pairs. Adding or removing one ends a walk: walk `Values` to do either.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    std::vector<Value> Values() const {
        std::vector<Value> values;
        values.reserve(size());
        for (const auto& [key, value] : m_entries) values.push_back(value);
        return values;
    }

    // False, and no change, when the key is there already.
    bool bAdd(Key key, Value value) { return m_entries.try_emplace(std::move(key), std::move(value)).second; }

    // Adds the entry, or replaces its value.
    void Set(Key key, Value value) { std::swap(m_entries[std::move(key)], value); }

    // Null when the key is absent.
    Value* pFindValueSlot(const auto& key) { return pSlotIn(m_entries, key); }
    const Value* pFindValueSlot(const auto& key) const { return pSlotIn(m_entries, key); }
    bool bContains(const auto& key) const { return pFindValueSlot(key) != nullptr; }

    // Takes the entry out and answers its value.
    std::optional<Value> Take(const auto& key) {
        const auto entry = m_entries.find(key);
        if (entry == m_entries.end()) return std::nullopt;
        return std::move(m_entries.extract(entry).mapped());
    }
    bool bRemove(const auto& key) { return Take(key).has_value(); }

    // Removes the first entry for which `matches(key, value)` holds.
    bool bRemoveFirstIf(auto matches) {
        const auto entry =
            std::ranges::find_if(m_entries, [&](auto& e) { return matches(e.first, e.second); });
        return entry != m_entries.end() && !m_entries.extract(entry).empty();
    }

    void Clear() {
        while (!empty()) m_entries.extract(m_entries.begin());
    }

private:
    static auto* pSlotIn(auto& entries, const auto& key) {
        const auto entry = entries.empty() ? entries.end() : entries.find(key);
        return entry == entries.end() ? nullptr : &entry->second;
    }

    std::unordered_map<Key, Value, Hash, Equal> m_entries;
};

// A map that holds one reference to each of its values.
template <class Key, class T, class Hash = std::hash<Key>, class Equal = std::equal_to<>>
class CNatObjectMap : public CNatHashMap<Key, Ref<T>, Hash, Equal> {
public:
    // Borrowed; null when the key is absent.
    T* pFind(const auto& key) const {
        const Ref<T>* slot = this->pFindValueSlot(key);
        return slot ? slot->get() : nullptr;
    }
};

template <class T>
using CNatIdObjectMap = CNatObjectMap<uint64_t, T>;

struct NoCaseHash {
    using is_transparent = void;
    size_t operator()(TextView key) const { return HashNoCase(key); }
};

struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(TextView a, TextView b) const { return bEqualsHost(a, b); }
};

// Its keys are equal when the runtime finds them so. A look-up takes a `TextView`.
template <class T>
using CNoCaseStringMap = CNatObjectMap<CNatString, T, NoCaseHash, NoCaseEqual>;

// A list of texts.
class CNatStringList : public std::vector<CNatString> {
public:
    using std::vector<CNatString>::vector;

    // The pieces between occurrences of `separator`, empty ones too. An empty text has none.
    static CNatStringList Split(TextView text, TextView separator);
    CNatString JoinStrings(TextView separator) const;

    // The first index from `start` with that text, exactly or as the runtime compares; or `kNotFound`.
    size_t nFind(TextView text, size_t start = 0) const;
    size_t nFindHost(TextView text, size_t start = 0) const;

    // By code unit. `SortNoCase` ignores the case of A to Z.
    void Sort();
    void SortDescending();
    void SortNoCase();
};

// The lines of `text`, sorted without regard to case.
CNatString SortTextLines(TextView text);

// A comma-separated list, as it is being written.
class CTextList {
public:
    void AppendItem(TextView item) {
        if (m_count != 0) m_text += u',';
        m_text += item;
        ++m_count;
    }

    const CNatString& text() const { return m_text; }
    size_t nCount() const { return m_count; }

private:
    CNatString m_text;
    size_t m_count = 0;
};

enum class MergeMode { Or, And };

// One flag for each of some borrowed objects. An object that is not in the set counts as flagged.
template <class T>
class CPtrFlagSet {
public:
    struct Entry {
        T* object;
        bool flag;
    };

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }

    // Sets the object's flag. A null object is passed over.
    void Add(T* object, bool flag) {
        if (Entry* entry = pFind(object)) {
            entry->flag = flag;
        } else if (object) {
            m_entries.push_back({object, flag});
        }
    }

    // Both append the entries of another set, without looking for those that are here already.
    void AddAll(const CPtrFlagSet& other) { m_entries.insert(m_entries.end(), other.begin(), other.end()); }
    void AddAllInverted(const CPtrFlagSet& other) {
        for (const Entry& entry : other) m_entries.push_back({entry.object, !entry.flag});
    }

    bool bGetFlag(const T* object) const {
        return bGetFlagWhere([&](const T& candidate) { return &candidate == object; });
    }

    // The flag of the first object for which `matches` holds.
    bool bGetFlagWhere(auto matches) const {
        const auto entry =
            std::ranges::find_if(m_entries, [&](const Entry& e) { return matches(*e.object); });
        return entry == m_entries.end() || entry->flag;
    }

    void MergeOne(MergeMode mode, T* object, bool flag) {
        const bool decides = mode == MergeMode::And ? !flag : flag && pFind(object);
        if (decides) Add(object, flag);
    }

    // A null `other` is an empty set.
    void MergeSet(MergeMode mode, const CPtrFlagSet* other) {
        if (mode == MergeMode::Or) {
            for (Entry& entry : m_entries) entry.flag |= !other || other->bGetFlag(entry.object);
        } else if (other) {
            for (const Entry& entry : *other) MergeOne(mode, entry.object, entry.flag);
        }
    }

    // Adds the merge of two sets, either of which may be null.
    void Merge(MergeMode mode, const CPtrFlagSet* a, const CPtrFlagSet* b) {
        if (a && b) {
            AddAll(*a);
            MergeSet(mode, b);
        } else if (mode == MergeMode::And && (a || b)) {
            AddAll(a ? *a : *b);
        }
    }

private:
    Entry* pFind(const T* object) {
        const auto entry = std::ranges::find(m_entries, object, &Entry::object);
        return entry == m_entries.end() ? nullptr : &*entry;
    }

    std::vector<Entry> m_entries;
};

}  // namespace zdoldb
