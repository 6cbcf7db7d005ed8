// Everything that puts a value into a value buffer.
#include <array>

#include "core/code_page.h"
#include "core/failure.h"
#include "core/host_string.h"
#include "core/tm_date_time.h"
#include "values/date_digits.h"
#include "values/factory.h"
#include "values/value.h"

namespace zdoldb {
namespace {

// The bytes of a slot that a text of this type leaves to its terminator.
size_t nTerminatorSize(TypeCode type) {
    if (!bIsTextType(type)) return 0;
    return bIsWideTextType(type) ? sizeof(char16_t) : sizeof(char);
}

// The two types whose column keeps the plain bytes that the database gives.
bool bIsStoredFormOf(TypeCode source, TypeCode target) {
    // `bAssignTypedValue` copies the bytes of these pairs unchanged instead of converting them.
    return (source == TypeCode::Int32 && target == TypeCode::HostObject135) ||
           (source == TypeCode::VmBuffer && target == TypeCode::HostObject136);
}

// The virtual machine makes a Type27 of these only by way of a 64-bit integer.
bool bConvertsThroughInt64(TypeCode source, TypeCode target) {
    return target == TypeCode::Type27 &&
           (bIsPlainTextType(source) || bIsOneOf(source, TypeCode::Decimal, TypeCode::FixedPoint));
}

// A text column says by its size, terminator included, which digits of a time it holds.
CNatString TimeDigitsForSlot(const CNatTmDateTime& time, size_t slotSize) {
    // `sizeof` counts the terminator, so the cases are 5, 7, 9 and 10 bytes. A slot of 9 takes the
    // first 8 digits of the time with milliseconds; a size not listed gets the full date and time,
    // which the store then cuts to fit.
    switch (slotSize) {
        case sizeof "HHMM": return time.FormatHourMinute();
        case sizeof "HHMMSS": return time.FormatTime();
        case sizeof "HHMMSSCC":
        case sizeof "HHMMSSCCC": return time.FormatTimeMs().Left(slotSize - 1);
        default: return time.FormatDateTime();
    }
}

// Brings the digits of a time to the width of its column.
bool bFitTimeText(CNatTypedValue& time, const IItemDesc& item, TimeText form) {
    std::optional<CNatString> digits = time.ToText();
    if (!digits) return false;
    // The element size includes the terminator. The lower bound of 1 keeps a size of 0 from
    // wrapping around to a huge width.
    const size_t width = std::max<size_t>(item.nGetElementSize(), 1) - 1;
    // Adding a full width of zeros and then cutting pads any length: with width 6, "1234" becomes
    // "1234000000" and then "123400". Without padding, the text is only cut.
    if (form == TimeText::Padded) *digits += CNatString(width, u'0');
    time.SetText(digits->Left(width), TypeCode::WideText);
    return true;
}

std::span<char> AsCharacters(std::span<std::byte> bytes) {
    return {reinterpret_cast<char*>(bytes.data()), bytes.size()};
}

}  // namespace

// ---- From typed values ----

void CNatValue::SetNull() {
    BeginAssignment();
    if (bIsBuffered()) {
        FillSlot(buffer(), {});
        // In a buffer only the flag is set, since the zeroed bytes are the data and the typed
        // value merely describes them.
        typed().SetNullFlag();
    } else {
        typed().SetNull();
    }
}

bool CNatValue::bAssignTypedValue(const CNatTypedValue& source, CNatErrorInfo* error) {
    // The value leaves the pending state even if the assignment is refused further down.
    if (bIsPending()) m_mode = StorageMode::Embedded;
    if (!source.hasValue()) {
        SetNull();
        return true;
    }
    // `SetEmbedded` goes through `Reset`, so a value that gets its type here also loses its
    // descriptions and is NotLoaded again.
    if (type() == TypeCode::None && bIsEmbedded()) SetEmbedded(source.type());
    // Equal types are settled first, so a text of the same type is copied without any code page
    // conversion.
    if (source.type() == type()) return bAssignSameType(source, error);

    if (bIsTextType(type()) && bIsAnsiTextType(source.type()))
        return bStoreAnsiText(source.ansiText(), error);
    if (bIsTextType(type()) && bIsWideTextType(source.type())) {
        // The test has to come before the store, because `bStoreWideText` would replace the
        // characters that the code page lacks and report success.
        if (bIsAnsiTextType(type()) && !bTextFitsCodePage(source.text(), nCodePage()))
            return bRefuse(source, error);
        return bStoreWideText(source.text(), error);
    }
    if (bIsStoredFormOf(source.type(), type())) return bStoreRawBytes(source.bytes(), error);
    return bConvertAndAssign(source, error);
}

bool CNatValue::bConvertAndAssign(const CNatTypedValue& source, CNatErrorInfo* error) {
    // A value without storage or by reference has nowhere to put a converted value, so nothing is
    // done and that counts as success.
    if (!bIsEmbedded() && !bIsBuffered()) return true;

    CNatTypedValue converted;
    // The digits of a time text are parsed here; the general conversion below is not asked.
    if (type() == TypeCode::DateTime && bIsTimeTextType(source.type())) {
        converted.Set(source.type() == TypeCode::AnsiTimeText ? ParseTimeDigitsA(source.ansiText())
                                                              : ParseTimeDigitsW(source.text()));
    } else {
        // For a Type27, the text "42" first becomes the 64-bit integer 42 and then a Type27. In
        // all other cases the first step already gives the final type. A refusal reports the
        // source, not the value in between.
        const TypeCode first = bConvertsThroughInt64(source.type(), type()) ? TypeCode::Int64 : type();
        if (bFailed(source.nConvertInto(first, converted)) || bFailed(converted.nConvert(type()))) {
            return bRefuse(source, error);
        }
    }
    return bAssignSameType(converted, error);
}

bool CNatValue::bAssignSameType(const CNatTypedValue& source, CNatErrorInfo* error) {
    if (bIsEmbedded()) {
        typed() = source;
        // The copied flags belong to the source, and a source with a value must not leave this one
        // marked as NULL.
        typed().SetFlags(0);
        return true;
    }
    if (!bIsBuffered()) return true;
    // The bytes in a buffer cannot stand for an object, so object types are refused here and can
    // only be embedded.
    if (bIsObjectType(type())) return bRefuse(source, error);

    switch (TraitsOf(type()).buffer) {
        // The typed value keeps a boolean as a Bool32, but a buffer gets a single byte of 0 or 1.
        // `bSetBool` stores that directly for this type and does not come back here.
        case BufferForm::Boolean: return bSetBool(source.raw<Bool32>() != 0, error);
        case BufferForm::Decimal: return bStoreDecimal(source, error);
        case BufferForm::DateTime: StoreDateTime(source); return true;
        case BufferForm::Bytes:
        case BufferForm::Nothing: break;
    }
    StoreBytes(source.bytes());
    return true;
}

bool CNatValue::bStoreDecimal(const CNatTypedValue& source, CNatErrorInfo* error) {
    const IHostDecimal& decimal = *source.decimal();
    const std::optional<DecimalShape> described = DescribedDecimalShape();
    // The described shape decides how the bytes are written, because `GetDecimalShape` reads them
    // back by the same description. The number's own shape serves only when there is none.
    const DecimalShape shape = described.value_or(DecimalShape{decimal.nGetPrecision(), decimal.nGetScale()});
    if (bFailed(
            decimal.nWriteBytes(m_data, static_cast<uint32_t>(m_capacity), shape.precision, shape.scale))) {
        return bRefuse(source, error);
    }
    // Without a description, only the typed value remembers at what scale to read the bytes.
    if (!described) typed() = source;
    // This follows the copy of the source, whose flags would otherwise stay, and the write, so a
    // refused number leaves the old flags alone.
    BeginAssignment();
    return true;
}

// A time column and a date column keep 8-bit digits.
void CNatValue::StoreDateTime(const CNatTypedValue& source) {
    if (!bIsOneOf(m_itemType, ColumnType::Time, ColumnType::Date)) return StoreBytes(source.bytes());

    std::array<char16_t, kTimeDigits + 1> digits;
    const auto format = m_itemType == ColumnType::Time ? nFormatTimeText : nFormatDateText;
    // The formatter gets as many units as the column has bytes, at least one and at most the whole
    // array. A capacity of 0 therefore still gives it a valid span.
    const size_t length = format(source.raw<CNatDateTime>(),
                                 std::span(digits).first(std::clamp<size_t>(m_capacity, 1, digits.size())));
    StoreNarrowed({digits.data(), length});
}

bool CNatValue::bSetBool(bool value, CNatErrorInfo* error) {
    // An embedded boolean and every other type take the general way, which converts where it must.
    if (type() != TypeCode::Boolean || !bIsBuffered())
        return bAssignTypedValue(CNatTypedValue::FromBool(value), error);
    const std::byte stored{value};
    StoreBytes({&stored, 1});
    return true;
}

bool CNatValue::bSetFromSystemTime(const SYSTEMTIME& time, CNatErrorInfo* error) {
    // Only a text item has a slot size that chooses digits; everything else is assigned as a
    // date-time.
    if (m_itemType != ColumnType::Text) return bSetDateTime(DateTimeFromSystemTime(time), error);
    return bStoreWideText(TimeDigitsForSlot(CNatTmDateTime(time), m_capacity), error);
}

// ---- From texts and bytes ----

bool CNatValue::bStoreAnsiText(std::string_view text, CNatErrorInfo* error) {
    return bStoreAnsiText(text, nCodePage(), error);
}

bool CNatValue::bStoreAnsiText(std::string_view text, CodePage page, CNatErrorInfo* error) {
    // A type that is not text goes through the typed value. This cannot loop, since the way back
    // to this method is taken for text types only.
    if (!bIsTextType(type())) return bAssignTypedValue(CNatTypedValue::FromAnsi(text), error);
    const bool isWide = bIsWideTextType(type());
    // An 8-bit value converts only UTF-8 for a connection with another code page. Bytes given in
    // any other page are stored as they are.
    if (!isWide && (page != CodePage::Utf8 || nCodePage() == CodePage::Utf8))
        return bStoreText(std::as_bytes(std::span(text)));

    if (bIsEmbedded()) {
        CNatVmString converted;
        const Status status =
            isWide ? converted.nSetFromAnsi(text, page) : converted.nSetAnsiFromUtf8(text, nCodePage());
        // A text that the conversion does not support is refused with an error for the caller,
        // while any other status goes to `ThrowUnlessStored`.
        if (status == Status::NotSupported) return bRefuse(CNatTypedValue::FromAnsi(text), error);
        ThrowUnlessStored(status);
        SetEmbeddedText(converted);
    } else if (bIsBuffered() && isWide) {
        StoreWidened(text, page);
    } else if (bIsBuffered()) {
        m_length = nUtf8ToCodePage(nCodePage(), text, AsCharacters(ClearedRoom()));
        // No characters written for a text that has some means failure. The slot was zeroed before
        // the conversion, so the previous value is gone by then.
        if (m_length == 0 && !text.empty()) return bRefuse(CNatTypedValue::FromAnsi(text), error);
    }
    return true;
}

bool CNatValue::bStoreWideText(TextView text, CNatErrorInfo* error) {
    if (!bIsTextType(type())) return bAssignTypedValue(CNatTypedValue::FromText(text), error);
    if (bIsWideTextType(type())) return bStoreText(std::as_bytes(std::span(text)));

    if (bIsEmbedded()) {
        CNatVmString converted;
        const Status status = converted.nSetAnsiFromWide(text, nCodePage());
        if (status == Status::NotSupported) return bRefuse(CNatTypedValue::FromText(text), error);
        ThrowUnlessStored(status);
        SetEmbeddedText(converted);
    } else if (bIsBuffered()) {
        StoreNarrowed(text);
    }
    return true;
}

bool CNatValue::bStoreRawBytes(ByteView bytes, CNatErrorInfo* error) {
    if (bIsEmbedded()) {
        // A value without a type takes raw bytes as a VmBuffer.
        const TypeCode target = type() == TypeCode::None ? TypeCode::VmBuffer : type();
        if (!typed().bSetBytes(bytes, target)) return bRefuse(CNatTypedValue::FromBytes(bytes), error);
        BeginAssignment();
    } else if (m_mode == StorageMode::ByReference) {
        BeginAssignment();
        m_data = const_cast<std::byte*>(bytes.data());  // nothing writes in this mode
        // Only the address and the size are kept, so the caller's bytes must live as long as this
        // value refers to them.
        m_length = m_capacity = bytes.size();
    } else {
        StoreBytes(bytes);
    }
    return true;
}

// Characters of the value's own kind.
bool CNatValue::bStoreText(ByteView characters) {
    // In a buffer the text is cut to its room, while an embedded value takes all of it. In any
    // other mode nothing is stored and the answer is still true.
    if (bIsBuffered()) StoreBytes(characters);
    if (!bIsEmbedded()) return true;
    BeginAssignment();
    return typed().bSetBytes(characters, type());
}

void CNatValue::SetEmbeddedText(const CNatVmString& text) {
    BeginAssignment();
    // Host strings are handed over as a string object, the other text types as plain bytes.
    if (bIsHostStringType(type())) return typed().SetHostString(text, type());
    typed().bSetBytes(std::as_bytes(text.bytes()), type());
}

// The part of the buffer that the data may take. A character takes one unit, whatever its slot, and a
// text of fixed width fills its slot.
std::span<std::byte> CNatValue::Room() const {
    if (type() == TypeCode::AnsiChar) return buffer().first(std::min(m_capacity, sizeof(char)));
    if (type() == TypeCode::WideChar) return buffer().first(std::min(m_capacity, sizeof(char16_t)));
    const size_t terminator = m_itemType == ColumnType::FixedText ? 0 : nTerminatorSize(type());
    // The terminator is limited to the capacity, so a slot smaller than its terminator gives a
    // room of 0 instead of wrapping around.
    const size_t size = m_capacity - std::min(m_capacity, terminator);
    // A wide text gets whole units: a capacity of 11 leaves 9 bytes after the terminator, of which
    // 8 are used for 4 characters.
    return buffer().first(terminator == sizeof(char16_t) ? size - size % terminator : size);
}

// The same, zeroed first, so that a conversion that fails leaves nothing of the previous row.
std::span<std::byte> CNatValue::ClearedRoom() {
    BeginAssignment();
    // The whole slot is zeroed, terminator included, before the caller converts into it. The text
    // to convert must therefore not lie in this buffer.
    FillSlot(buffer(), {});
    return Room();
}

void CNatValue::StoreBytes(ByteView bytes) {
    BeginAssignment();
    if (bIsCounted()) {
        // The length covers the count as well: 5 stored bytes give 7. The limit matters for a slot
        // too small for a count, where nothing is stored.
        m_length = std::min(sizeof(uint16_t) + nStoreCountedBytes(buffer(), bytes), m_capacity);
        return;
    }
    m_length = std::min(bytes.size(), Room().size());
    // Only the part that fits the room is copied, but the whole slot is filled, which also writes
    // the terminator as zeros.
    FillSlot(buffer(), bytes.first(m_length));
}

// A conversion that runs out of room has written what fits, and answers 0.
void CNatValue::StoreNarrowed(TextView text) {
    const std::span<char> room = AsCharacters(ClearedRoom());
    m_length = text.empty() || room.empty() ? 0 : nWideToCodePage(nCodePage(), text, room);
    // An answer of 0 for a text with characters means that the room was filled, so the length is
    // the whole room.
    if (m_length == 0 && !text.empty()) m_length = room.size();
}

void CNatValue::StoreWidened(std::string_view text, CodePage page) {
    const std::span<std::byte> room = ClearedRoom();
    m_length = 0;
    if (text.empty() || room.empty()) return;
    if (type() == TypeCode::WideChar) {
        // A single wide character takes the first byte of the text, with a question mark as the
        // substitute.
        const char16_t unit = nAnsiCharToWide(text.front(), u'?', page);
        return StoreBytes(std::as_bytes(std::span(&unit, 1)));
    }

    // A slot at an odd address is filled one byte further on, which its terminator leaves room for.
    std::byte* aligned = room.data() + reinterpret_cast<uintptr_t>(room.data()) % alignof(char16_t);
    // With 12 bytes at an odd address, the room is 10 bytes and the 5 units take bytes 1 to 10 of
    // the slot. The type char16_t must not be written at an odd address directly.
    const std::span units(reinterpret_cast<char16_t*>(aligned), room.size() / sizeof(char16_t));
    const size_t written = nCodePageToWide(page, text, units);
    // `StoreBytes` moves the units back to the real start of the slot, where the other methods
    // expect them, and zeroes the rest. If 0 units are reported, the conversion ran out of room
    // and all of them are taken.
    StoreBytes(std::as_bytes(written != 0 ? units.first(written) : units));
}

// ---- From another value buffer ----

bool CNatValue::bAssign(const CNatValue* source, CNatErrorInfo* error) {
    if (source == this) return true;
    if (!source) {
        SetNull();
        return true;
    }
    m_context = source->m_context;
    // A value that is not loaded, or of another type, gives up its own storage and becomes a copy.
    // Otherwise it keeps its storage, such as a record's slot, and only the contents change.
    if (m_readState == ReadState::NotLoaded || type() != source->type()) return bBecomeCopyOf(*source, error);

    // The descriptions must be in place before the value is assigned, since they decide the scale
    // of a decimal and the form of a time.
    Describe(source->pGetItem(), source->pGetColumnDesc());
    if (source->bIsPending()) {
        SetPending();
        return true;
    }
    if (source->bIsEmbedded()) return bAssignTypedValue(source->typed(), error);
    CNatTypedValue value;
    return source->bReadOrReport(value, error) && bAssignTypedValue(value, error);
}

bool CNatValue::bBecomeCopyOf(const CNatValue& source, CNatErrorInfo* error) {
    if (source.m_mode == StorageMode::OwnedBuffer) {
        AllocBuffer(source.type(), source.m_capacity);
        // The whole capacity is copied, not just the last stored length, because the runtime may
        // have written into the buffer directly.
        FillSlot(buffer(), source.buffer());
        m_length = source.m_length;
        // This brings along the NULL flag and, for a decimal without a description, the scale at
        // which to read the bytes.
        typed() = source.typed();
    } else {
        CNatTypedValue value;
        // The source is read before `SetEmbedded` clears this value, so a failed read leaves the
        // old one in place. The result is embedded, so a copy of a caller's slot does not depend
        // on that memory.
        if (!source.bReadOrReport(value, error)) return false;
        SetEmbedded(TypeCode::None, source.m_capacity);
        typed() = std::move(value);
    }
    // A copy of an object drops the flag, and a source without a value stands for NULL.
    typed().SetNullFlag(!source.typed().hasValue());
    // Both ways above go through `Reset`, which drops the descriptions, so they can be set only
    // now. The pending state comes last because it replaces the storage mode.
    Describe(source.pGetItem(), source.pGetColumnDesc());
    if (source.bIsPending()) SetPending();
    return true;
}

Ref<CNatValue> CNatValue::piClone(CNatErrorInfo* error) const {
    Ref<CNatValue> clone = gpValueFactory->piCreateValueObject(pGetContext());
    return clone->bAssign(this, error) ? clone : nullptr;
}

bool CNatValue::bChangeType(TypeCode type, TimeText time, CNatErrorInfo* error) {
    CNatTypedValue value;
    // The value is taken out first, since `SetEmbedded` below clears it. If the assignment then
    // fails, the old value is already gone.
    if (bIsEmpty() || !bReadOrReport(value, error)) return false;
    // `Describe` sets `m_itemType` together with `m_item`, so a Time column guarantees that there
    // is an item to ask for its width.
    if (value.hasValue() && bIsPlainTextType(type) && m_itemType == ColumnType::Time &&
        !bFitTimeText(value, *m_item, time)) {
        return bRefuse(value, error);
    }
    SetEmbedded(type);
    return bAssignTypedValue(value, error);
}

// ---- Files ----

bool CNatValue::bLoadFromFile(TextView path, FileContent content, CNatErrorInfo* error) {
    // The file is read into the typed value first; the buffer is dropped and the mode changed only
    // when that worked.
    if (!bLoadValueFromFile(typed(), path, content, error)) return false;
    DropBuffer();
    m_mode = StorageMode::Embedded;
    return true;
}

bool CNatValue::bSaveValueToFile(TextView path, CNatErrorInfo* error) const {
    CNatTypedValue value;
    // The namespace is needed, because inside the class the plain name finds this method and not
    // the function that writes the file.
    return bReadOrReport(value, error) && zdoldb::bSaveValueToFile(value, path, error);
}

// ---- Errors ----

// A value buffer without storage leaves `out` without a type.
bool CNatValue::bReadOrReport(CNatTypedValue& out, CNatErrorInfo* error) const {
    // The order matters: a value without storage counts as read, and only a failed read goes on to
    // `bRefuse`, which reports the raw bytes and makes the answer false.
    return bIsEmpty() || bReadValueOrNull(out) || bRefuse(CNatTypedValue::FromBytes(bytes()), error);
}

bool CNatValue::bRefuse(const CNatTypedValue& source, CNatErrorInfo* error) const {
    return bRaiseConversionError(nValueOf(source.type()), DumpTypedValue(source), Unit::Value, Site{3},
                                 error);
}

bool CNatValue::bRaiseConversionError(uint32_t sourceType, TextView valueText, Unit unit, Site site,
                                      CNatErrorInfo* error) const {
    // The target named in the error is the column type of the item or column description, so it is
    // `None` for a value without either.
    return Failure(Err::ConversionFailed, sourceType, nGetItemType(), valueText)
        .On(pszGetFileName(), pszGetItemName())
        .At(unit, site)
        .In(pGetContext())
        .bReport(error);
}

}  // namespace zdoldb
