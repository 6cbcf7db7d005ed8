// The value buffer of a column or a parameter.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/ref.h"
#include "core/text.h"
#include "values/typed_value.h"
#include "values/value_context.h"
#include "values/value_file.h"
#include "values/value_text.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

class CNatErrorInfo;
struct IRecordBuffer;

// Whether a time that becomes a text is filled with zeros to the width of its column.
enum class TimeText { Padded, AsItIs };

// A counted object that holds one typed value.
class CNatValueBase : public CNatRefCounted {
public:
    CNatTypedValue& typed() { return m_typed; }
    const CNatTypedValue& typed() const { return m_typed; }
    TypeCode type() const { return m_typed.type(); }
    bool isNull() const { return m_typed.isNull(); }

    // Converts the value to another type.
    virtual bool bChangeType(TypeCode type, TimeText time, CNatErrorInfo* error);
    virtual bool bGetTypedValue(CNatTypedValue& out) const;
    // Holds nothing at all, not even a NULL.
    virtual bool bIsEmpty() const;
    // The data form. The address is null when there is none.
    virtual const std::byte* pGetData() const;
    virtual size_t nGetLength() const;

    ColumnType nItemTypeOfValue() const { return nColumnTypeOfValueType(type()); }
    bool bConvertToItemType(ColumnType itemType, TimeText time, CNatErrorInfo* error) {
        return bChangeType(nValueTypeOfColumnType(itemType), time, error);
    }

    // The data added up as 32-bit words, and then its last bytes one by one.
    uint64_t nDataSum() const;

    // The value as text for a message.
    CNatString GetText(TextView prefix = {}, DumpForm form = DumpForm::Brief) const;

    // The precision and scale that the value has as a decimal; nothing when it does not convert.
    std::optional<DecimalShape> OwnDecimalShape() const;

private:
    CNatTypedValue m_typed;
};

// Where a value buffer keeps its data. In a buffer the typed value gives only the type and the NULL
// flag, and the bytes after the data are zero.
enum class StorageMode {
    None,
    Embedded,      // in the typed value
    Pending,       // the same, but not read yet; any assignment makes it Embedded
    CallerBuffer,  // in memory of the caller: a record's slot, at any alignment
    ByReference,   // wherever the bytes last stored are
    OwnedBuffer,
};

enum class ReadState {
    NotLoaded,
    InPlace,
    ProviderForm,  // passes through the provider's form after each read and before each write
};

// Converts what it is given to its own type, and knows its item and its connection for the errors.
// A text that is too long for a buffer is cut silently.
class CNatValue : public CNatValueBase {
public:
    // Without a context, 8-bit text is in code page 1252.
    explicit CNatValue(CNatValueContext* context) : m_context(context) {}

    CNatValueContext* pGetContext() const { return m_context.get(); }

    // ---- Storage. Each change of mode drops the descriptions, so attach them afterwards. ----

    StorageMode mode() const { return m_mode; }
    ReadState readState() const { return m_readState; }
    size_t nCapacity() const { return m_capacity; }

    void Reset(StorageMode mode);
    void SetEmbedded(TypeCode type, size_t size = 0);
    void AttachBuffer(std::span<std::byte> buffer);
    void AllocBuffer(TypeCode type, size_t size);

    // Becomes an embedded NULL of its type that has not been read yet. It keeps its descriptions.
    void SetPending();
    bool bIsPending() const { return m_mode == StorageMode::Pending; }

    // ---- Descriptions ----

    // Either may be null. A new item gives the value the type of its column.
    void AttachItem(IItemDesc* item, IItemDesc* columnDesc);
    IItemDesc* pGetItem() const { return m_item.get(); }
    IItemDesc* pGetColumnDesc() const { return m_columnDesc.get(); }

    // Of the item, or else of the column description; `None` or empty without either.
    ColumnType nGetItemType() const;
    TextView pszGetFileName() const;
    TextView pszGetItemName() const;
    // Of the item alone, and of the column description alone.
    ColumnType nGetHostItemType() const { return m_itemType; }
    TypeCode nGetColumnDescValueType() const;

    // The precision and scale at which the value is kept as a decimal.
    DecimalShape GetDecimalShape() const;

    // ---- Reading ----

    // The value, from wherever it is kept. False without storage, and for a buffer whose bytes stand
    // for an object. What comes from a buffer is never NULL; `bReadValueOrNull` carries that too.
    bool bReadTypedValue(CNatTypedValue& out) const;
    bool bReadValueOrNull(CNatTypedValue& out) const;

    // The value's bytes as they are now, without copying them: a text without its terminator, a counted
    // binary without its count. The runtime writes into slots directly, so unlike the length of the
    // last store this is always current. UTF-16 units may be at an odd address.
    ByteView bytes() const;

    // The value as a `T`, which the caller knows its type to be. Missing bytes are zero.
    template <class T>
    T raw() const {
        const ByteView source = bytes();
        T value{};
        if (!source.empty()) std::memcpy(&value, source.data(), std::min(sizeof value, source.size()));
        return value;
    }

    bool bGetTypedValue(CNatTypedValue& out) const final { return bReadTypedValue(out); }
    bool bIsEmpty() const final { return m_mode == StorageMode::None; }
    const std::byte* pGetData() const final;
    // In a buffer, the length of the last store.
    size_t nGetLength() const final;
    // Bytes of an embedded value, characters of a text in a buffer, and else as `nGetLength`.
    size_t nGetTextLength() const;

    // Two NULLs are equal, a NULL equals nothing else, and values that do not compare are not equal.
    bool bEquals(const CNatValue& other) const;
    // Below, at or above 0, or nothing when they do not compare. Values of one type and size compare
    // by their bytes, so only the sign of a text's answer is its order.
    std::optional<int> nCompare(const CNatValue& other) const;

    // ---- Assigning ----

    // Keeps the type. A buffer is zeroed.
    void SetNull();
    // For a buffer whose bytes the runtime has written.
    void ClearNull() { BeginAssignment(); }

    // A NULL or untyped source makes the value NULL. An embedded value without a type takes the source's.
    // A text that an 8-bit value cannot hold whole in its code page is refused, though one that is too
    // long is cut; the provider's texts come through `bStoreWideText`, which puts a question mark for
    // a character that the code page lacks.
    bool bAssignTypedValue(const CNatTypedValue& source, CNatErrorInfo* error);

    // Takes the value, the NULL or pending state, the descriptions and the connection of `source`, and
    // its type too when that differs. No source makes the value NULL.
    bool bAssign(const CNatValue* source, CNatErrorInfo* error);
    // A new value buffer assigned from this one; null when that fails.
    Ref<CNatValue> piClone(CNatErrorInfo* error) const;

    // Becomes an embedded value of `type`, without descriptions.
    bool bChangeType(TypeCode type, TimeText time, CNatErrorInfo* error) final;

    // 8-bit text is in the connection's code page unless one is given.
    bool bStoreAnsiText(std::string_view text, CNatErrorInfo* error);
    bool bStoreAnsiText(std::string_view text, CodePage page, CNatErrorInfo* error);
    bool bStoreWideText(TextView text, CNatErrorInfo* error);

    // Bytes that already have the value's type. The slot of a counted binary gets its count too.
    bool bStoreRawBytes(ByteView bytes, CNatErrorInfo* error);

    bool bSetBool(bool value, CNatErrorInfo* error);
    bool bSetU8(uint8_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetU16(uint16_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetI16(int16_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetU32(uint32_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetI32(int32_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetI64(int64_t value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetFloat(float value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetDouble(double value, CNatErrorInfo* error) { return bSetScalar(value, error); }
    bool bSetDateTime(CNatDateTime value, CNatErrorInfo* error) { return bSetScalar(value, error); }

    // An 8-bit text item gets the digits that its size asks for, any other a date-time.
    bool bSetFromSystemTime(const SYSTEMTIME& time, CNatErrorInfo* error);

    // Into, and from, the embedded value.
    bool bLoadFromFile(TextView path, FileContent content, CNatErrorInfo* error);
    bool bSaveValueToFile(TextView path, CNatErrorInfo* error) const;

    // Reports that a value of `sourceType`, a type code or a VARIANT's type, does not convert. Answers false.
    bool bRaiseConversionError(uint32_t sourceType, TextView valueText, Unit unit, Site site,
                               CNatErrorInfo* error) const;

    // ---- Exchanging the value with the provider ----

    // Before the first read or write.
    bool bLoad(CNatErrorInfo* error);
    // Before the provider takes the value.
    bool bPrepareOutput(CNatErrorInfo* error);
    // After the provider has given it. `record`, when there is one, learns whether the item is NULL.
    bool bFinishRead(IRecordBuffer* record, CNatErrorInfo* error);

protected:
    // What a provider replaces. The first two convert from and to its own form, in that read state.
    virtual bool bSetFromVariant(CNatErrorInfo*) { return true; }
    virtual bool bGetAsVariant(CNatErrorInfo*) { return true; }
    virtual bool bPrepareReadState() { return true; }
    virtual bool bMarkReady();
    virtual bool bFetchByType();

    void SetReadState(ReadState state) { m_readState = state; }
    CodePage nCodePage() const { return m_context ? m_context->nGetHostCodePage() : CodePage::Western; }

    // The short ways in for the provider's most common values: a number of the value's own type, and a
    // wide text for a wide text, into a buffer. Each does what the assignment would, or nothing and
    // answers false where the assignment must run.
    template <Scalar T>
    bool bStoreOwnScalar(T scalar) {
        if (type() != kTypeCodeOf<T> || !bIsBuffered() || m_capacity != sizeof scalar) return false;
        BeginAssignment();
        std::memcpy(m_data, &scalar, sizeof scalar);
        return true;
    }
    bool bStoreOwnWideText(TextView text) {
        if (!bIsWideTextType(type()) || !bIsBuffered()) return false;
        StoreBytes(std::as_bytes(std::span(text)));
        return true;
    }

private:
    bool bIsEmbedded() const { return m_mode == StorageMode::Embedded || bIsPending(); }
    bool bIsBuffered() const {
        return m_mode == StorageMode::CallerBuffer || m_mode == StorageMode::OwnedBuffer;
    }
    bool bIsCounted() const {
        return m_itemType == ColumnType::CountedBinary && type() == TypeCode::VmBuffer;
    }
    std::span<std::byte> buffer() const { return {m_data, m_data ? m_capacity : 0}; }
    const IItemDesc* pDescription() const { return m_item ? m_item.get() : m_columnDesc.get(); }

    void BeginAssignment() {
        if (bIsPending()) m_mode = StorageMode::Embedded;
        typed().SetFlags(0);
    }
    void Describe(IItemDesc* item, IItemDesc* columnDesc);
    void DropBuffer();
    std::optional<DecimalShape> DescribedDecimalShape() const;
    bool bReadOrReport(CNatTypedValue& out, CNatErrorInfo* error) const;
    void ReadDateTime(CNatTypedValue& out) const;

    template <Scalar T>
    bool bSetScalar(T scalar, CNatErrorInfo* error);
    bool bConvertAndAssign(const CNatTypedValue& source, CNatErrorInfo* error);
    bool bAssignSameType(const CNatTypedValue& source, CNatErrorInfo* error);
    bool bBecomeCopyOf(const CNatValue& source, CNatErrorInfo* error);
    bool bRefuse(const CNatTypedValue& source, CNatErrorInfo* error) const;
    bool bStoreDecimal(const CNatTypedValue& source, CNatErrorInfo* error);
    void StoreDateTime(const CNatTypedValue& source);
    void StoreBytes(ByteView bytes);
    bool bStoreText(ByteView characters);
    void SetEmbeddedText(const CNatVmString& text);
    std::span<std::byte> Room() const;
    std::span<std::byte> ClearedRoom();
    void StoreNarrowed(TextView text);
    void StoreWidened(std::string_view text, CodePage page);

    Ref<CNatValueContext> m_context;
    HostRef<IItemDesc> m_item;
    HostRef<IItemDesc> m_columnDesc;
    ColumnType m_itemType = ColumnType::None;
    StorageMode m_mode = StorageMode::None;
    ReadState m_readState = ReadState::NotLoaded;
    std::byte* m_data = nullptr;
    size_t m_length = 0;
    size_t m_capacity = 0;
    std::vector<std::byte> m_ownedBuffer;
};

template <Scalar T>
bool CNatValue::bSetScalar(T scalar, CNatErrorInfo* error) {
    return bStoreOwnScalar(scalar) || bAssignTypedValue(CNatTypedValue::From(scalar), error);
}

// As `bEquals`, and an absent value counts as NULL.
bool bNatValuesEqualNullAware(const CNatValue* a, const CNatValue* b);

// Copies what fits of `bytes`, which may lie in the slot, and zeroes the rest of the slot.
void FillSlot(std::span<std::byte> slot, ByteView bytes);

// The bytes of a counted binary's slot that its count covers, and the reverse: stores as many as fit,
// zeroes the rest, and answers how many that were.
ByteView CountedBytes(ByteView slot);
size_t nStoreCountedBytes(std::span<std::byte> slot, ByteView bytes);

}  // namespace zdoldb
