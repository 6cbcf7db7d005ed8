// The enumerations of ADO and ADOX, as far as the library uses them.
#pragma once

#include "platform/win32.h"

enum DataTypeEnum : LONG {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adIDispatch = 9,
    adError = 10,
    adBoolean = 11,
    adVariant = 12,
    adIUnknown = 13,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adFileTime = 64,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adUserDefined = 132,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adChapter = 136,
    adPropVariant = 138,
    adVarNumeric = 139,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
    adArray = 0x2000,
};

enum CursorTypeEnum : LONG {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : LONG {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : LONG { adUseNone = 1, adUseServer = 2, adUseClient = 3 };

enum CursorOptionEnum : LONG {
    adHoldRecords = 0x100,
    adMovePrevious = 0x200,
    adBookmark = 0x2000,
    adApproxPosition = 0x4000,
    adUpdateBatch = 0x10000,
    adResync = 0x20000,
    adNotify = 0x40000,
    adFind = 0x80000,
    adSeek = 0x400000,
    adIndex = 0x800000,
    adAddNew = 0x1000400,
    adDelete = 0x1000800,
    adUpdate = 0x1008000,
};

enum FieldAttributeEnum : LONG {
    adFldUnspecified = -1,
    adFldUpdatable = 0x4,
    adFldUnknownUpdatable = 0x8,
    adFldFixed = 0x10,
    adFldIsNullable = 0x20,
    adFldMayBeNull = 0x40,
    adFldLong = 0x80,
};

enum RecordStatusEnum : LONG {
    adRecOK = 0,
    adRecNew = 0x1,
    adRecModified = 0x2,
    adRecDeleted = 0x4,
    adRecUnmodified = 0x8,
    adRecDBDeleted = 0x40000,
};

enum AffectEnum : LONG { adAffectCurrent = 1 };
enum CommandTypeEnum : LONG { adCmdUnspecified = -1, adCmdText = 1 };
enum ConnectModeEnum : LONG { adModeUnknown = 0, adModeRead = 1, adModeReadWrite = 3 };
enum ExecuteOptionEnum : LONG { adOptionUnspecified = -1 };
enum ObjectStateEnum : LONG { adStateClosed = 0, adStateOpen = 1, adStateConnecting = 2 };
enum ParameterDirectionEnum : LONG { adParamInput = 1 };
enum PositionEnum : LONG { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };
enum SchemaEnum : LONG { adSchemaProviderTypes = 22, adSchemaDBInfoLiterals = 31 };

// ADO's own failures, as HRESULTs.
enum ErrorValueEnum : HRESULT {
    adErrInvalidArgument = HRESULT(0x800A0BB9),
    adErrNoCurrentRecord = HRESULT(0x800A0BCD),
    adErrIllegalOperation = HRESULT(0x800A0C93),
    adErrInTransaction = HRESULT(0x800A0CAE),
    adErrFeatureNotAvailable = HRESULT(0x800A0CB3),
    adErrItemNotFound = HRESULT(0x800A0CC1),
    adErrObjectInCollection = HRESULT(0x800A0D27),
    adErrObjectClosed = HRESULT(0x800A0E78),
    adErrObjectOpen = HRESULT(0x800A0E79),
    adErrProviderNotFound = HRESULT(0x800A0E7A),
    adErrInvalidConnection = HRESULT(0x800A0E7D),
};

// The ids in the column "Literal" of `adSchemaDBInfoLiterals`.
enum DBLITERALENUM : LONG {
    DBLITERAL_ESCAPE_PERCENT = 9,
    DBLITERAL_ESCAPE_UNDERSCORE = 10,
    DBLITERAL_LIKE_PERCENT = 12,
    DBLITERAL_LIKE_UNDERSCORE = 13,
    DBLITERAL_QUOTE = 15,
    DBLITERAL_QUOTE_SUFFIX = 28,
    DBLITERAL_ESCAPE_PERCENT_SUFFIX = 29,
    DBLITERAL_ESCAPE_UNDERSCORE_SUFFIX = 30,
};

enum ColumnAttributesEnum : LONG { adColFixed = 1, adColNullable = 2 };
enum SortOrderEnum : LONG { adSortAscending = 1, adSortDescending = 2 };
enum KeyTypeEnum : LONG { adKeyPrimary = 1, adKeyForeign = 2, adKeyUnique = 3 };
enum ObjectTypeEnum : LONG { adPermObjTable = 1, adPermObjView = 5 };
enum RuleEnum : LONG { adRINone = 0, adRICascade = 1, adRISetNull = 2, adRISetDefault = 3 };
