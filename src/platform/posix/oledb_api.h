// The result codes of OLE DB, and as much of its rowsets as listing the providers needs.
#pragma once

#include "platform/posix/com_api.h"

constexpr HRESULT DB_S_ENDOFROWSET = 0x00040EC6;
constexpr HRESULT DB_E_BADACCESSORHANDLE = HRESULT(0x80040E00);
constexpr HRESULT DB_E_BADROWHANDLE = HRESULT(0x80040E04);
constexpr HRESULT DB_E_CANTCONVERTVALUE = HRESULT(0x80040E07);
constexpr HRESULT DB_SEC_E_PERMISSIONDENIED = HRESULT(0x80040E09);
constexpr HRESULT DB_E_NOCOMMAND = HRESULT(0x80040E0C);
constexpr HRESULT DB_E_BADBOOKMARK = HRESULT(0x80040E0E);
constexpr HRESULT DB_E_PARAMNOTOPTIONAL = HRESULT(0x80040E10);
constexpr HRESULT DB_E_ERRORSINCOMMAND = HRESULT(0x80040E14);
constexpr HRESULT DB_E_ERRORSOCCURRED = HRESULT(0x80040E21);
constexpr HRESULT DB_E_DELETEDROW = HRESULT(0x80040E23);
constexpr HRESULT DB_E_INTEGRITYVIOLATION = HRESULT(0x80040E2F);
constexpr HRESULT DB_E_BADTYPENAME = HRESULT(0x80040E30);
constexpr HRESULT DB_E_ABORTLIMITREACHED = HRESULT(0x80040E31);
constexpr HRESULT DB_E_NOTABLE = HRESULT(0x80040E37);
constexpr HRESULT DB_E_CONCURRENCYVIOLATION = HRESULT(0x80040E38);
constexpr HRESULT DB_E_BADPRECISION = HRESULT(0x80040E3A);
constexpr HRESULT DB_E_BADTABLEID = HRESULT(0x80040E3C);
constexpr HRESULT DB_E_BADTYPE = HRESULT(0x80040E3D);
constexpr HRESULT DB_E_DUPLICATETABLEID = HRESULT(0x80040E3F);
constexpr HRESULT DB_SEC_E_AUTH_FAILED = HRESULT(0x80040E4D);
constexpr HRESULT DB_E_DATAOVERFLOW = HRESULT(0x80040E57);

// Where a provider sorts NULL: the values of its property "NULL Collation Order".
constexpr LONG DBPROPVAL_NC_END = 0x1;    // last, in either direction
constexpr LONG DBPROPVAL_NC_HIGH = 0x2;   // above every value
constexpr LONG DBPROPVAL_NC_LOW = 0x4;    // below every value
constexpr LONG DBPROPVAL_NC_START = 0x8;  // first, in either direction

using DBCOUNTITEM = ULONGLONG;
using DBLENGTH = ULONGLONG;
using DBORDINAL = ULONGLONG;
using DBBYTEOFFSET = ULONGLONG;
using DBROWCOUNT = LONGLONG;
using DBROWOFFSET = LONGLONG;
using DBREFCOUNT = DWORD;
using DBSTATUS = DWORD;
using DBTYPE = WORD;
using HACCESSOR = ULONG_PTR;
using HCHAPTER = ULONG_PTR;
using HROW = ULONG_PTR;

constexpr HCHAPTER DB_NULL_HCHAPTER = 0;

enum DBTYPEENUM { DBTYPE_BOOL = 11, DBTYPE_UI4 = 19, DBTYPE_GUID = 72, DBTYPE_STR = 129 };
enum DBPARTENUM { DBPART_VALUE = 0x1, DBPART_LENGTH = 0x2, DBPART_STATUS = 0x4 };
enum DBMEMOWNERENUM { DBMEMOWNER_CLIENTOWNED = 0 };
enum DBPARAMIOENUM { DBPARAMIO_NOTPARAM = 0 };
enum DBACCESSORFLAGSENUM { DBACCESSOR_ROWDATA = 0x2 };
enum DBSOURCETYPEENUM { DBSOURCETYPE_DATASOURCE = 1, DBSOURCETYPE_ENUMERATOR = 2 };
enum DBSTATUSENUM { DBSTATUS_S_OK = 0, DBSTATUS_E_CANTCONVERTVALUE = 2, DBSTATUS_S_TRUNCATED = 4 };

// Where the parts of one column go in a row buffer. The length is a `DBLENGTH`, the status a `DBSTATUS`.
struct DBBINDING {
    DBORDINAL iOrdinal;
    DBBYTEOFFSET obValue;
    DBBYTEOFFSET obLength;
    DBBYTEOFFSET obStatus;
    DWORD dwPart;
    DWORD dwMemOwner;
    DWORD eParamIO;
    DBLENGTH cbMaxLen;
    DBTYPE wType;
};

struct IAccessor : IUnknown {
    virtual HRESULT CreateAccessor(DWORD flags, DBCOUNTITEM count, const DBBINDING* bindings,
                                   DBLENGTH rowSize, HACCESSOR* accessor, DWORD* statuses) = 0;
    virtual HRESULT ReleaseAccessor(HACCESSOR accessor, DBREFCOUNT* references) = 0;
};

struct IRowset : IUnknown {
    // `*rows` must point at room for the handles.
    virtual HRESULT GetNextRows(HCHAPTER chapter, DBROWOFFSET skip, DBROWCOUNT count, DBCOUNTITEM* obtained,
                                HROW** rows) = 0;
    virtual HRESULT GetData(HROW row, HACCESSOR accessor, void* buffer) = 0;
    virtual HRESULT ReleaseRows(DBCOUNTITEM count, const HROW* rows, DWORD* options, DBREFCOUNT* references,
                                DWORD* statuses) = 0;
};

struct DBPROPSET;

struct ISourcesRowset : IUnknown {
    virtual HRESULT GetSourcesRowset(IUnknown* outer, REFIID id, ULONG propertySetCount,
                                     DBPROPSET* propertySets, IUnknown** rowset) = 0;
};
