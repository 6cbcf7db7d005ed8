/*
 * Converts values between the VARIANT that ADO exchanges and the item's own buffer, in both
 * directions. On a read, the commonest VARIANT types are stored at once, and whatever that
 * declines goes through a switch on the VARIANT's type tag. On a write, the buffer's type selects
 * a provider form, and the matching helper fills the VARIANT and the parameter size together.
 * Values without a direct route pass through a CNatTypedValue. The VARIANT is a member that both
 * directions share, so a read or a write replaces what the previous one left there.
 */
#include "oledb/column_buffer.h"

#include <algorithm>

#include "core/guid.h"
#include "core/tm_date_time.h"
#include "oledb/ado/com_errors.h"
#include "sql/connection.h"

namespace zdoldb {
namespace {

// What an error shows of a VARIANT that has no text.
constexpr TextView kUnreadable = u"????";

// How a 64-bit integer arrives. Taken as it is, it need not go through the virtual machine.
std::optional<int64_t> AsInt64(const DECIMAL& number) {
    // A DECIMAL is a 96-bit magnitude with a separate sign and scale. 12.0 kept as 120 with scale
    // 1 is declined although it is whole, and so is a magnitude above INT64_MAX, which keeps the
    // negation below from overflowing. The lowest int64 has such a magnitude and takes the general
    // route too.
    if (number.scale != 0 || number.Hi32 != 0 || number.Lo64 > INT64_MAX) return std::nullopt;
    const auto magnitude = static_cast<int64_t>(number.Lo64);
    return number.sign == DECIMAL_NEG ? -magnitude : magnitude;
}

// True for an empty text as well, so callers have to settle the length themselves.
bool bIsDigits(TextView text) { return std::ranges::all_of(text, bIsDigit); }

// The forms in which a text item holds a time, or a date and a time.
std::optional<CNatTmDateTime> ParseDateTimeText(TextView text) {
    CNatTmDateTime fields;
    // The size of a literal includes its terminating zero, hence the 1 that is added: a text of 6
    // characters matches "HHMMSS", whose sizeof is 7. The length alone selects the form.
    switch (text.size() + 1) {
        case sizeof "HHMM":
        case sizeof "HHMMSS":
        case sizeof "HHMMSSCC":
        case sizeof "HHMMSSCCC":
            if (!bIsDigits(text)) return std::nullopt;
            fields.ParseTime(text);
            return fields;
        case sizeof "YYYYMMDD HHMMSS":
            // The one character between the date and the time is skipped without a test.
            if (!bIsDigits(text.substr(0, kDateDigits)) || !bIsDigits(text.substr(kDateDigits + 1)))
                return std::nullopt;
            fields.ParseDate(text);
            return fields;
        default: return std::nullopt;
    }
}

// A day before the year 100, which Automation's dates do not reach, comes as the database's text of it:
// YYYY-MM-DD, perhaps with a time that a date item does not keep. The digits of the day, or nothing.
std::optional<CNatString> DayDigitsOfText(TextView text) {
    constexpr size_t kDayLength = sizeof "YYYY-MM-DD" - 1;
    constexpr size_t kFirstDash = 4, kSecondDash = 7;
    // The length is tested first, since the two dash positions are read without a further check.
    if (text.size() < kDayLength || text[kFirstDash] != u'-' || text[kSecondDash] != u'-')
        return std::nullopt;
    // Only a blank or a T may follow the day: "0099-12-31 00:00:00" gives "00991231", but
    // "0099-12-310" gives nothing.
    if (text.size() > kDayLength && text[kDayLength] != u' ' && text[kDayLength] != u'T') return std::nullopt;
    CNatString digits =
        Concat(text.substr(0, kFirstDash), text.substr(kFirstDash + 1, 2), text.substr(kSecondDash + 1, 2));
    if (!bIsDigits(digits)) return std::nullopt;
    return digits;
}

}  // namespace

// A long binary that the value holds itself is read straight into it; one in a record's slot comes
// through the VARIANT, which stores its bytes there.
bool CNatOleDbColumnBuffer::bPrepareReadState() {
    const bool isLongBinary = bIsOneOf(nGetHostItemType(), ColumnType::Binary, ColumnType::BinaryMemo);
    const bool isInPlace = isLongBinary && mode() != StorageMode::CallerBuffer;
    SetReadState(isInPlace ? ReadState::InPlace : ReadState::ProviderForm);
    return true;
}

// ---- From the VARIANT ----

// What `bSetFromVariant` would do for these, had it been called.
bool CNatOleDbColumnBuffer::bStoreDirectly() {
    // False means "not stored here" and is no error: bReadField then goes on to bFinishRead, which
    // does the full conversion and reports. That is why no error object is passed, and why NULL
    // can be left to the default.
    switch (m_variant.vt) {
        case VT_I4: return bStoreOwnScalar(static_cast<int32_t>(m_variant.lVal));
        case VT_R8: return bStoreOwnScalar(m_variant.dblVal);
        // Texts for date items are declined, because bSetFromText must first look for dashes to
        // remove.
        case VT_BSTR: return !bIsDateTextType(type()) && bStoreOwnWideText(m_variant.text());
        case VT_DECIMAL: {
            const std::optional<int64_t> whole =
                type() == TypeCode::Int64 ? AsInt64(m_variant.decVal) : std::nullopt;
            return whole && bStoreOwnScalar(*whole);
        }
        default: return false;
    }
}

bool CNatOleDbColumnBuffer::bSetFromVariant(CNatErrorInfo* error) {
    switch (m_variant.vt) {
        case VT_EMPTY:
        case VT_NULL: SetNull(); return true;
        // Automation's true is -1, so the comparison is with VARIANT_FALSE and any other value
        // counts as true.
        case VT_BOOL: return bSetBool(m_variant.boolVal != VARIANT_FALSE, error);
        // The signedness of a plain char depends on compiler settings; the cast makes the byte
        // 0xFF read as -1 under either.
        case VT_I1: return bSetI32(static_cast<int8_t>(m_variant.cVal), error);
        case VT_UI1: return bSetU8(m_variant.bVal, error);
        case VT_I2: return bSetI16(m_variant.iVal, error);
        case VT_UI2: return bSetU16(m_variant.uiVal, error);
        case VT_I4: return bSetI32(m_variant.lVal, error);
        case VT_UI4: return bSetU32(m_variant.ulVal, error);
        case VT_R4: return bSetFloat(m_variant.fltVal, error);
        case VT_R8: return bSetDouble(m_variant.dblVal, error);
        case VT_CY: return bSetThroughTypedValue(error);
        case VT_DECIMAL: return bSetFromDecimal(error);
        case VT_DATE: return bSetFromDate(error);
        case VT_BSTR: return bSetFromText(error);
        case kVtByteArray: return bSetFromBytes(error);
        default:
            return bRaiseConversionError(m_variant.vt, kUnreadable, Unit::OleDbColumnBuffer, Site{1}, error);
    }
}

// Three routes in order of cost: a whole number into an int64 buffer, then the typed value for
// items that are not Text, and for Text items the decimal's own string form.
bool CNatOleDbColumnBuffer::bSetFromDecimal(CNatErrorInfo* error) {
    if (type() == TypeCode::Int64) {
        if (const std::optional<int64_t> whole = AsInt64(m_variant.decVal)) return bSetI64(*whole, error);
    }
    if (nGetItemType() != ColumnType::Text) return bSetThroughTypedValue(error);

    Bstr text;
    const HRESULT result = VarBstrFromDec(&m_variant.decVal, 0, 0, text.put());
    if (FAILED(result)) return bRefuseValue(VariantToTraceText(m_variant), Site{10}, error);
    return bStoreWideText(text.view(), error);
}

bool CNatOleDbColumnBuffer::bSetFromDate(CNatErrorInfo* error) {
    if (const std::optional<SYSTEMTIME> time = SplitVariantDate(m_variant.date))
        return bSetFromSystemTime(*time, error);
    // Without a connection there is no database setting to consult, so an unreadable date is an
    // error; it becomes NULL only where the database's traits ask for that.
    const DbmsTraits* dbms = pGetDbms();
    if (!dbms || !dbms->unreadableDatesAreNone)
        return bRaiseConversionError(VT_DATE, kUnreadable, Unit::OleDbColumnBuffer, Site{3}, error);
    SetNull();
    return true;
}

bool CNatOleDbColumnBuffer::bSetFromText(CNatErrorInfo* error) {
    const TextView text = m_variant.text();
    // `day` owns the digits that the view in the next statement points to, so it has to live until
    // the store is done. Text in another form is stored unchanged.
    const std::optional<CNatString> day = bIsDateTextType(type()) ? DayDigitsOfText(text) : std::nullopt;
    return bStoreWideText(day ? TextView(*day) : text, error);
}

bool CNatOleDbColumnBuffer::bSetFromBytes(CNatErrorInfo* error) {
    // The bytes are read from the array's own memory, so they are stored while the lock object is
    // still in scope.
    const SafeArrayLock array(m_variant.parray);
    if (SUCCEEDED(array.result())) return bStoreRawBytes(array.bytes(), error);
    return bRaiseConversionError(kVtByteArray, kUnreadable, Unit::OleDbColumnBuffer, Site{1}, error);
}

bool CNatOleDbColumnBuffer::bSetThroughTypedValue(CNatErrorInfo* error) {
    const Status status = nVariantToValue(m_variant, m_converted);
    if (status == Status::Ok) return bAssignTypedValue(m_converted, error);
    return bReport(Failure::BuildModuleError(status, nValueTypeFromVarType(m_variant.vt), type()), Site{2},
                   error);
}

// ---- Into the VARIANT ----

bool CNatOleDbColumnBuffer::bGetAsVariant(CNatErrorInfo* error) {
    // The old content has to go first, since the helpers below overwrite the VARIANT with a new
    // value.
    if (const HRESULT result = m_variant.Clear(); FAILED(result)) {
        Failure failure(Err::InvalidValue);
        SetHResultError(failure.error(), result);
        return bReport(std::move(failure), Site{4}, error);
    }
    if (isNull()) {
        m_variant = Variant::Null();
        return true;
    }

    switch (TraitsOf(type()).provider) {
        using enum ProviderForm;
        case Zero: return bPutTypedValue(CNatTypedValue::From(int8_t{0}), error);
        case Int32: return bPutTypedValue(CNatTypedValue::From(raw<int32_t>()), error);
        case WideText: return bPutText(UnitsToVariant(bytes()));
        case AnsiText: return bPutAnsiText(error);
        case Uuid: return bPutText(Variant::Text(FormatGuidBraced(raw<zdoldb::Uuid>())));
        case Bytes: return bPutBytes(error);
        case Typed: break;
    }
    // Numbers are tried straight from their bytes; what that declines is read as a typed value and
    // converted from there.
    if (bNumberToVariant(type(), bytes(), m_variant, m_parameterSize)) return true;
    CNatTypedValue value;
    return bReadTypedValue(value) ? bPutTypedValue(std::move(value), error)
                                  : bRefuseValue({}, Site{6}, error);
}

bool CNatOleDbColumnBuffer::bPutText(Variant text) {
    // The length is taken before the move, which may leave `text` without its content. It counts
    // UTF-16 units, not bytes.
    m_parameterSize = {text.text().size()};
    m_variant = std::move(text);
    return true;
}

// A text item may stand for a column of numbers or of dates.
bool CNatOleDbColumnBuffer::bPutAnsiText(CNatErrorInfo* error) {
    const ByteView characters = bytes();
    const std::optional<CNatString> text =
        CodePageToWide(nCodePage(), {reinterpret_cast<const char*>(characters.data()), characters.size()});
    if (!text) return bRefuseValue(GetText(), Site{6}, error);

    // The column's described type decides here, not the buffer's: the text "12.50" for a Decimal
    // column leaves as a DECIMAL, and for a Text column as a string. An AnsiChar buffer is treated
    // as having no described type and so stays text.
    switch (TraitsOf(type() == TypeCode::AnsiChar ? TypeCode::None : nGetColumnDescValueType()).family) {
        using enum TypeFamily;
        case Decimal: return bVariantDecimalFromText(*text, error);
        case DateTime: return bVariantDateFromValue(*text, error);
        case None:
        case Boolean:
        case Integer:
        case Real:
        case FixedPoint:
        case Text:
        case DateText:
        case TimeText:
        case Stamp:
        case Bytes:
        case Uuid:
        case Object:
        case Opaque: break;
    }
    return bPutText(Variant::Text(*text));
}

bool CNatOleDbColumnBuffer::bPutBytes(CNatErrorInfo* error) {
    m_parameterSize = {bytes().size()};
    const Status status = nBytesToVariant(bytes(), m_variant);
    return status == Status::Ok ||
           bReport(Failure::BuildModuleError(status, TypeCode::VmBuffer, TypeCode::VmBuffer), Site{13},
                   error);
}

bool CNatOleDbColumnBuffer::bPutTypedValue(CNatTypedValue value, CNatErrorInfo* error) {
    // `value` is a by-value parameter, so clearing its flags does not touch the caller's object.
    value.SetFlags(0);
    const DbmsTraits* dbms = pGetDbms();
    const InexactCurrency inexact =
        dbms && dbms->roundsCurrency ? InexactCurrency::Rounded : InexactCurrency::AsDecimal;
    if (nValueToVariant(value, m_variant, m_parameterSize, inexact) == Status::Ok) return true;

    if (bIsDateOrTimeType(type())) return bReport(Failure(Err::InvalidDateTime, GetText()), Site{7}, error);
    return bRefuseValue({}, Site{6}, error);
}

bool CNatOleDbColumnBuffer::bVariantDecimalFromText(TextView text, CNatErrorInfo* error) {
    // Parsed into a local, so that a refused text does not disturb the VARIANT.
    DECIMAL number{};
    if (FAILED(VarDecFromStr(Bstr(text).get(), 0, 0, &number))) return bRefuseValue(text, Site{8}, error);
    m_variant = Variant::Decimal(number);
    return true;
}

bool CNatOleDbColumnBuffer::bVariantDateFromValue(TextView text, CNatErrorInfo* error) {
    // A blank date has no digits to parse and is sent as NULL; the parser below would refuse it.
    if (text.empty()) {
        m_variant = Variant::Null();
        return true;
    }
    const std::optional<CNatTmDateTime> fields = ParseDateTimeText(text);
    const std::optional<DATE> date = fields ? JoinVariantDate(fields->ToSystemTime()) : std::nullopt;
    if (!date) return bRefuseValue(text, Site{9}, error);
    m_variant = Variant::Date(*date);
    return true;
}

// ---- Errors ----

const DbmsTraits* CNatOleDbColumnBuffer::pGetDbms() const {
    // The cast is unchecked: a buffer's context must be a CNatConnection or null.
    const auto* connection = static_cast<const CNatConnection*>(pGetContext());
    return connection ? &connection->Dbms() : nullptr;
}

bool CNatOleDbColumnBuffer::bRefuseValue(TextView valueText, Site site, CNatErrorInfo* error) const {
    // The names go into the message here, and bReport attaches them to the failure once more as
    // its place.
    return bReport(Failure(Err::FieldNotConvertible, pszGetFileName(), pszGetItemName(), valueText), site,
                   error);
}

bool CNatOleDbColumnBuffer::bReport(Failure failure, Site site, CNatErrorInfo* error) const {
    return failure.On(pszGetFileName(), pszGetItemName())
        .At(Unit::OleDbColumnBuffer, site)
        .In(pGetContext())
        .bReport(error);
}

}  // namespace zdoldb
