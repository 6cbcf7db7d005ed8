/*
 * Names ADO's data types for display, and finds the ADO type for a VARIANT's type. Neither
 * function fails: an unknown number gets a fixed text from the one and adEmpty from the other.
 */
#include "oledb/ado/data_types.h"

namespace zdoldb {

TextView pszAdoTypeName(DataTypeEnum type) {
    switch (type) {
        case adEmpty: return u"adEmpty";
        case adSmallInt: return u"adSmallInt";
        case adInteger: return u"adInteger";
        case adSingle: return u"adSingle";
        case adDouble: return u"adDouble";
        case adCurrency: return u"adCurrency";
        case adDate: return u"adDate";
        case adBSTR: return u"adBSTR";
        case adIDispatch: return u"adIDispatch";
        case adError: return u"adError";
        case adBoolean: return u"adBoolean";
        case adVariant: return u"adVariant";
        case adIUnknown: return u"adIUnknown";
        case adDecimal: return u"adDecimal";
        case adTinyInt: return u"adTinyInt";
        case adUnsignedTinyInt: return u"adUnsignedTinyInt";
        case adUnsignedSmallInt: return u"adUnsignedSmallInt";
        case adUnsignedInt: return u"adUnsignedInt";
        case adBigInt: return u"adBigInt";
        case adUnsignedBigInt: return u"adUnsignedBigInt";
        case adFileTime: return u"adFileTime";
        case adGUID: return u"adGUID";
        case adBinary: return u"adBinary";
        case adChar: return u"adChar";
        case adWChar: return u"adWChar";
        case adNumeric: return u"adNumeric";
        case adUserDefined: return u"adUserDefined";
        case adDBDate: return u"adDBDate";
        case adDBTime: return u"adDBTime";
        case adDBTimeStamp: return u"adDBTimeStamp";
        case adChapter: return u"adChapter";
        case adPropVariant: return u"adPropVariant";
        case adVarNumeric: return u"adVarNumeric";
        case adVarChar: return u"adVarChar";
        case adLongVarChar: return u"adLongVarChar";
        case adVarWChar: return u"adVarWChar";
        case adLongVarWChar: return u"adLongVarWChar";
        case adVarBinary: return u"adVarBinary";
        case adLongVarBinary: return u"adLongVarBinary";
        // Matches the array flag on its own. Combined with an element type, as in adArray |
        // adInteger, it is another number and gets the default text.
        case adArray: return u"adArray";
        default: return u"non identifié";
    }
}

DataTypeEnum nVarTypeToAdoType(VARTYPE type) {
    // ADO numbers these types as OLE Automation does, so the cast is enough: VT_I4 and adInteger
    // are both 3. The ranges are 2 to 14 and 16 to 21, which leaves out VT_EMPTY (0), VT_NULL (1)
    // and the unused 15.
    const bool hasSameNumber = (type >= VT_I2 && type <= VT_DECIMAL) || (type >= VT_I1 && type <= VT_UI8);
    if (hasSameNumber) return static_cast<DataTypeEnum>(type);

    switch (type) {
        case VT_NULL: return adVariant;
        // VT_INT (22) and VT_UINT (23) lie just past the second range and have no ADO type of the
        // same number, so they go to the 32-bit types.
        case VT_INT: return adInteger;
        case VT_UINT: return adUnsignedInt;
        case VT_USERDEFINED: return adUserDefined;
        case VT_FILETIME: return adFileTime;
        case VT_LPSTR:
        case VT_LPWSTR: return adBSTR;
        case VT_SAFEARRAY:
        case VT_CARRAY:
        case VT_ARRAY: return adArray;
        case VT_BLOB:
        case VT_BLOB_OBJECT:
        case kVtByteArray: return adLongVarBinary;
        // VT_EMPTY ends here too, so adEmpty can mean either an empty VARIANT or one whose type
        // has no counterpart.
        default: return adEmpty;
    }
}

}  // namespace zdoldb
