// A list with an item for each row of a result or a cache.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/chunk_store.h"

namespace zdoldb {

// It grows at its end only, within a chunk store: its items are never copied, and never move.
template <class T>
class CNatChunkList {
public:
    CNatChunkList() = default;
    CNatChunkList(const CNatChunkList&) = delete;
    CNatChunkList& operator=(const CNatChunkList&) = delete;
    ~CNatChunkList() { Clear(); }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T& operator[](size_t index) { return *pAt(index); }
    const T& operator[](size_t index) const { return *pAt(index); }

    // After this, the next `Append` cannot fail.
    void MakeRoom() {
        if (m_size < m_runs.size() * kRunLength) return;
        m_runs.push_back(reinterpret_cast<T*>(m_store.Allocate(kRunLength * sizeof(T)).data()));
    }

    void Append(T item) {
        MakeRoom();
        std::construct_at(pAt(m_size++), std::move(item));
    }

    void Clear() {
        Rewind();
        m_store.Clear();
    }

    // The same, keeping the first chunk for the next items.
    void Rewind() {
        while (m_size > 0) std::destroy_at(pAt(--m_size));
        m_runs.clear();
        m_store.Rewind();
    }

private:
    static constexpr size_t kRunLength = 16;

    T* pAt(size_t index) const { return m_runs[index / kRunLength] + index % kRunLength; }

    CNatChunkStore m_store;
    std::vector<T*> m_runs;
    size_t m_size = 0;
};

}  // namespace zdoldb
