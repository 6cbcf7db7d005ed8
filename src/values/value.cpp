// A value buffer's storage, descriptions and read state, and how it is read and compared.
#include "values/value.h"

#include <limits>

#include "values/date_digits.h"
#include "values/operators.h"
#include "zdoldb/record_buffer.h"

namespace zdoldb {
namespace {

using Count = uint16_t;

// The precision counts the digits on both sides of the decimal point: 8 digits with 2 decimals
// give precision 10 and scale 2.
std::optional<DecimalShape> ShapeOfColumn(const IItemDesc* item) {
    if (!item || item->nGetTypeCode() != ColumnType::Decimal) return std::nullopt;
    return DecimalShape{item->nGetDigits() + item->nGetDecimals(), item->nGetDecimals()};
}

// Unit by unit up to the first zero. The units need not be aligned.
template <class Unit>
int nCompareUnits(ByteView a, ByteView b) {
    const auto unitAt = [](ByteView text, size_t offset) {
        Unit unit = 0;
        // A unit that doesn't fit whole in the view reads as zero and so ends the text. With
        // 16-bit units, a view of 5 bytes gives two units and then the end, so the views need no
        // terminator of their own.
        if (offset + sizeof unit <= text.size()) std::memcpy(&unit, &text[offset], sizeof unit);
        return unit;
    };
    for (size_t offset = 0;; offset += sizeof(Unit)) {
        const Unit left = unitAt(a, offset), right = unitAt(b, offset);
        // The units are unsigned, so this is plain code unit order, without regard to a language's
        // sorting.
        if (left != right) return left < right ? -1 : 1;
        if (left == 0) return 0;
    }
}

}  // namespace

// ---- CNatValueBase ----

bool CNatValueBase::bChangeType(TypeCode type, TimeText, CNatErrorInfo*) {
    return !bFailed(m_typed.nConvert(type));
}

bool CNatValueBase::bGetTypedValue(CNatTypedValue& out) const {
    out = m_typed;
    return true;
}

bool CNatValueBase::bIsEmpty() const { return type() == TypeCode::None; }

const std::byte* CNatValueBase::pGetData() const { return m_typed.data().value_or(ByteView()).data(); }

size_t CNatValueBase::nGetLength() const { return m_typed.nDataSize(); }

uint64_t CNatValueBase::nDataSum() const {
    const std::byte* data = pGetData();
    // A null address must go with length 0, since the loops below read whatever the span covers.
    ByteView rest(data, data ? nGetLength() : 0);
    uint64_t sum = 0;
    // Six bytes give one 32-bit word and two single bytes: 01 00 00 00 02 03 adds up to 1 + 2 + 3
    // = 6 on a little-endian machine. Words in another order give the same sum, so equal sums
    // don't prove equal data.
    for (uint32_t word; rest.size() >= sizeof word; rest = rest.subspan(sizeof word)) {
        std::memcpy(&word, rest.data(), sizeof word);
        sum += word;
    }
    for (const std::byte byte : rest) sum += std::to_integer<uint8_t>(byte);
    return sum;
}

CNatString CNatValueBase::GetText(TextView prefix, DumpForm form) const {
    CNatTypedValue value;
    bGetTypedValue(value);
    // A value read from a buffer comes without its NULL flag, so the flag is taken from this
    // object before the text is made.
    value.SetNullFlag(isNull());
    CNatString text = prefix;
    nAppendValueText(text, value, form);
    return text;
}

std::optional<DecimalShape> CNatValueBase::OwnDecimalShape() const {
    CNatTypedValue number;
    // The conversion goes into a separate object, so asking for the shape leaves the held value as
    // it was.
    if (bFailed(m_typed.nConvertInto(TypeCode::Decimal, number))) return std::nullopt;
    return DecimalShape{number.decimal()->nGetPrecision(), number.decimal()->nGetScale()};
}

// ---- Storage ----

void CNatValue::Reset(StorageMode mode) {
    DropBuffer();
    Describe(nullptr, nullptr);
    typed().Clear();
    m_mode = mode;
    m_length = m_capacity = 0;
    // `bLoad` acts only in the state NotLoaded. A buffer of its own or a reference is therefore
    // usable at once, while an embedded value or a caller's slot still has to pass through
    // `bLoad`.
    m_readState = bIsOneOf(mode, StorageMode::ByReference, StorageMode::OwnedBuffer) ? ReadState::InPlace
                                                                                     : ReadState::NotLoaded;
}

// The size is just recorded and nothing is allocated. An embedded value reports the length of its
// typed value, not this one.
void CNatValue::SetEmbedded(TypeCode type, size_t size) {
    Reset(StorageMode::Embedded);
    m_length = m_capacity = size;
    typed().SetType(type);
}

// The memory stays the caller's and must outlive its use here. `Reset` has cleared the type;
// `AttachItem` sets it afterwards, and since `Reset` also dropped the item, even the same item
// counts as new there.
void CNatValue::AttachBuffer(std::span<std::byte> buffer) {
    Reset(StorageMode::CallerBuffer);
    m_data = buffer.data();
    m_length = m_capacity = buffer.size();
}

void CNatValue::AllocBuffer(TypeCode type, size_t size) {
    Reset(StorageMode::OwnedBuffer);
    m_ownedBuffer.resize(size);
    m_data = m_ownedBuffer.data();
    m_length = m_capacity = size;
    typed().SetType(type);
    // This comes last, so that a provider's override finds the type, the buffer and the sizes
    // already set.
    bPrepareReadState();
}

void CNatValue::SetPending() {
    typed().SetNull();
    DropBuffer();
    m_mode = StorageMode::Pending;
}

void CNatValue::DropBuffer() {
    // Assigning a new vector gives up the memory, which `clear` would keep. With `m_data` null,
    // `buffer()` is empty even while `m_capacity` still holds its old number.
    m_ownedBuffer = std::vector<std::byte>();
    m_data = nullptr;
}

// ---- Descriptions ----

void CNatValue::AttachItem(IItemDesc* item, IItemDesc* columnDesc) {
    // The comparison has to come before `Describe`, which replaces `m_item`. Attaching the same
    // item again, or none, keeps the present type.
    if (item && m_item != item) typed().SetType(nValueTypeOfColumnType(item->nGetTypeCode()));
    Describe(item, columnDesc);
}

void CNatValue::Describe(IItemDesc* item, IItemDesc* columnDesc) {
    if (m_item != item) m_item = item;
    if (m_columnDesc != columnDesc) m_columnDesc = columnDesc;
    // The checks for time, date, fixed and counted columns use this copy, so it must change
    // together with `m_item`.
    m_itemType = item ? item->nGetTypeCode() : ColumnType::None;
}

ColumnType CNatValue::nGetItemType() const {
    return pDescription() ? pDescription()->nGetTypeCode() : ColumnType::None;
}

TextView CNatValue::pszGetFileName() const {
    return TextOf(pDescription() ? pDescription()->pszGetTableName() : nullptr);
}

TextView CNatValue::pszGetItemName() const {
    return TextOf(pDescription() ? pDescription()->pszGetName() : nullptr);
}

TypeCode CNatValue::nGetColumnDescValueType() const {
    return m_columnDesc ? nValueTypeOfColumnType(m_columnDesc->nGetTypeCode()) : TypeCode::None;
}

std::optional<DecimalShape> CNatValue::DescribedDecimalShape() const {
    // The item wins. The column description counts only if the context asks for it, and then only
    // for a decimal column.
    if (const auto shape = ShapeOfColumn(m_item.get())) return shape;
    return m_context && m_context->bColumnShapesDecimals() ? ShapeOfColumn(m_columnDesc.get()) : std::nullopt;
}

DecimalShape CNatValue::GetDecimalShape() const {
    if (const auto shape = DescribedDecimalShape()) return *shape;
    // Without a description, a shape that follows from the value type comes next, and then the one
    // found by converting the typed value. `bStoreDecimal` leaves its source in the typed value
    // for that last case.
    if (const auto shape = bMapTypeCodeToColumnType(type())) return *shape;
    return OwnDecimalShape().value_or(DecimalShape{});
}

// ---- Reading ----

bool CNatValue::bReadTypedValue(CNatTypedValue& out) const {
    if (bIsEmpty()) return false;
    // The call names the base class on purpose: the virtual one leads back to this method and
    // would not end.
    if (bIsEmbedded()) return CNatValueBase::bGetTypedValue(out);
    switch (TraitsOf(type()).buffer) {
        case BufferForm::Nothing: out.Clear(); return true;
        case BufferForm::Decimal: out.SetDecimal(buffer(), GetDecimalShape()); return true;
        case BufferForm::DateTime: ReadDateTime(out); return true;
        case BufferForm::Bytes:
        case BufferForm::Boolean: break;
    }
    return out.bSetBytes(bytes(), type());
}

bool CNatValue::bReadValueOrNull(CNatTypedValue& out) const {
    // A NULL in a buffer is zeroed bytes plus a flag, so reading the bytes alone would give 0 or
    // an empty text. An embedded value carries its NULL in the typed value that is copied.
    if (!isNull() || bIsEmbedded()) return bReadTypedValue(out);
    out.SetNull(type());
    return true;
}

void CNatValue::ReadDateTime(CNatTypedValue& out) const {
    const ByteView used = UsedBytes(buffer(), TypeCode::AnsiText);
    const std::string_view digits(reinterpret_cast<const char*>(used.data()), used.size());
    // Time and date columns hold 8-bit digits, and every other column holds the bytes of a
    // CNatDateTime. There is no default, so a compiler can point out a new column type that is not
    // listed.
    switch (m_itemType) {
        using enum ColumnType;
        case Time: return out.Set(ParseTimeDigitsA(digits));
        case Date: return out.Set(ParseDateDigitsA(digits));
        // clang-format off
        case None: case AutoId64: case Text: case Int16: case Int8: case Int32: case Float: case Double:
        case Type8: case UInt16: case DateText: case UInt8: case Double13: case TextMemo: case Binary:
        case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText: case UInt32:
        case CountedBinary: case DateTime: case Type25: case Character: case Boolean: case AutoId32:
        case UnicodeText: case UnicodeMemo: case Decimal: case Converted32: case Converted33: case Uuid:
        case AutoUuid: case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            break;
    }
    // clang-format on
    out.Set(raw<CNatDateTime>());
}

ByteView CNatValue::bytes() const {
    if (!bIsEmbedded()) return bIsCounted() ? CountedBytes(buffer()) : UsedBytes(buffer(), type());
    // A host string is taken whole, while other embedded types go through the same trimming as a
    // buffer.
    return bIsHostStringType(type()) ? typed().bytes() : UsedBytes(typed().bytes(), type());
}

const std::byte* CNatValue::pGetData() const { return bIsEmbedded() ? CNatValueBase::pGetData() : m_data; }

size_t CNatValue::nGetLength() const {
    return m_mode == StorageMode::Embedded ? CNatValueBase::nGetLength() : m_length;
}

size_t CNatValue::nGetTextLength() const {
    if (m_mode == StorageMode::Embedded) return typed().bytes().size();
    // A wide text with 10 used bytes answers 5.
    if (bIsPlainWideType(type())) return bytes().size() / sizeof(char16_t);
    return bIsPlainAnsiType(type()) ? bytes().size() : m_length;
}

// ---- Comparing ----

bool CNatValue::bEquals(const CNatValue& other) const {
    if (this == &other || (bIsEmpty() && other.bIsEmpty())) return true;
    // This stands before any comparison of bytes, because a NULL in a buffer has the same zero
    // bytes as a real 0.
    if (isNull() || other.isNull()) return isNull() && other.isNull();
    if (m_mode == other.m_mode && bIsEmbedded())
        return !bIsPending() && bTypedValuesEqual(typed(), other.typed());
    // An empty optional is not equal to 0, so values that do not compare come out as unequal.
    return nCompare(other) == 0;
}

std::optional<int> CNatValue::nCompare(const CNatValue& other) const {
    if (this == &other) return 0;
    if (bIsEmpty() || other.bIsEmpty()) return std::nullopt;

    // The bytes of a decimal mean nothing without their scale.
    const ByteView a = bytes(), b = other.bytes();
    if (type() == other.type() && type() != TypeCode::Decimal && a.size() == b.size()) {
        // An empty view may have a null address, which must not reach `memcmp`.
        return a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
    }
    // Texts of different sizes come here. For "AB" and "ABC" the third units are 0 and 'C', so the
    // answer is -1.
    if (bIsAnsiTextType(type()) && bIsAnsiTextType(other.type())) return nCompareUnits<uint8_t>(a, b);
    if (bIsWideTextType(type()) && bIsWideTextType(other.type())) return nCompareUnits<char16_t>(a, b);

    CNatTypedValue left, right;
    int order = 0;
    if (!bReadValueOrNull(left) || !other.bReadValueOrNull(right) ||
        bFailed(nCompareValues(left, right, order))) {
        return std::nullopt;
    }
    return order;
}

bool bNatValuesEqualNullAware(const CNatValue* a, const CNatValue* b) {
    if (a && b) return a->bEquals(*b);
    return (!a || a->isNull()) && (!b || b->isNull());
}

// ---- Exchanging the value with the provider ----

bool CNatValue::bLoad(CNatErrorInfo*) {
    if (m_readState != ReadState::NotLoaded) return true;
    // From here the value has not been loaded. A caller's slot is only marked as ready, an
    // embedded or pending value becomes Embedded and is fetched by its type, and any other mode
    // fails.
    if (!bPrepareReadState()) return false;
    if (m_mode == StorageMode::CallerBuffer) return bMarkReady();
    if (!bIsEmbedded()) return false;
    m_mode = StorageMode::Embedded;
    return bFetchByType();
}

bool CNatValue::bMarkReady() {
    m_readState = ReadState::InPlace;
    return true;
}

bool CNatValue::bFetchByType() {
    if (type() == TypeCode::None) SetNull();
    if (bIsNumericType(type()) || bIsDateOrTimeType(type()) ||
        bIsOneOf(type(), TypeCode::AnsiChar, TypeCode::WideChar, TypeCode::Type27)) {
        // For these types the capacity becomes the size of the data; other types keep the capacity
        // they were given in `SetEmbedded`.
        m_capacity = typed().nDataSize();
    }
    m_readState = ReadState::InPlace;
    return true;
}

bool CNatValue::bPrepareOutput(CNatErrorInfo* error) {
    return bLoad(error) && (m_readState != ReadState::ProviderForm || bGetAsVariant(error));
}

bool CNatValue::bFinishRead(IRecordBuffer* record, CNatErrorInfo* error) {
    // The pending state ends before the provider's conversion, which then works on an ordinary
    // embedded value.
    if (bIsPending()) m_mode = StorageMode::Embedded;
    if (m_readState == ReadState::ProviderForm && !bSetFromVariant(error)) return false;

    // Record images are compared byte for byte, so nothing may follow a text's terminator.
    if (m_readState == ReadState::InPlace && m_mode == StorageMode::CallerBuffer &&
        m_itemType == ColumnType::Text && m_columnDesc && m_columnDesc->nGetTypeCode() == ColumnType::Text) {
        // A slot of 8 bytes that holds "AB", a zero and old characters keeps its first 2 bytes,
        // and the other 6 become zero.
        std::ranges::fill(buffer().subspan(bytes().size()), std::byte{0});
    }
    if (record && m_item) record->SetColumnNullFlag(m_item.get(), !isNull(), 0);
    return true;
}

// ---- Counted binaries ----

ByteView CountedBytes(ByteView slot) {
    Count count = 0;
    if (slot.size() < sizeof count) return {};
    std::memcpy(&count, slot.data(), sizeof count);
    // A count larger than the slot is cut to what is there: a slot of 10 bytes with a count of 200
    // gives 8 bytes.
    return slot.subspan(sizeof count, std::min<size_t>(count, slot.size() - sizeof count));
}

size_t nStoreCountedBytes(std::span<std::byte> slot, ByteView bytes) {
    if (slot.size() < sizeof(Count)) return 0;
    const std::span room = slot.subspan(sizeof(Count));
    const auto count =
        static_cast<Count>(std::min<size_t>({bytes.size(), room.size(), std::numeric_limits<Count>::max()}));
    // The data moves before the count is written, because `bytes` may lie in this slot and the
    // count would overwrite its start. Five bytes in a slot of 10 give a count of 5 and 3 zero
    // bytes at the end.
    FillSlot(room, bytes.first(count));
    std::memcpy(slot.data(), &count, sizeof count);
    return count;
}

void FillSlot(std::span<std::byte> slot, ByteView bytes) {
    const size_t size = std::min(slot.size(), bytes.size());
    // Source and slot may overlap, hence `memmove`, and the rest is zeroed only after the move.
    // The test for 0 keeps null addresses out of the call.
    if (size != 0) std::memmove(slot.data(), bytes.data(), size);
    std::ranges::fill(slot.subspan(size), std::byte{0});
}

}  // namespace zdoldb
