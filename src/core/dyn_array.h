// The array inside an error. The runtime reads it in place, so its layout and slots are fixed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

#include "core/deleting_destructor.h"
#include "zdoldb/base.h"

namespace zdoldb {

// A growable array of plain elements. A failed growth keeps the contents: a slot answers false,
// any other operation throws `std::bad_alloc`. An index must be in range.
template <class Element>
class CNatDynArray final {
    static_assert(std::is_trivially_copyable_v<Element>);

public:
    explicit CNatDynArray(uint32_t growthStep) : m_step(growthStep) {}
    ~CNatDynArray() { Free(); }
    CNatDynArray(const CNatDynArray&) = delete;
    CNatDynArray& operator=(const CNatDynArray&) = delete;

    // The slots.
    virtual Bool32 Grow() { return bSetCapacity(m_capacity + nEffectiveStep(m_step)); }
    virtual void* Destroy(uint32_t flags) { return DestroyAs(this, flags); }
    virtual Bool32 AllocFill(uint32_t count, const Element* element) {
        if (!bSetCapacity(count)) return false;
        std::fill_n(m_elements, m_count = count, *element);
        return true;
    }
    virtual void Shrink() { bSetCapacity(m_count); }
    virtual Bool32 Fill(uint32_t count, const Element* element) { return AllocFill(count, element); }

    uint32_t size() const { return m_count; }
    uint32_t nCapacity() const { return m_capacity; }
    bool empty() const { return m_count == 0; }
    Element* begin() const { return m_elements; }
    Element* end() const { return m_elements + m_count; }
    Element& operator[](uint32_t index) const { return m_elements[index]; }

    void Reserve(uint32_t count) {
        if (count > m_capacity && !bSetCapacity(m_capacity + nEffectiveStep(count - m_capacity))) {
            throw std::bad_alloc();
        }
    }

    void Insert(Element element, uint32_t index) {
        if (m_count == m_capacity && !Grow()) throw std::bad_alloc();
        std::copy_backward(begin() + index, end(), end() + 1);
        m_elements[index] = element;
        ++m_count;
    }

    // Answers the element's index.
    uint32_t nAppend(Element element) {
        Insert(element, m_count);
        return m_count - 1;
    }

    void Remove(uint32_t index) {
        std::copy(begin() + index + 1, end(), begin() + index);
        --m_count;
    }

    void Free() {
        if (m_elements) std::free(std::exchange(m_elements, nullptr));
        m_count = m_capacity = 0;
    }

    // Takes the other's elements and leaves it empty.
    void MoveFrom(CNatDynArray& other) {
        Free();
        std::swap(m_elements, other.m_elements);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    // An array of small elements that has become long stops growing one by one.
    uint32_t nEffectiveStep(uint32_t step) const {
        constexpr uint32_t kLongArray = 100, kSmallElement = 256, kLongArrayStep = 20;
        return step == 1 && m_capacity > kLongArray && m_elementSize <= kSmallElement ? kLongArrayStep : step;
    }

    bool bSetCapacity(uint32_t capacity) {
        if (capacity == 0) return Free(), true;
        void* elements = std::realloc(m_elements, size_t{capacity} * m_elementSize);
        if (!elements) return false;
        m_elements = static_cast<Element*>(elements);
        m_capacity = capacity;
        return true;
    }

    uint32_t m_elementSize = sizeof(Element);
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_step;
    Element* m_elements = nullptr;
};
static_assert(sizeof(CNatDynArray<uint32_t>) == 32);

}  // namespace zdoldb
