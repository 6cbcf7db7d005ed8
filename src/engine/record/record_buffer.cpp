/*
 * Keeps one record as a block of flag bytes followed by the value slots, and moves column values
 * in and out of it. `Slot` and `FlagOf` turn an item into a place in that block, and all access by
 * column goes through them. A column's value and its flag are separate state, so storing writes
 * the slot first and marks the column present afterwards. The operations for the runtime test
 * their pointers for null and then use the same helpers as the library.
 */
#include "engine/record/record_buffer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include "engine/record/slot.h"
#include "values/typed_value.h"

namespace zdoldb {
namespace {

// In a flag byte this marks eight columns as present, but in a memo's slot it is the pattern for
// NULL.
constexpr std::byte kAllBits{0xFF};

// No exception reaches the runtime.
template <class Operation>
auto OrNothingWithoutMemory(Operation operation) -> decltype(operation()) {
    // Running out of memory becomes the result type's empty value, a null pointer or false. Any
    // other exception still passes through.
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

}  // namespace

// Flags are rounded up to whole bytes: nine flags take (9 + 7) / 8 = 2. `m_flagBytes` must stay
// declared before `m_image`, whose size is computed from it.
CNatRecordBuffer::CNatRecordBuffer(const ITableDesc& table)
    : m_flagBytes((table.nGetFlagCount() + CHAR_BIT - 1) / CHAR_BIT),
      m_image(m_flagBytes + table.nGetRecordSize()) {
    for (uint32_t index = 0; index < table.nGetItemCount(); ++index) {
        const auto item = HostRef<IItemDesc>::Adopt(table.piGetItem(index));
        // A composite key has no slot, so it would end in `SetPresent` and clear a flag, the first
        // column's if its ordinal is negative.
        if (!item->bIsCompositeKey()) StoreDefaults(*item);
    }
}

CNatRecordBuffer::CNatRecordBuffer(std::vector<std::byte> image, size_t flagBytes)
    : m_flagBytes(flagBytes), m_image(std::move(image)) {}

void CNatRecordBuffer::StoreDefaults(const IItemDesc& item) {
    for (int32_t element = 0; std::cmp_less(element, item.nGetElementCount()); ++element) {
        const CNatTypedValue* value = item.pGetDefaultValue(element);
        // An element without a default becomes NULL, and so does one whose default cannot be
        // stored. That includes a memo with a default value, because `bStore` takes no value for a
        // memo.
        if (!value || !bStore(item, *value, element)) SetPresent(item, false, element);
    }
}

Ref<CNatRecordBuffer> CNatRecordBuffer::piCopy() const { return new CNatRecordBuffer(m_image, m_flagBytes); }

// The runtime gives this reference back through `Release`.
IRecordBuffer* CNatRecordBuffer::piHandOut() {
    AddRefOutside();
    return this;
}

// Only the two sizes are compared, not the columns.
bool CNatRecordBuffer::bHasLayoutOf(const CNatRecordBuffer& other) const {
    return m_flagBytes == other.m_flagBytes && m_image.size() == other.m_image.size();
}

void CNatRecordBuffer::SetImage(std::span<const std::byte> image) {
    // A shorter image leaves the rest of the block as it was, and a longer one is cut off. The
    // block is overwritten in place, so addresses from `pColumnAddress` stay valid.
    const size_t size = std::min(image.size(), m_image.size());
    if (size != 0) std::memmove(m_image.data(), image.data(), size);
}

std::span<std::byte> CNatRecordBuffer::Slot(const IItemDesc& item, int32_t element) {
    if (element > 0 && std::cmp_greater_equal(element, item.nGetElementCount())) return {};
    // A negative element means the first one. Offsets count from the end of the flags: with 2 flag
    // bytes, offset 10 and size 4, the slot is bytes 12 to 15 of the block.
    const int32_t offset = item.nGetOffset(std::max(element, 0));
    const size_t size = item.nGetElementSize();
    // The sign is tested first, since a negative offset would wrap around in the unsigned sum.
    if (offset < 0 || m_flagBytes + offset + size > m_image.size()) return {};
    return std::span(m_image).subspan(m_flagBytes + offset, size);
}

std::span<const std::byte> CNatRecordBuffer::Slot(const IItemDesc& item, int32_t element) const {
    return const_cast<CNatRecordBuffer*>(this)->Slot(item, element);
}

CNatRecordBuffer::FlagPlace CNatRecordBuffer::FlagOf(const IItemDesc& item) const {
    const uint32_t ordinal = std::max(item.nGetOrdinal(), 0);
    // Ordinal 10 gives byte 1 and bit 0x80 >> 2 = 0x20.
    return {.index = ordinal / CHAR_BIT, .bit = std::byte{0x80} >> (ordinal % CHAR_BIT)};
}

bool CNatRecordBuffer::bIsPresent(const IItemDesc& item) const {
    const FlagPlace flag = FlagOf(item);
    return flag.index < m_flagBytes && (m_image[flag.index] & flag.bit) == flag.bit;
}

void CNatRecordBuffer::SetFlag(const IItemDesc& item, bool present) {
    const FlagPlace flag = FlagOf(item);
    if (flag.index >= m_flagBytes) return;
    m_image[flag.index] = present ? m_image[flag.index] | flag.bit : m_image[flag.index] & ~flag.bit;
}

// A memo's slot repeats its state, zeros for present and all bits for NULL. Any other slot is
// cleared for NULL, which keeps equal records equal byte for byte, and is left alone for present,
// as it already holds the value.
void CNatRecordBuffer::SetPresent(const IItemDesc& item, bool present, int32_t element) {
    SetFlag(item, present);
    if (item.bIsMemo()) {
        std::ranges::fill(Slot(item, element), present ? std::byte{} : kAllBits);
    } else if (!present) {
        std::ranges::fill(Slot(item, element), std::byte{});
    }
}

bool CNatRecordBuffer::bStore(const IItemDesc& item, const CNatTypedValue& value, int32_t element) {
    const std::span<std::byte> slot = Slot(item, element);
    if (slot.empty()) return false;
    if (!value.hasValue()) {
        SetPresent(item, false, element);
        return true;
    }
    // A memo can be set to NULL here but not to a value. The flag is set only once the slot has
    // been written.
    if (item.bIsMemo() || !bWriteSlot(slot, item, value)) return false;
    SetFlag(item, true);
    return true;
}

bool CNatRecordBuffer::bRead(const IItemDesc& item, CNatTypedValue& value, CNatErrorInfo* error) const {
    if (bIsPresent(item)) return bReadSlot(Slot(item), item, value, error);
    // The flag alone decides on NULL, and the NULL still gets the column's value type.
    value.SetNull(nValueTypeOfColumnType(item.nGetTypeCode()));
    return true;
}

IRecordBuffer* CNatRecordBuffer::piClone() const {
    return OrNothingWithoutMemory([this] { return piCopy()->piHandOut(); });
}

void CNatRecordBuffer::LoadValues(const void* data, uint32_t length) {
    // The data holds values without flags, so it goes behind the flag bytes and every column is
    // then marked present, even when the data is null or too short.
    const std::span<std::byte> values = std::span(m_image).subspan(m_flagBytes);
    if (data && !values.empty()) std::memmove(values.data(), data, std::min<size_t>(length, values.size()));
    std::fill_n(m_image.begin(), m_flagBytes, kAllBits);
}

// Writing through this address does not touch the column's flag. The result is null for an item
// without a slot.
void* CNatRecordBuffer::pColumnAddress(const IItemDesc* item, int32_t element) {
    return item ? Slot(*item, element).data() : nullptr;
}

void* CNatRecordBuffer::pColumnAddressAlias(const IItemDesc* item, int32_t element) {
    return pColumnAddress(item, element);
}

Bool32 CNatRecordBuffer::bWriteColumnValue(const IItemDesc* item, const CNatTypedValue* value,
                                           int32_t element) {
    return item && value && OrNothingWithoutMemory([&] { return bStore(*item, *value, element); });
}

void CNatRecordBuffer::WriteColumnBytes(const IItemDesc* item, const void* data, uint32_t length,
                                        int32_t element) {
    if (!item) return;
    // Null data counts as no bytes, yet the column still becomes present.
    WriteSlotBytes(Slot(*item, element), item->nGetTypeCode(),
                   {static_cast<const std::byte*>(data), data ? length : 0});
    SetPresent(*item, true, element);
}

void CNatRecordBuffer::CopyColumnBytes(void* destination, const IItemDesc* item, int32_t element) const {
    // The whole slot is copied, so the destination needs room for the item's full element size.
    if (item && destination) std::ranges::copy(Slot(*item, element), static_cast<std::byte*>(destination));
}

Bool32 CNatRecordBuffer::ReadColumnValue(CNatTypedValue* value, const IItemDesc* item,
                                         int32_t element) const {
    // Unlike `bRead`, this does not ask the flag, so for a NULL column the result comes from what
    // the slot holds.
    return item && value &&
           OrNothingWithoutMemory([&] { return bReadSlot(Slot(*item, element), *item, *value, nullptr); });
}

void CNatRecordBuffer::SetColumnNullFlag(const IItemDesc* item, Bool32 present, int32_t element) {
    if (item) SetPresent(*item, present, element);
}

Bool32 CNatRecordBuffer::bIsColumnPresent(const IItemDesc* item) const { return item && bIsPresent(*item); }

bool bEqualRecordBuffers(const CNatRecordBuffer& a, const CNatRecordBuffer& b) {
    return a.bHasLayoutOf(b) && bEqualBytes(a.Image(), b.Image());
}

}  // namespace zdoldb
