/*
 * Keeps one value as a converter, a type word and a value area, and leaves work that depends on
 * the type to the converter. Setters go through Reuse or Rebuild, which put the right converter in
 * place before content is written; readers ask that converter for an address and a size. A change
 * to another type runs through a HostConversion, whose cell is then stored by SetFromRaw. Old
 * content has to be destroyed before the converter's bytes are overwritten. The free functions at
 * the end test for empty and zero values and trim record slots.
 */
#include "values/typed_value.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/host_string.h"
#include "values/converters/converter_table.h"
#include "values/converters/typed_converter.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

// Whether `size` plain bytes are a data form of `type`.
bool bBytesCanBe(size_t size, TypeCode type) {
    // A nonzero dataSize demands exactly that many bytes. Zero sets no fixed size, so the type
    // then only has to be no object and have a converter class.
    if (const uint32_t dataSize = TraitsOf(type).dataSize) return size == dataSize;
    return !bIsObjectType(type) && pFindConverterClass(type);
}

// A host string knows its length and may hold zeros. Every other text ends at the first.
template <class Char>
std::basic_string_view<Char> CharactersOf(const CNatTypedValue& value) {
    const ByteView bytes = value.bytes();
    // The division drops an odd last byte: 5 bytes give 2 UTF-16 units.
    const std::basic_string_view text(reinterpret_cast<const Char*>(bytes.data()),
                                      bytes.size() / sizeof(Char));
    return bIsHostStringType(value.type()) ? text : UpToNul(text);
}

bool bHoldsWideText(TypeCode type) {
    return bIsWideTextType(type) || bIsOneOf(type, TypeCode::VmString148, TypeCode::VmString149);
}

}  // namespace

CNatTypedValue& CNatTypedValue::operator=(CNatTypedValue&& other) noexcept {
    // A self-move would otherwise destroy the content and then take over what is left of it.
    if (this == &other) return *this;
    converter().Destroy(0);
    TakeFrom(other);
    return *this;
}

// The converter moves along, because only the side that made a text can free it.
void CNatTypedValue::TakeFrom(CNatTypedValue& other) noexcept {
    std::memcpy(m_converter, other.m_converter, sizeof m_converter);
    m_word = other.m_word;
    std::memcpy(m_area, other.m_area, sizeof m_area);
    // Without this both values would hold the same converter and area, and the content would be
    // destroyed twice.
    other.BecomeUntyped();
}

CNatTypedValue CNatTypedValue::Null(TypeCode type) {
    CNatTypedValue value(type);
    value.SetNullFlag();
    return value;
}

CNatTypedValue CNatTypedValue::FromBool(bool truth) {
    CNatTypedValue value;
    value.SetBool(truth);
    return value;
}

CNatTypedValue CNatTypedValue::FromText(TextView text, TypeCode type) {
    CNatTypedValue value;
    value.SetText(text, type);
    return value;
}

CNatTypedValue CNatTypedValue::FromAnsi(std::string_view text, TypeCode type) {
    CNatTypedValue value;
    value.SetAnsi(text, type);
    return value;
}

CNatTypedValue CNatTypedValue::FromBytes(ByteView bytes, TypeCode type) {
    CNatTypedValue value;
    value.bSetBytes(bytes, type);
    return value;
}

// What can fail comes first, so that a failure leaves the value as it was.
void CNatTypedValue::Rebuild(TypeCode type, Content content) {
    const ConverterClass* converterClass = pFindConverterClass(type);
    if (!converterClass) return Clear();

    ResultCell initial;
    // The initial value is built in a local cell, so the old content is still whole if this
    // throws.
    if (content == Content::Reset) converterClass->initialise(&initial);
    converter().Destroy(0);
    converterClass->place(m_converter);
    // Assigning the plain code also drops both flags.
    m_word = nValueOf(converterClass->type);
    if (content == Content::Reset) std::memcpy(m_area, &initial, sizeof m_area);
}

// For a caller that replaces the whole content: a value of that type keeps its string or its object.
void CNatTypedValue::Reuse(TypeCode type) {
    // Only the flags are cleared here, so the old content stays until the caller overwrites it.
    if (this->type() == type) return SetFlags(0);
    Rebuild(type, Content::Reset);
}

void CNatTypedValue::SetNull(TypeCode type) {
    // Rebuild rather than Reuse, because a value that already has this type must lose its old
    // content too.
    Rebuild(type, Content::Reset);
    SetNullFlag();
}

void CNatTypedValue::Clear() noexcept {
    converter().Destroy(0);
    BecomeUntyped();
}

void CNatTypedValue::CopyFrom(const CNatTypedValue& source) {
    if (this == &source) return;
    if (source.type() == TypeCode::None) Clear();
    ThrowUnlessStored(source.converter().CopyTo(this));
}

void CNatTypedValue::SetText(TextView text, TypeCode type) {
    // The size passed on is in bytes: u"12.50" has 5 units and arrives as 10.
    bSetBytes(std::as_bytes(std::span(text)), type);
}

void CNatTypedValue::SetAnsi(std::string_view text, TypeCode type) {
    bSetBytes(std::as_bytes(std::span(text)), type);
}

bool CNatTypedValue::bSetBytes(ByteView bytes, TypeCode type) {
    // A refusal here comes before Reuse, so the old content and flags are intact.
    if (!bBytesCanBe(bytes.size(), type)) return false;
    Reuse(type);
    const Status status = converter().nSetFromBytes(bytes.data(), bytes.size());
    // A decimal reports failure as false instead of throwing; by now Reuse has already made the
    // value a decimal.
    if (type == TypeCode::Decimal) return !bFailed(status);
    ThrowUnlessStored(status);
    return true;
}

bool CNatTypedValue::bSetFromSlot(ByteView slot, TypeCode type) {
    return bSetBytes(UsedBytes(slot, type), type);
}

void CNatTypedValue::SetDecimal(ByteView slot, DecimalShape shape) {
    // This must come first, since decimal() gives a pointer only once the type is Decimal.
    Reuse(TypeCode::Decimal);
    decimal()->ReadBytes(slot.data(), static_cast<uint32_t>(slot.size()), shape.precision, shape.scale);
}

void CNatTypedValue::SetHostString(const CNatVmString& string, TypeCode type) { SetFromRaw(type, &string); }

void CNatTypedValue::SetFromRaw(TypeCode type, const void* area) {
    Reuse(type);
    ThrowUnlessStored(converter().nSetFromRaw(pRawFormOf(type, area)));
}

void CNatTypedValue::SetFromResultCell(TypeCode type, const ResultCell& cell) {
    // With Keep no initial value is made, which the copy below would overwrite without destroying.
    Rebuild(type, Content::Keep);
    std::memcpy(m_area, &cell, sizeof m_area);
}

TextView CNatTypedValue::text() const {
    return bHoldsWideText(type()) ? CharactersOf<char16_t>(*this) : TextView();
}

std::string_view CNatTypedValue::ansiText() const {
    return bIsAnsiTextType(type()) ? CharactersOf<char>(*this) : std::string_view();
}

ByteView CNatTypedValue::bytes() const {
    const void* address = nullptr;
    uint64_t size = 0;
    // A failure of either call gives an empty view, the same as an empty text; data() tells the
    // two apart.
    if (bFailed(converter().nGetData(&address)) || bFailed(converter().nGetTextByteLength(&size))) return {};
    return {static_cast<const std::byte*>(address), size};
}

size_t CNatTypedValue::nDataSize() const {
    uint64_t size = 0;
    converter().nGetDataSize(&size);
    return size;
}

std::optional<ByteView> CNatTypedValue::data() const {
    const void* address = nullptr;
    uint64_t size = 0;
    if (bFailed(converter().nGetData(&address)) || bFailed(converter().nGetDataSize(&size)))
        return std::nullopt;
    return ByteView(static_cast<const std::byte*>(address), size);
}

Status CNatTypedValue::nConvertInto(TypeCode type, CNatTypedValue& result) const {
    if (this->type() == type) {
        result.CopyFrom(*this);
        return Status::Ok;
    }
    const HostConversion conversion(*this, type);
    if (bFailed(conversion.status())) return conversion.status();

    // Saved first because `result` may be this very value, and SetFromRaw clears the flags. A NULL
    // therefore stays NULL in its new type.
    const TypeWord flags = m_word;
    result.SetFromRaw(type, &conversion.cell());
    result.SetFlags(flags);
    return conversion.status();
}

std::optional<CNatString> CNatTypedValue::ToText() const {
    // Tested up front, because nConvertInto carries the NULL flag along and does not fail on
    // account of it.
    if (!hasValue()) return std::nullopt;
    if (bHoldsWideText(type())) return text();
    CNatTypedValue converted;
    if (bFailed(nConvertInto(TypeCode::VmString, converted))) return std::nullopt;
    return converted.text();
}

bool bIsEmptyValue(const CNatTypedValue& value) {
    if (!value.hasValue()) return true;
    // A host string is not cut at a zero, so its first character is checked as well: one that
    // starts with a zero counts as empty.
    if (bIsAnsiTextType(value.type())) return value.ansiText().empty() || value.ansiText().front() == '\0';
    return bIsWideTextType(value.type()) && (value.text().empty() || value.text().front() == u'\0');
}

bool bIsZeroValue(const CNatTypedValue& value) {
    // A number that does not convert to double counts as zero. A text "0" does not, as its type is
    // not numeric.
    return !value.hasValue() || (bIsNumericType(value.type()) && value.ToDouble().value_or(0) == 0);
}

ByteView UsedBytes(ByteView slot, TypeCode type) {
    if (bIsAnsiTextType(type)) {
        const void* end = std::memchr(slot.data(), 0, slot.size());
        return slot.first(end ? static_cast<const std::byte*>(end) - slot.data() : slot.size());
    }
    if (!bIsWideTextType(type)) return slot;

    size_t size = 0;
#if defined(__SSE2__)
    // Eight units are compared with zero at once; the mask has two bits for each unit that is.
    for (constexpr size_t kBlock = sizeof(__m128i); size + kBlock <= slot.size(); size += kBlock) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&slot[size]));
        // Counting the mask's low zero bits gives a byte offset directly. If unit 3 is the first
        // zero, bits 6 and 7 are set, the count is 6 and the 6 bytes before it are kept.
        const auto zeros =
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, _mm_setzero_si128())));
        if (zeros != 0) return slot.first(size + std::countr_zero(zeros));
    }
#endif

    // The rest is passed over in words of eight bytes while none of their four units is zero, which the
    // test tells exactly.
    constexpr uint64_t kLowBits = 0x0001'0001'0001'0001, kHighBits = 0x8000'8000'8000'8000;
    for (uint64_t word; size + sizeof word <= slot.size(); size += sizeof word) {
        std::memcpy(&word, &slot[size], sizeof word);
        // The test tells whether a zero unit exists, not which one: a borrow can also mark a unit
        // of 1 that follows a zero. The loop below therefore finds the position.
        if (((word - kLowBits) & ~word & kHighBits) != 0) break;
    }
    // Goes unit by unit through the word that stopped the loop above, or through the fewer than 8
    // bytes left. An odd last byte is no unit and is left out.
    for (char16_t unit; size + sizeof unit <= slot.size(); size += sizeof unit) {
        std::memcpy(&unit, &slot[size], sizeof unit);
        if (unit == u'\0') break;
    }
    return slot.first(size);
}

}  // namespace zdoldb
