/*
 * Turns what ADO tells about a column into the type and size under which a record stores it. The
 * mapping goes by the ADO type first, and for texts, binaries and decimals then by size or
 * precision; some texts and dates also depend on the provider of the connection. The name, the ADO
 * type and the automatic flag are read on first use and kept in the object, even through const
 * methods. The getters ending in `Safe` go through the same reads but answer an empty text when
 * these throw the module's error.
 */
#include "oledb/ado/column_info.h"

#include "core/date_time.h"
#include "core/fixed_point.h"
#include "core/guid.h"
#include "oledb/ado/connection.h"
#include "oledb/ado/data_types.h"

namespace zdoldb {
namespace {

constexpr int32_t kMaxDecimalDigits = 38;
constexpr uint32_t kDecimalSizeWithoutPrecision = 18;

constexpr ColumnShape kDateTime = {ColumnType::DateTime, sizeof(CNatDateTime)};
constexpr ColumnShape kTextMemo = {ColumnType::TextMemo, kMemoMarkerSize};
constexpr ColumnShape kUnicodeMemo = {ColumnType::UnicodeMemo, kMemoMarkerSize};
constexpr ColumnShape kBinaryMemo = {ColumnType::BinaryMemo, kMemoMarkerSize};

// The size can be ADO's own mark or the one that the provider uses. A provider value of 0 means
// that it has none, so a column of size 0 is not taken for unlimited on that account.
bool bIsUnlimitedText(uint32_t size, const ProviderIdentity& provider) {
    const uint32_t unlimited = provider.Provider().unlimitedTextSize;
    return size == CAdoColumnInfo::kUnlimitedSize || (unlimited != 0 && size == unlimited);
}

ColumnShape TextShape(uint32_t size, const ProviderIdentity& provider) {
    // One more byte than the defined size: 10 characters take 11.
    return bIsUnlimitedText(size, provider) ? kTextMemo : ColumnShape{ColumnType::Text, size + 1};
}

ColumnShape UnicodeTextShape(uint32_t size, const ProviderIdentity& provider) {
    // This test comes first, so an unlimited text stays a Unicode memo even when the provider's
    // texts are eight-bit. A limited text of 10 takes 22 bytes, or 11 with such a provider.
    if (bIsUnlimitedText(size, provider)) return kUnicodeMemo;
    if (provider.Provider().eightBitTexts) return TextShape(size, provider);
    return {ColumnType::UnicodeText, (size + 1) * uint32_t{sizeof(char16_t)}};
}

// The stored length is added to the data. The provider's own mark for unlimited texts is not
// looked at here.
ColumnShape BinaryShape(uint32_t size) {
    return size == CAdoColumnInfo::kUnlimitedSize
               ? kBinaryMemo
               : ColumnShape{ColumnType::CountedBinary, size + kCountedLengthSize};
}

ColumnShape DecimalShapeOf(int32_t precision, uint32_t scale) {
    // A precision out of range falls back to a double and drops the scale. It also keeps negative
    // values away from the unsigned cast below.
    if (precision < 0 || precision > kMaxDecimalDigits) return {ColumnType::Double, sizeof(double)};

    const auto digits = static_cast<uint32_t>(precision);
    // A scale larger than the precision counts as none, which keeps the subtraction below from
    // wrapping. Precision 10 and scale 2 give 8 and 2 digits; scale 12 gives 10 and 0. Precision 0
    // gives 0 and 0, with the fixed size.
    const uint32_t decimals = scale <= digits ? scale : 0;
    const uint32_t size = digits == 0 ? kDecimalSizeWithoutPrecision : nDecimalSlotSize(digits);
    return {ColumnType::Decimal, size, digits - decimals, decimals};
}

// Only the module's error becomes an empty text; other exceptions pass through. What `read`
// answers is a view, so its text has to outlive the call.
TextView OrEmpty(auto read) {
    try {
        return read();
    } catch (const _CXErrorModule17&) {
        return {};
    }
}

}  // namespace

bool CAdoColumnInfo::bIsNullableColumn() const { return (nGetAttributes() & adFldIsNullable) != 0; }

bool CAdoColumnInfo::bIsLongColumn() const { return (nGetAttributes() & adFldLong) != 0; }

// Attributes that are unspecified have every bit set.
Updatable CAdoColumnInfo::nGetColumnUpdatable() const {
    const uint32_t attributes = nGetAttributes();
    // Has to be tested first: unspecified attributes also have the updatable bit set and would
    // otherwise answer Yes.
    if (attributes & adFldUnknownUpdatable) return Updatable::Unknown;
    return attributes & adFldUpdatable ? Updatable::Yes : Updatable::No;
}

// The error of a name that cannot be read asks for the name in its turn, and then gets none.
const CNatString& CAdoColumnInfo::pszGetColumnName() const {
    // An empty name counts as not loaded, so a column that has none is asked again at each call.
    if (!m_name.empty() || m_isLoadingName) return m_name;
    m_isLoadingName = true;
    try {
        m_name = LoadName();
    } catch (...) {
        // Without this, one failed load would leave the flag set, and later calls would answer an
        // empty name instead of trying again.
        m_isLoadingName = false;
        throw;
    }
    m_isLoadingName = false;
    return m_name;
}

DataTypeEnum CAdoColumnInfo::nGetColumnAdoType() const {
    // `adEmpty` stands for a type not read yet.
    if (m_adoType == adEmpty) m_adoType = nReadAdoType();
    return m_adoType;
}

bool CAdoColumnInfo::bIsAutoIncrementColumn() const {
    // The optional tells "not read yet" from a false answer, so a false one is kept too.
    if (!m_isAutoIncrement) m_isAutoIncrement = bReadAutoIncrement();
    return *m_isAutoIncrement;
}

TextView CAdoColumnInfo::pszGetColumnNameSafe() const {
    return OrEmpty([&] { return pszGetColumnName().view(); });
}

TextView CAdoColumnInfo::pszGetColumnAdoTypeNameSafe() const {
    return OrEmpty([&] { return pszAdoTypeName(nGetColumnAdoType()); });
}

ColumnShape CAdoColumnInfo::MapAdoTypeToItemType() const {
    using enum ColumnType;
    const ProviderIdentity& provider = pGetConnection()->Provider();
    const DataTypeEnum type = nGetColumnAdoType();
    switch (type) {
        case adBoolean: return {Boolean, sizeof(uint8_t)};
        case adTinyInt: return {Int8, sizeof(int8_t)};
        case adUnsignedTinyInt: return {UInt8, sizeof(uint8_t)};
        case adSmallInt: return {Int16, sizeof(int16_t)};
        case adUnsignedSmallInt: return {UInt16, sizeof(uint16_t)};
        // The automatic flag is asked for here and for `adBigInt` alone. An automatic column of
        // another type keeps its plain type.
        case adInteger: return {bIsAutoIncrementColumn() ? AutoId32 : Int32, sizeof(int32_t)};
        case adError: return {Int32, sizeof(int32_t)};
        case adUnsignedInt: return {UInt32, sizeof(uint32_t)};
        case adBigInt: return {bIsAutoIncrementColumn() ? AutoId64 : Int64, sizeof(int64_t)};
        case adFileTime: return {Int64, sizeof(int64_t)};
        case adUnsignedBigInt: return {UInt64, sizeof(uint64_t)};
        case adSingle: return {Float, sizeof(float)};
        case adDouble: return {Double, sizeof(double)};
        case adCurrency: return {Currency, sizeof(Fixed80)};
        case adDecimal:
        case adNumeric:
        case adVarNumeric: return DecimalShapeOf(nGetPrecision(), nGetNumericScale());

        case adDate:
        case adDBDate:
            // The `sizeof` of a literal counts its terminator: 9 bytes for a date and 7 for a
            // time. A provider whose dates carry a time gets the full date and time, so that the
            // time is not lost.
            return provider.Provider().datesWithTimes ? kDateTime : ColumnShape{Date, sizeof "YYYYMMDD"};
        case adDBTime: return {Time, sizeof "HHMMSS"};
        case adDBTimeStamp: return kDateTime;

        case adChar:
        case adVarChar: return TextShape(nGetDefinedSize(), provider);
        case adBSTR:
        case adWChar:
        case adVarWChar: return UnicodeTextShape(nGetDefinedSize(), provider);
        case adVariant:
        case adLongVarChar: return kTextMemo;
        case adLongVarWChar: return kUnicodeMemo;

        case adGUID: return {Uuid, kUuidSize};
        case adBinary:
        case adVarBinary: return BinaryShape(nGetDefinedSize());
        case adLongVarBinary: return kBinaryMemo;

        // `Throw` must not return, as no shape is given after the switch.
        default: Failure(Err::UnsupportedAdoType, type).At(Unit::AdoTypeMap, Site{1}).Throw();
    }
}

}  // namespace zdoldb
