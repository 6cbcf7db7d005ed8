// Whether a column has a value, has changed, or equals a value that is sought.
#include <algorithm>

#include "engine/record/column_value.h"
#include "engine/record/record_context.h"
#include "engine/record/slot.h"
#include "sql/connection.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

bool bIsBinaryColumn(ColumnType type) {
    return bIsOneOf(type, ColumnType::CountedBinary, ColumnType::BinaryMemo);
}

// A time that is kept in a date-time column is no date: midnight is a value.
bool bHoldsDates(ColumnType item, ColumnType link) {
    using enum ColumnType;
    // The last test tells apart two columns linked to a DateTime: a Time item holds no date, while
    // a Text item does.
    return bIsOneOf(item, DateText, Date, DateTime) || bIsOneOf(link, DateText, Date) ||
           (link == DateTime && item != Time);
}

bool bHasEmptyText(const CNatTypedValue& value) {
    if (bIsTextType(value.type())) return bIsEmptyValue(value);
    // Other types are judged by their text form, and a value that can't be turned into text is not
    // empty.
    const std::optional<CNatString> text = value.ToText();
    return text && text->empty();
}

bool bCompareByBytes(TypeCode a, TypeCode b) {
    // Values of one type are compared as raw bytes, except Decimal, which is left to
    // bTypedValuesEqual. Two text types needn't be the same as long as both are ANSI or both are
    // wide.
    return (a == b && a != TypeCode::Decimal) || (bIsAnsiTextType(a) && bIsAnsiTextType(b)) ||
           (bIsWideTextType(a) && bIsWideTextType(b));
}

bool bBytesMatch(ByteView own, ByteView sought, KeyMatch match) {
    // The length test has to come first, since first() must not be asked for more bytes than there
    // are.
    if (sought.size() > own.size() || !bEqualBytes(own.first(sought.size()), sought)) return false;
    // Without Prefix, what follows the sought bytes must be zero padding. Own bytes 'AB' and two
    // zeros match 'AB' either way, while 'ABC' and a zero match it only as a prefix.
    return match == KeyMatch::Prefix ||
           std::ranges::all_of(own.subspan(sought.size()), [](std::byte b) { return b == std::byte{}; });
}

}  // namespace

bool CNatColumnValue::bHasValue() const {
    if (bIsCompositeKey()) return std::ranges::any_of(m_components, &CNatColumnValue::bHasValue);
    // A file name counts as a value even before the file is loaded, while the buffer is still
    // NULL.
    return bIsMemo() ? !m_memoEdit.fileName.empty() || !m_value->isNull() : !bIsEmptyInRecord();
}

bool CNatColumnValue::bHadValue() const {
    if (bIsCompositeKey()) return std::ranges::any_of(m_components, &CNatColumnValue::bHadValue);
    return m_owner->OriginalRecord().bIsPresent(*m_item);
}

bool CNatColumnValue::bIsModified() const {
    if (bIsCompositeKey()) return std::ranges::any_of(m_components, &CNatColumnValue::bIsModified);
    // A memo's content is kept in m_value and not in the record's slot, so comparing slots would
    // miss a change to it.
    if (bIsMemo()) return m_memoEdit.modified;
    // Both tests are needed: going from 5 to 7 leaves presence alone, and a change of presence may
    // leave the slot's bytes alike.
    return bHasValue() != bHadValue() ||
           !bEqualBytes(m_record->Slot(*m_item), m_owner->OriginalRecord().Slot(*m_item));
}

bool CNatColumnValue::bIsValuePending() const { return m_value && m_value->bIsPending(); }

CNatColumnValue::Emptiness CNatColumnValue::nEmptiness() const {
    // Found once and kept for the life of the column, as bIsEmptyInRecord asks for it at many
    // reads. A later change of the item or its link has no effect here.
    if (!m_emptiness) m_emptiness = nFindEmptiness();
    return *m_emptiness;
}

// The order matters: dates are judged by content on every database, and only then does
// emptyTextIsNull decide whether text and binary columns can be empty without being NULL.
CNatColumnValue::Emptiness CNatColumnValue::nFindEmptiness() const {
    const ColumnType item = nGetItemType();
    const ColumnType link = nCheckItemLink();
    if (bHoldsDates(item, link)) return Emptiness::ByContent;
    if (!Connection().Dbms().emptyTextIsNull) return Emptiness::OnlyNull;
    if (bIsTextColumn(item) || bIsTextColumn(link)) return Emptiness::ByContent;
    return bIsBinaryColumn(item) || bIsBinaryColumn(link) ? Emptiness::ByLength : Emptiness::OnlyNull;
}

bool CNatColumnValue::bIsEmptyColumnValue(const CNatTypedValue& value) const {
    if (!value.hasValue()) return true;
    const Emptiness emptiness = nEmptiness();
    // Settles two of the three kinds: with OnlyNull a value that is there is never empty, and with
    // ByLength it is empty at zero bytes. Only ByContent goes on.
    if (emptiness != Emptiness::ByContent) return emptiness == Emptiness::ByLength && value.bytes().empty();
    // A date-time equal to a default CNatDateTime stands for no date. This comes before the
    // mandatory test, so it holds for mandatory columns too.
    if (value.type() == TypeCode::DateTime) return value.raw<CNatDateTime>() == CNatDateTime();

    // A mandatory column keeps its empty text, since NULL would be refused.
    const auto keepsEmptyText = [](ColumnType type) {
        return bIsTextColumn(type) || type == ColumnType::Time;
    };
    if (!bAllowsDuplicates() && (keepsEmptyText(nGetItemType()) || keepsEmptyText(nCheckItemLink()))) {
        return false;
    }
    return bHasEmptyText(value);
}

bool CNatColumnValue::bIsEmptyNatValue(const CNatValue& value) const {
    CNatTypedValue typed;
    // A value that can't be read is taken as not empty, so a failure is not mistaken for NULL.
    return value.isNull() || (value.bReadTypedValue(typed) && bIsEmptyColumnValue(typed));
}

// bHasValue calls this for plain columns, and this calls bHasValue for composite ones. The two
// don't loop, because bHasValue answers for a composite key from its components.
bool CNatColumnValue::bIsEmptyInRecord() const {
    if (bIsCompositeKey()) return !bHasValue();
    if (!m_record->bIsPresent(*m_item)) return true;
    if (!m_memoEdit.fileName.empty()) return false;
    if (bIsMemo()) return bIsEmptyColumnValue(m_value->typed());
    // Presence alone settles this kind, which saves reading the value.
    if (nEmptiness() == Emptiness::OnlyNull) return false;
    CNatTypedValue value;
    return bReadValue(value, nullptr) && bIsEmptyColumnValue(value);
}

bool CNatColumnValue::bValueEquals(const CNatTypedValue& value, KeyMatch match, CNatErrorInfo* error) const {
    // A column without a value equals only NULL. A composite key goes on even when all its
    // components are empty, and is compared by its bytes.
    if (!bIsCompositeKey() && !bHasValue()) return value.isNull();
    CNatTypedValue own;
    if (!value.hasValue() || !bReadValue(own, error)) return false;
    if (bCompareByBytes(own.type(), value.type())) return bBytesMatch(own.bytes(), value.bytes(), match);

    const bool hasDigitsOrLetters = bIsTextType(own.type()) || own.type() == TypeCode::DateTime;
    // Reached when the types can't be compared as bytes, such as ANSI against wide text. A sought
    // text '20' then matches a date-time whose text form starts with it. A number is not matched
    // by prefix: 12 is compared whole with '1'.
    if (match == KeyMatch::Prefix && hasDigitsOrLetters && bIsTextType(value.type())) {
        const std::optional<CNatString> text = own.ToText();
        const std::optional<CNatString> prefix = value.ToText();
        return text && prefix && text->view().starts_with(prefix->view());
    }
    return bTypedValuesEqual(own, value);
}

}  // namespace zdoldb
