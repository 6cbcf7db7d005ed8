// The members of ADO that the library calls, with the arguments that they have on Windows.
//
// No member throws. One that fails leaves error information on the thread and replaces the errors of
// its connection; one that succeeds leaves both alone. Arguments are borrowed, and what comes back
// through a pointer is the caller's. The objects of one connection serve one thread at a time.
#pragma once

#include "platform/posix/ado_enums.h"
#include "platform/posix/com_api.h"

using ADO_LONGPTR = LONGLONG;
using PositionEnum_Param = LONGLONG;

namespace zdoldb::ado {

struct Recordset;

// An item is asked for by its position from 0, or by its name in any case. One that is not there
// gives `adErrItemNotFound`.
template <class Item>
struct Collection : IDispatch {
    virtual HRESULT get_Count(LONG* count) = 0;
    virtual HRESULT get_Item(VARIANT index, Item** item) = 0;
};

struct Property : IDispatch {
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;
};

struct Error : IDispatch {
    virtual HRESULT get_Number(LONG* number) = 0;
    virtual HRESULT get_Source(BSTR* source) = 0;
    virtual HRESULT get_Description(BSTR* description) = 0;
    virtual HRESULT get_HelpFile(BSTR* path) = 0;
    virtual HRESULT get_HelpContext(LONG* context) = 0;
    virtual HRESULT get_SQLState(BSTR* state) = 0;
    virtual HRESULT get_NativeError(LONG* number) = 0;
};

using Errors = Collection<Error>;
using Properties = Collection<Property>;

struct Connection : IDispatch {
    // These three count from the next `Open`. A timeout is in seconds, and 0 is none.
    virtual HRESULT put_Mode(ConnectModeEnum mode) = 0;
    virtual HRESULT put_ConnectionTimeout(LONG seconds) = 0;
    virtual HRESULT put_CommandTimeout(LONG seconds) = 0;

    // The providers are "MSDASQL", which is the default, and "MySQLProv". The user and the password
    // come in the connection string. An absent database gives E_FAIL, a refused login
    // `DB_SEC_E_AUTH_FAILED`.
    virtual HRESULT Open(BSTR connectionString, BSTR user, BSTR password, LONG options) = 0;

    // Rolls back what is not committed. Open recordsets keep the rows that they have fetched.
    virtual HRESULT Close() = 0;

    // Transactions nest. A failing statement does not end one.
    virtual HRESULT BeginTrans(LONG* level) = 0;
    virtual HRESULT CommitTrans() = 0;
    virtual HRESULT RollbackTrans() = 0;

    virtual HRESULT get_Errors(Errors** errors) = 0;

    // Of an open connection, the one property is "NULL Collation Order", and only where the driver tells
    // it.
    virtual HRESULT get_Properties(Properties** properties) = 0;

    // The two schemas of `SchemaEnum`, without restrictions.
    virtual HRESULT OpenSchema(SchemaEnum schema, VARIANT restrictions, VARIANT schemaId,
                               Recordset** rows) = 0;
};

// A column of an open recordset. Its value is that of the current record.
struct Field : IDispatch {
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    virtual HRESULT get_DefinedSize(ADO_LONGPTR* size) = 0;
    virtual HRESULT get_Precision(BYTE* precision) = 0;
    virtual HRESULT get_NumericScale(BYTE* scale) = 0;
    virtual HRESULT get_Attributes(LONG* attributes) = 0;

    // The one property is "ISAUTOINCREMENT".
    virtual HRESULT get_Properties(Properties** properties) = 0;

    // A 64-bit integer is a VT_DECIMAL. A put converts the value to the column's type.
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;

    // In bytes, a text as UTF-16. NULL has none.
    virtual HRESULT get_ActualSize(ADO_LONGPTR* size) = 0;

    // The next bytes or characters, or NULL when none are left. It starts again after a short or NULL
    // chunk, and after a move.
    virtual HRESULT GetChunk(LONG length, VARIANT* chunk) = 0;

    // The first chunk of an edit replaces the value. Bytes for a text column are UTF-16 units.
    virtual HRESULT AppendChunk(VARIANT chunk) = 0;
};

using Fields = Collection<Field>;

// Every recordset is a static cursor that can go back, and that has bookmarks.
struct Recordset : IDispatch {
    virtual HRESULT put_CacheSize(LONG rows) = 0;
    virtual HRESULT put_MaxRecords(ADO_LONGPTR rows) = 0;
    virtual HRESULT put_CursorLocation(CursorLocationEnum location) = 0;

    // The source is a text, which needs the connection, or a command, which has its own. A statement
    // that gives no rows to read leaves the recordset closed.
    virtual HRESULT Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                         LONG options) = 0;
    virtual HRESULT Close() = 0;

    virtual HRESULT get_State(LONG* state) = 0;
    virtual HRESULT get_CursorLocation(CursorLocationEnum* location) = 0;
    virtual HRESULT get_CursorType(CursorTypeEnum* cursorType) = 0;
    virtual HRESULT get_LockType(LockTypeEnum* lockType) = 0;
    virtual HRESULT Supports(CursorOptionEnum options, VARIANT_BOOL* supported) = 0;
    virtual HRESULT get_Fields(Fields** fields) = 0;

    // Moves, positions and counts pass over deleted rows. A move drops a pending edit.
    virtual HRESULT MoveFirst() = 0;
    virtual HRESULT MoveLast() = 0;
    virtual HRESULT MoveNext() = 0;
    virtual HRESULT MovePrevious() = 0;
    virtual HRESULT Move(ADO_LONGPTR rows, VARIANT start) = 0;
    virtual HRESULT get_BOF(VARIANT_BOOL* before) = 0;
    virtual HRESULT get_EOF(VARIANT_BOOL* after) = 0;
    virtual HRESULT get_RecordCount(ADO_LONGPTR* count) = 0;
    virtual HRESULT get_AbsolutePosition(PositionEnum_Param* position) = 0;
    virtual HRESULT get_Status(LONG* status) = 0;

    // A bookmark is good until the recordset is closed, also when its row is deleted.
    virtual HRESULT get_Bookmark(VARIANT* bookmark) = 0;
    virtual HRESULT put_Bookmark(VARIANT bookmark) = 0;

    // A write touches exactly one row, or fails and changes nothing. Only plain rows of one table
    // can be written. The VARIANTs stand for missing arguments.
    virtual HRESULT AddNew(VARIANT fields, VARIANT values) = 0;
    virtual HRESULT Update(VARIANT fields, VARIANT values) = 0;
    virtual HRESULT CancelUpdate() = 0;
    virtual HRESULT Delete(AffectEnum records) = 0;
};

// An input parameter. What is sent goes by its value alone.
struct Parameter : IDispatch {
    virtual HRESULT get_Type(DataTypeEnum* type) = 0;
    virtual HRESULT get_Value(VARIANT* value) = 0;
    virtual HRESULT put_Value(VARIANT value) = 0;
    virtual HRESULT put_Precision(BYTE precision) = 0;
};

struct Parameters : Collection<Parameter> {
    virtual HRESULT Append(IDispatch* parameter) = 0;
};

// A statement's text, with a parameter for each of its "?" markers in order.
struct Command : IDispatch {
    virtual HRESULT putref_ActiveConnection(Connection* connection) = 0;
    virtual HRESULT put_CommandType(CommandTypeEnum type) = 0;
    virtual HRESULT put_NamedParameters(VARIANT_BOOL named) = 0;
    virtual HRESULT put_Prepared(VARIANT_BOOL prepared) = 0;
    virtual HRESULT get_CommandText(BSTR* text) = 0;
    virtual HRESULT put_CommandText(BSTR text) = 0;

    virtual HRESULT CreateParameter(BSTR name, DataTypeEnum type, ParameterDirectionEnum direction,
                                    ADO_LONGPTR size, VARIANT value, Parameter** parameter) = 0;
    virtual HRESULT get_Parameters(Parameters** parameters) = 0;

    // Any of the three pointers may be null.
    virtual HRESULT Execute(VARIANT* affected, VARIANT* parameters, LONG options, Recordset** rows) = 0;
};

}  // namespace zdoldb::ado
