/*
 * Maps an item's column type to what a provider can store it in: a ranked list of ADO types, and
 * the precision and scale for when a decimal type is picked. Both functions are plain switches
 * that keep no state and do not depend on each other. Neither switch has a default, and each names
 * the types that it gives nothing for, so a compiler that warns of unhandled enumerators points
 * out a newly added type. The item's own digits are asked for only when its type is Decimal.
 */
#include "oledb/adox/type_candidates.h"

namespace zdoldb {
namespace {

constexpr uint32_t kCurrencyDecimals = 6;

// Each distinct list becomes one constant array with static storage, so the span that a case
// returns stays valid for the whole run. An array local to the function would leave that span
// dangling.
template <DataTypeEnum... types>
constexpr DataTypeEnum kTry[] = {types...};

}  // namespace

// clang-format off
CAdoTypeCandidates GetAdoTypeCandidates(ColumnType type) {
    switch (type) {
        using enum ColumnType;
        // The list holds one entry, adEmpty, so a test for an empty list does not catch this type.
        case None:
            return kTry<adEmpty>;

        case Boolean:
            return kTry<adBoolean, adTinyInt, adSmallInt, adInteger, adDecimal, adNumeric, adVarNumeric>;
        case Int8:
            return kTry<adTinyInt, adSmallInt, adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric>;
        case Int16:
            return kTry<adSmallInt, adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric>;
        case Int32: case AutoId32: case Converted32:
            return kTry<adInteger, adBigInt, adDecimal, adNumeric, adVarNumeric>;
        // adInteger stands last here, behind the decimals, because it ends at 2,147,483,647 and a
        // larger value does not fit. For Int32 the same type comes first.
        case Int64:
            return kTry<adBigInt, adDecimal, adNumeric, adVarNumeric, adInteger>;
        case AutoId64:
            return kTry<adUnsignedBigInt, adBigInt, adDecimal, adNumeric, adVarNumeric, adUnsignedInt,
                        adInteger>;
        case UInt8:
            return kTry<adUnsignedTinyInt, adSmallInt, adUnsignedSmallInt, adInteger, adUnsignedInt,
                        adDecimal, adNumeric, adVarNumeric>;
        case UInt16:
            return kTry<adUnsignedSmallInt, adInteger, adUnsignedInt, adDecimal, adNumeric, adVarNumeric>;
        case UInt32:
            return kTry<adUnsignedInt, adDecimal, adNumeric, adVarNumeric, adInteger>;
        case UInt64:
            return kTry<adUnsignedBigInt, adDecimal, adNumeric, adVarNumeric, adInteger>;

        case Float:
            return kTry<adSingle, adDouble, adDecimal, adNumeric, adVarNumeric, adInteger>;
        case Double:
            return kTry<adDouble, adDecimal, adNumeric, adVarNumeric, adInteger>;
        case Currency:
            return kTry<adCurrency, adDecimal, adNumeric, adVarNumeric, adDouble, adSingle, adInteger>;
        case Decimal:
            return kTry<adDecimal, adNumeric, adVarNumeric, adDouble, adInteger>;

        case Time:
            return kTry<adDBTime, adDBTimeStamp, adDBDate, adDate, adDouble>;
        case Date: case DateTime:
            return kTry<adDate, adDBDate, adDBTimeStamp, adDouble>;
        case Type25:
            return kTry<adDBTimeStamp, adDate, adDBDate, adDouble, adVarChar, adVarWChar, adBSTR,
                        adLongVarChar, adLongVarWChar>;

        case Character:
            return kTry<adChar, adWChar, adVarChar, adVarWChar, adBSTR>;
        case Text: case FixedText:
            return kTry<adVarChar, adVarWChar, adBSTR, adLongVarChar, adLongVarWChar>;
        case UnicodeText:
            return kTry<adVarWChar, adBSTR, adLongVarWChar>;
        case TextMemo:
            return kTry<adLongVarChar, adLongVarWChar, adLongVarBinary>;
        case UnicodeMemo:
            return kTry<adLongVarWChar, adLongVarBinary>;

        case CountedBinary: case Converted33:
            return kTry<adVarBinary, adBinary>;
        case BinaryMemo:
            return kTry<adLongVarBinary>;
        case Uuid: case AutoUuid:
            return kTry<adGUID, adBinary, adVarBinary>;
        case Uuid256: case AutoUuid256:
            return kTry<adBinary, adVarBinary>;

        // No column of the database holds these.
        case Type8: case DateText: case Double13: case Binary: case TextMemo38: case Type39:
            break;
    }
    return {};
}

DecimalDigits GetDecimalDigits(const IItemDesc& item) {
    switch (item.nGetTypeCode()) {
        using enum ColumnType;
        // The precision of a whole number is the digit count of its largest value: 255 has 3,
        // 65,535 has 5, 4,294,967,295 has 10 and 18,446,744,073,709,551,615 has 20.
        case Boolean:                           return {.precision = 1};
        case Int8: case UInt8:                  return {.precision = 3};
        case Int16: case UInt16:                return {.precision = 5};
        case Int32: case UInt32: case AutoId32: return {.precision = 10};
        case Int64: case Type25:                return {.precision = 19};
        case UInt64: case AutoId64:             return {.precision = 20};
        case Float: case Double:                return {.precision = 28};
        // Of the 24 digits 6 are decimals, which leaves 18 before the point.
        case Currency:                          return {.precision = 24, .scale = kCurrencyDecimals};
        // nGetDigits counts the places before the point, while a precision counts all of them: 7
        // digits and 2 decimals give precision 9 and scale 2.
        case Decimal:                           return {.precision = item.nGetDigits() + item.nGetDecimals(),
                                                        .scale = item.nGetDecimals()};
        case None: case Text: case Type8: case DateText: case Time: case Double13: case Date:
        case TextMemo: case Binary: case BinaryMemo: case FixedText: case CountedBinary: case DateTime:
        case Character: case UnicodeText: case UnicodeMemo: case Converted32: case Converted33: case Uuid:
        case AutoUuid: case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
                                                break;
    }
    return {};
}
// clang-format on

}  // namespace zdoldb
