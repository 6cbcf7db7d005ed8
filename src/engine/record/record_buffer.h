// The image of one record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/ref.h"
#include "zdoldb/record_buffer.h"

namespace zdoldb {

class CNatErrorInfo;

// The NULL flags and then the values, in one block that never moves. Whatever a value leaves of its
// slot is zero, so equal records have equal images. The runtime calls the operations of
// `IRecordBuffer`; the library calls the others, which may throw `std::bad_alloc`.
class CNatRecordBuffer final : public IRecordBuffer, public CNatRefCounted {
public:
    // A new record of `table`: each column holds its default value, or is NULL.
    explicit CNatRecordBuffer(const ITableDesc& table);

    Ref<CNatRecordBuffer> piCopy() const;

    // The buffer with a reference for the runtime, and the buffer behind one that the runtime hands back.
    IRecordBuffer* piHandOut();
    static CNatRecordBuffer& Of(IRecordBuffer& buffer) { return static_cast<CNatRecordBuffer&>(buffer); }

    std::span<const std::byte> Image() const { return m_image; }
    std::span<const std::byte> NullFlags() const { return Image().first(m_flagBytes); }
    bool bHasLayoutOf(const CNatRecordBuffer& other) const;

    // Each takes the image of a record of the same layout.
    void CopyFrom(const CNatRecordBuffer& other) { SetImage(other.Image()); }
    void SetImage(std::span<const std::byte> image);

    // Empty when the element does not lie in the record, as a composite key does not.
    std::span<std::byte> Slot(const IItemDesc& item, int32_t element = 0);
    std::span<const std::byte> Slot(const IItemDesc& item, int32_t element = 0) const;

    // Where the NULL flag of an item lies. The flags of a byte count from its highest bit.
    struct FlagPlace {
        size_t index = SIZE_MAX;
        std::byte bit{};
    };
    FlagPlace FlagOf(const IItemDesc& item) const;

    // As `bIsColumnPresent`, `SetColumnNullFlag` and `bWriteColumnValue`.
    bool bIsPresent(const IItemDesc& item) const;
    void SetPresent(const IItemDesc& item, bool present, int32_t element = 0);
    // The same for a column other than a memo whose slot already holds its value, at the place of its flag.
    void MarkValuePresent(FlagPlace flag) {
        if (flag.index < m_flagBytes) m_image[flag.index] |= flag.bit;
    }
    bool bStore(const IItemDesc& item, const CNatTypedValue& value, int32_t element = 0);

    // The column's value, which is NULL when the column is. Not for a memo.
    bool bRead(const IItemDesc& item, CNatTypedValue& value, CNatErrorInfo* error) const;

    // ---- IRecordBuffer ----

    void Release() override { ReleaseOutside(); }
    IRecordBuffer* piClone() const override;
    void LoadValues(const void* data, uint32_t length) override;
    void* pColumnAddress(const IItemDesc* item, int32_t element) override;
    void* pColumnAddressAlias(const IItemDesc* item, int32_t element) override;
    Bool32 bWriteColumnValue(const IItemDesc* item, const CNatTypedValue* value, int32_t element) override;
    void WriteColumnBytes(const IItemDesc* item, const void* data, uint32_t length, int32_t element) override;
    void CopyColumnBytes(void* destination, const IItemDesc* item, int32_t element) const override;
    Bool32 ReadColumnValue(CNatTypedValue* value, const IItemDesc* item, int32_t element) const override;
    void SetColumnNullFlag(const IItemDesc* item, Bool32 present, int32_t element) override;
    Bool32 bIsColumnPresent(const IItemDesc* item) const override;

private:
    CNatRecordBuffer(std::vector<std::byte> image, size_t flagBytes);

    void SetFlag(const IItemDesc& item, bool present);
    void StoreDefaults(const IItemDesc& item);

    size_t m_flagBytes;
    std::vector<std::byte> m_image;
};

bool bEqualRecordBuffers(const CNatRecordBuffer& a, const CNatRecordBuffer& b);

}  // namespace zdoldb
