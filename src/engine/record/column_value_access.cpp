// Reading and writing a column's value.
#include <algorithm>
#include <vector>

#include "engine/record/column_value.h"
#include "engine/record/record_context.h"
#include "engine/record/slot.h"
#include "values/operators.h"
#include "values/type_maps.h"

namespace zdoldb {
namespace {

// The bytes that a component takes in the value of a composite key.
size_t nKeyWidth(const IItemDesc& item) {
    switch (item.nGetTypeCode()) {
        using enum ColumnType;
        case Text: return item.nGetDataSize(0);
        case UnicodeText: return item.nGetDataSize(0) * sizeof(char16_t);
        // clang-format off
        case None: case AutoId64: case Int16: case Int8: case Int32: case Float: case Double: case Type8:
        case UInt16: case DateText: case Time: case UInt8: case Double13: case Date: case TextMemo:
        case Binary: case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText: case UInt32:
        case CountedBinary: case DateTime: case Type25: case Character: case Boolean: case AutoId32:
        case UnicodeMemo: case Decimal: case Converted32: case Converted33: case Uuid: case AutoUuid:
        case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            break;
    }
    // clang-format on
    return item.nGetElementSize();
}

}  // namespace

// The value comes from one of three places: a composite key is put together from its components, a
// memo is held in m_value, and other columns are read from the record's slot. The composite test
// comes first, as such a column has no slot of its own to read here.
bool CNatColumnValue::bReadValue(CNatTypedValue& value, CNatErrorInfo* error) const {
    if (bIsCompositeKey()) return bReadCompositeKey(value, error);
    return bIsMemo() ? bReadMemo(value, error) : m_record->bRead(*m_item, value, error);
}

// The owner's original snapshot is read here, not m_record, so edits made to the current record
// don't show in the result.
bool CNatColumnValue::bReadOriginalValue(CNatTypedValue& value, CNatErrorInfo* error) const {
    return m_owner->OriginalSnapshot().bReadSnapshotColumn(*this, value, error);
}

// A memo set by SetFileName is loaded here, at the first read, and not when the name is given.
// Although the method is const, it fills the object behind m_value, so a later read finds the
// value there and leaves the file alone.
bool CNatColumnValue::bReadMemo(CNatTypedValue& value, CNatErrorInfo* error) const {
    // Both conditions count: a file name with a buffer that is already filled means the file has
    // been loaded.
    if (!m_memoEdit.fileName.empty() && m_value->isNull()) {
        // An 8-bit memo holds the file's bytes as they are, in the connection's code page.
        const FileContent content = m_item->bIsBinaryMemo()            ? FileContent::Binary
                                    : bIsAnsiTextType(nGetValueType()) ? FileContent::AnsiText
                                                                       : FileContent::WideText;
        // Loading into a local value first leaves m_value as it was when the file can't be read.
        CNatTypedValue loaded;
        if (!bLoadValueFromFile(loaded, m_memoEdit.fileName, content, error)) return false;
        if (!m_value->bAssignTypedValue(loaded, error)) return false;
    }
    value = m_value->typed();
    return true;
}

// Joins the components' bytes in their listed order, each in a field of fixed width, so a
// component begins at the same offset whatever the others hold. With widths 4 and 10 the key has
// 14 bytes and the second component starts at byte 4.
bool CNatColumnValue::bReadCompositeKey(CNatTypedValue& value, CNatErrorInfo* error) const {
    std::vector<std::byte> key;
    for (const CNatColumnValue* component : m_components) {
        const size_t width = nKeyWidth(component->Item());
        // The new bytes are zero, and a component without a value leaves them so. The span is
        // taken anew after each resize, because growing the vector may move its bytes.
        key.resize(key.size() + width);
        if (!component->bWriteKeyBytes(std::span(key).last(width), error)) return false;
    }
    return value.bSetBytes(key);
}

// Fills the part of a composite key that belongs to this column. An absent column writes nothing
// and still succeeds, so the caller has to pass bytes that are already zeroed, as
// bReadCompositeKey does.
bool CNatColumnValue::bWriteKeyBytes(std::span<std::byte> key, CNatErrorInfo* error) const {
    if (bIsMemo()) {
        CNatTypedValue memo;
        if (!bReadMemo(memo, error)) return false;
        FillSlot(key, memo.bytes());
    } else if (m_record->bIsPresent(*m_item)) {
        FillSlot(key, UsedBytes(m_record->Slot(*m_item), nGetValueType()));
    }
    return true;
}

// Sets a value without recording an edit: for a memo the modified flag and the file name are
// cleared. bAssignValue is the way in for a memo change that bIsModified has to report.
bool CNatColumnValue::bWriteValue(const CNatTypedValue& value, CNatErrorInfo* error) {
    if (bIsMemo()) {
        m_memoEdit = {};
        return bAssignToBuffer(value, error);
    }
    // The record takes the value before the buffer's null flag is touched, so a failed conversion
    // leaves that flag as it was.
    if (!m_record->bStore(*m_item, value)) {
        return m_value->bRaiseConversionError(nValueOf(value.type()), DumpTypedValue(value), Unit::Value,
                                              Site{3}, error);
    }
    SetBufferNull(!value.hasValue());
    return true;
}

// Memos go through bAssignMemo to keep track of changes. The other columns need no flag, since
// bIsModified compares their slots with the original record.
bool CNatColumnValue::bAssignValue(const CNatTypedValue& value, CNatErrorInfo* error) {
    return bIsMemo() ? bAssignMemo(value, error) : bAssignToBuffer(value, error);
}

bool CNatColumnValue::bAssignNatValue(const CNatValue* source, CNatErrorInfo* error) {
    CNatTypedValue value;
    // A missing or empty source is no error: the value then stays as constructed, and that is what
    // gets written. Only a source that has something but can't be read raises the conversion
    // error.
    if (source && !source->bIsEmpty() && !source->bReadValueOrNull(value)) {
        return m_value->bRaiseConversionError(nValueOf(source->type()), {}, Unit::Value, Site{3}, error);
    }
    return bWriteValue(value, error);
}

// Unlike bWriteValue for a plain column, this assigns through m_value and then sets the record's
// presence from the result, so the two agree on NULL.
bool CNatColumnValue::bAssignToBuffer(const CNatTypedValue& value, CNatErrorInfo* error) {
    if (!m_value->bAssignTypedValue(value, error)) return false;
    m_record->SetPresent(*m_item, !m_value->isNull());
    return true;
}

// An empty memo is stored as NULL, whether the record is new or had a value.
bool CNatColumnValue::bAssignMemo(const CNatTypedValue& value, CNatErrorInfo* error) {
    // A value of no bytes counts as empty only where bAllowsDuplicates() holds; otherwise it is
    // stored as an empty memo. A value that is missing altogether is empty in either case.
    const bool empty = !value.hasValue() || (bAllowsDuplicates() && value.bytes().empty());
    if (!bIsValuePending() && empty && !bHadValue()) return bSetNull(error);

    // This has to run before the assignment, because bMemoChangesTo compares with what the buffer
    // holds now. The flag stays set once it is: a memo changed from 'a' to 'b' and back to 'a'
    // still counts as modified, while assigning 'a' over an untouched 'a' skips the assignment and
    // leaves it unmodified.
    const bool modified = m_memoEdit.modified || bMemoChangesTo(value, empty);
    const CNatTypedValue null;
    if (modified && !m_value->bAssignTypedValue(empty ? null : value, error)) return false;
    // The file name is dropped, since the assigned value takes its place; left there, a NULL
    // buffer would make bReadMemo load the file again.
    m_memoEdit = {modified, {}};
    m_record->SetPresent(*m_item, !m_value->isNull());
    return true;
}

// Tells whether an assignment would alter the buffer. A pending value is unknown, so it counts as
// a change, and so does a comparison that fails.
bool CNatColumnValue::bMemoChangesTo(const CNatTypedValue& value, bool empty) const {
    if (bIsValuePending()) return true;
    if (m_value->isNull()) return !empty;
    bool differ = true;
    return nValuesDiffer(m_value->typed(), value, differ) != Status::Ok || differ;
}

bool IRowSource::bReadColumns(std::span<CNatColumnValue* const> columns, CNatErrorInfo* error) {
    // Columns are read in the order given, and the first failure ends the loop, leaving the later
    // columns unread.
    return std::ranges::all_of(columns,
                               [&](CNatColumnValue* column) { return column->bReadFromRow(*this, error); });
}

bool CNatColumnValue::bReadFromRow(IRowSource& source, CNatErrorInfo* error) {
    if (!bIsMemo()) {
        const bool read = source.bReadRowValues(*m_value, m_ordinal, error);
        // Runs after a failed read as well, so it has to stay ahead of the return.
        FinishReadInPlace();
        return read;
    }
    // What comes from the row is not an edit, so a modified flag or file name left from the row
    // before must go.
    m_memoEdit = {};
    m_value->typed().SetType(nGetValueType());
    const bool read = source.bReadRowValues(*m_value, m_ordinal, error);
    // A failed read leaves the memo NULL and absent, so that no part of a value is taken for the
    // whole.
    if (!read) m_value->SetNull();
    m_record->SetPresent(*m_item, !m_value->isNull());
    return read;
}

void CNatColumnValue::SetFileName(TextView path) {
    // The memo counts as modified at once, though the file is read later. Setting the buffer to
    // NULL is what makes bReadMemo load it. An empty path marks the column absent.
    m_memoEdit = {true, path};
    m_value->SetNull();
    m_record->SetPresent(*m_item, !path.empty());
}

bool CNatColumnValue::bSaveValueToFile(TextView path, CNatErrorInfo* error) const {
    CNatTypedValue value;
    // The qualified name reaches the free function; a plain call would find only this member,
    // which hides it.
    return bReadValue(value, error) && zdoldb::bSaveValueToFile(value, path, error);
}

void CNatColumnValue::SetBufferNull(bool null) {
    if (null) {
        m_value->SetNull();
    } else {
        m_value->ClearNull();
    }
}

// For plain columns the record decides and the buffer's null flag follows. Memos are left out
// because bHasValue looks at their buffer itself.
void CNatColumnValue::FollowRecord() {
    if (!bIsMemo()) SetBufferNull(!bHasValue());
}

bool CNatColumnValue::bPrepareOutput(CNatErrorInfo* error) {
    // The null flag has to match the record before the buffer is prepared, or an old NULL could go
    // out with it.
    FollowRecord();
    return m_value->bPrepareOutput(error);
}

// An absent memo is emptied through bAssignMemo, which keeps an earlier modified flag; bWriteValue
// would clear it. A composite key has nothing to do, as its state is that of its components.
bool CNatColumnValue::bSyncNullState(CNatErrorInfo* error) {
    if (bIsCompositeKey()) return true;
    if (bIsMemo()) return m_record->bIsPresent(*m_item) || bAssignMemo(CNatTypedValue::Null(), error);
    if (!bHasValue()) return bSetNull(error);
    SetBufferNull(false);
    return true;
}

bool CNatColumnValue::bReadText(CNatString& text, CNatErrorInfo* error) const {
    CNatTypedValue value;
    if (!bReadValue(value, error)) return false;
    // A value with no text form gives an empty text and still succeeds; false means that the read
    // itself failed, and then the caller's text is unchanged.
    text = value.ToText().value_or(CNatString());
    return true;
}

CNatString CNatColumnValue::DumpValue() const {
    // Tested before any read, so a dump shows that the value is still pending instead of trying to
    // read it.
    if (bIsValuePending()) return u"UNREAD YET";
    CNatTypedValue value;
    if (!bReadValue(value, nullptr)) return u"ERROR RETRIEVING VALUE";
    if (value.isNull()) return u"NULL";
    if (value.type() == TypeCode::VmBuffer) return DumpTypedValue(value);
    if (auto text = value.ToText()) return *text;
    return FormatText(u"IMPOSSIBLE TEXT CONVERSION (ZL Type=%d, Data Size=%d)", value.type(),
                      value.data().value_or(ByteView()).size());
}

CNatString CNatColumnValue::Dump() const {
    return Concat(u"<", pszGetItemName(), u"> = <", DumpValue(), u">");
}

}  // namespace zdoldb
