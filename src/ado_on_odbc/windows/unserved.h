// The toolchain's interfaces that our own ADO presents on Windows, each with every member answering
// E_NOTIMPL. An object derives from one and overrides the members that the library calls, so that each
// slot stays where the toolchain puts it. The members follow the toolchain's declarations in their order,
// and the compiler checks each against them.
#pragma once

#include "platform/adox.h"
#include "platform/oledb.h"

namespace zdoldb::odbc {

// `override` makes the compiler refuse a name or signature that the interface does not have. It
// also reuses the interface's slot, so moving a line here does not move the member. Out arguments
// are left untouched, and a caller has to check the result before reading them. A member without
// arguments, such as Close, leaves the variable part empty.
#define ZD_UNSERVED(member, ...) \
    HRESULT STDMETHODCALLTYPE member(__VA_ARGS__) override { return E_NOTIMPL; }

// The library calls no member by its name.
template <class Interface>
class UnservedDispatch : public Interface {
public:
    // A late-bound caller gets neither a DISPID nor type information from these, so an override is
    // reached through the vtable alone. The signatures are checked when the template is used with
    // an interface, which must derive from IDispatch.
    ZD_UNSERVED(GetTypeInfoCount, UINT*)
    ZD_UNSERVED(GetTypeInfo, UINT, LCID, ITypeInfo**)
    ZD_UNSERVED(GetIDsOfNames, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
    ZD_UNSERVED(Invoke, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
};

// For interfaces that stand directly on IUnknown, such as IRowset. QueryInterface, AddRef and
// Release have no default here or in UnservedDispatch, so the object itself must define all three.
template <class Interface>
class UnservedUnknown : public Interface {};

// An interface whose members are all served.
template <class Interface>
class Unserved : public Interface {};

// An interface without a specialisation like this one falls to the empty template above. Its
// members then stay pure, and the object has to define them itself.
template <>
class Unserved<::_ADOConnection> : public UnservedDispatch<::_ADOConnection> {
public:
    // A getter and its setter are separate slots: overriding put_CommandTimeout alone leaves
    // get_CommandTimeout refusing. Version, State, Errors and Properties have no setter.
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_ConnectionString, BSTR*)
    ZD_UNSERVED(put_ConnectionString, BSTR)
    ZD_UNSERVED(get_CommandTimeout, LONG*)
    ZD_UNSERVED(put_CommandTimeout, LONG)
    ZD_UNSERVED(get_ConnectionTimeout, LONG*)
    ZD_UNSERVED(put_ConnectionTimeout, LONG)
    ZD_UNSERVED(get_Version, BSTR*)
    ZD_UNSERVED(Close)
    ZD_UNSERVED(Execute, BSTR, VARIANT*, long, _ADORecordset**)
    ZD_UNSERVED(BeginTrans, long*)
    ZD_UNSERVED(CommitTrans)
    ZD_UNSERVED(RollbackTrans)
    ZD_UNSERVED(Open, BSTR, BSTR, BSTR, long)
    ZD_UNSERVED(get_Errors, ADOErrors**)
    ZD_UNSERVED(get_DefaultDatabase, BSTR*)
    ZD_UNSERVED(put_DefaultDatabase, BSTR)
    ZD_UNSERVED(get_IsolationLevel, IsolationLevelEnum*)
    ZD_UNSERVED(put_IsolationLevel, IsolationLevelEnum)
    ZD_UNSERVED(get_Attributes, long*)
    ZD_UNSERVED(put_Attributes, long)
    ZD_UNSERVED(get_CursorLocation, CursorLocationEnum*)
    ZD_UNSERVED(put_CursorLocation, CursorLocationEnum)
    ZD_UNSERVED(get_Mode, ConnectModeEnum*)
    ZD_UNSERVED(put_Mode, ConnectModeEnum)
    ZD_UNSERVED(get_Provider, BSTR*)
    ZD_UNSERVED(put_Provider, BSTR)
    ZD_UNSERVED(get_State, LONG*)
    ZD_UNSERVED(OpenSchema, SchemaEnum, VARIANT, VARIANT, _ADORecordset**)
    ZD_UNSERVED(Cancel)
};

// Clone and Resync take one argument more than _xClone and _xResync, and Save takes its target as
// a VARIANT where _xSave takes a BSTR. They are slots of their own, so serving one form leaves the
// other refusing.
template <>
class Unserved<::_ADORecordset> : public UnservedDispatch<::_ADORecordset> {
public:
    // The connection has two setters: putref_ActiveConnection takes an object,
    // put_ActiveConnection a VARIANT that can hold an object or a string. The caller's choice
    // decides which slot is reached.
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_AbsolutePosition, PositionEnum_Param*)
    ZD_UNSERVED(put_AbsolutePosition, PositionEnum_Param)
    ZD_UNSERVED(putref_ActiveConnection, IDispatch*)
    ZD_UNSERVED(put_ActiveConnection, VARIANT)
    ZD_UNSERVED(get_ActiveConnection, VARIANT*)
    ZD_UNSERVED(get_BOF, VARIANT_BOOL*)
    ZD_UNSERVED(get_Bookmark, VARIANT*)
    ZD_UNSERVED(put_Bookmark, VARIANT)
    ZD_UNSERVED(get_CacheSize, long*)
    ZD_UNSERVED(put_CacheSize, long)
    ZD_UNSERVED(get_CursorType, CursorTypeEnum*)
    ZD_UNSERVED(put_CursorType, CursorTypeEnum)
    ZD_UNSERVED(get_EOF, VARIANT_BOOL*)
    ZD_UNSERVED(get_Fields, ADOFields**)
    ZD_UNSERVED(get_LockType, LockTypeEnum*)
    ZD_UNSERVED(put_LockType, LockTypeEnum)
    ZD_UNSERVED(get_MaxRecords, ADO_LONGPTR*)
    ZD_UNSERVED(put_MaxRecords, ADO_LONGPTR)
    ZD_UNSERVED(get_RecordCount, ADO_LONGPTR*)
    ZD_UNSERVED(putref_Source, IDispatch*)
    ZD_UNSERVED(put_Source, BSTR)
    ZD_UNSERVED(get_Source, VARIANT*)
    ZD_UNSERVED(AddNew, VARIANT, VARIANT)
    ZD_UNSERVED(CancelUpdate)
    ZD_UNSERVED(Close)
    ZD_UNSERVED(Delete, AffectEnum)
    ZD_UNSERVED(GetRows, long, VARIANT, VARIANT, VARIANT*)
    ZD_UNSERVED(Move, ADO_LONGPTR, VARIANT)
    ZD_UNSERVED(MoveNext)
    ZD_UNSERVED(MovePrevious)
    ZD_UNSERVED(MoveFirst)
    ZD_UNSERVED(MoveLast)
    ZD_UNSERVED(Open, VARIANT, VARIANT, CursorTypeEnum, LockTypeEnum, LONG)
    ZD_UNSERVED(Requery, LONG)
    ZD_UNSERVED(_xResync, AffectEnum)
    ZD_UNSERVED(Update, VARIANT, VARIANT)
    ZD_UNSERVED(get_AbsolutePage, PositionEnum_Param*)
    ZD_UNSERVED(put_AbsolutePage, PositionEnum_Param)
    ZD_UNSERVED(get_EditMode, EditModeEnum*)
    ZD_UNSERVED(get_Filter, VARIANT*)
    ZD_UNSERVED(put_Filter, VARIANT)
    ZD_UNSERVED(get_PageCount, ADO_LONGPTR*)
    ZD_UNSERVED(get_PageSize, long*)
    ZD_UNSERVED(put_PageSize, long)
    ZD_UNSERVED(get_Sort, BSTR*)
    ZD_UNSERVED(put_Sort, BSTR)
    ZD_UNSERVED(get_Status, long*)
    ZD_UNSERVED(get_State, LONG*)
    ZD_UNSERVED(_xClone, _ADORecordset**)
    ZD_UNSERVED(UpdateBatch, AffectEnum)
    ZD_UNSERVED(CancelBatch, AffectEnum)
    ZD_UNSERVED(get_CursorLocation, CursorLocationEnum*)
    ZD_UNSERVED(put_CursorLocation, CursorLocationEnum)
    ZD_UNSERVED(NextRecordset, VARIANT*, _ADORecordset**)
    ZD_UNSERVED(Supports, CursorOptionEnum, VARIANT_BOOL*)
    ZD_UNSERVED(get_Collect, VARIANT, VARIANT*)
    ZD_UNSERVED(put_Collect, VARIANT, VARIANT)
    ZD_UNSERVED(get_MarshalOptions, MarshalOptionsEnum*)
    ZD_UNSERVED(put_MarshalOptions, MarshalOptionsEnum)
    ZD_UNSERVED(Find, BSTR, ADO_LONGPTR, SearchDirectionEnum, VARIANT)
    ZD_UNSERVED(Cancel)
    ZD_UNSERVED(get_DataSource, IUnknown**)
    ZD_UNSERVED(putref_DataSource, IUnknown*)
    ZD_UNSERVED(_xSave, BSTR, PersistFormatEnum)
    ZD_UNSERVED(get_ActiveCommand, IDispatch**)
    ZD_UNSERVED(put_StayInSync, VARIANT_BOOL)
    ZD_UNSERVED(get_StayInSync, VARIANT_BOOL*)
    ZD_UNSERVED(GetString, StringFormatEnum, long, BSTR, BSTR, BSTR, BSTR*)
    ZD_UNSERVED(get_DataMember, BSTR*)
    ZD_UNSERVED(put_DataMember, BSTR)
    ZD_UNSERVED(CompareBookmarks, VARIANT, VARIANT, CompareEnum*)
    ZD_UNSERVED(Clone, LockTypeEnum, _ADORecordset**)
    ZD_UNSERVED(Resync, AffectEnum, ResyncEnum)
    ZD_UNSERVED(Seek, VARIANT, SeekEnum)
    ZD_UNSERVED(put_Index, BSTR)
    ZD_UNSERVED(get_Index, BSTR*)
    ZD_UNSERVED(Save, VARIANT, PersistFormatEnum)
};

// A VARIANT passed to put_Value still belongs to the caller, so an override copies what it keeps.
// One handed out by get_Value becomes the caller's to clear, so it needs a copy of its own.
template <>
class Unserved<::ADOField> : public UnservedDispatch<::ADOField> {
public:
    // ADO_LONGPTR has 64 bits in a 64-bit build, while long keeps 32 on Windows. The sizes
    // therefore need another variable than Attributes and Status, and a mismatch in an override
    // does not compile.
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_ActualSize, ADO_LONGPTR*)
    ZD_UNSERVED(get_Attributes, long*)
    ZD_UNSERVED(get_DefinedSize, ADO_LONGPTR*)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(get_Type, DataTypeEnum*)
    ZD_UNSERVED(get_Value, VARIANT*)
    ZD_UNSERVED(put_Value, VARIANT)
    ZD_UNSERVED(get_Precision, BYTE*)
    ZD_UNSERVED(get_NumericScale, BYTE*)
    ZD_UNSERVED(AppendChunk, VARIANT)
    ZD_UNSERVED(GetChunk, long, VARIANT*)
    ZD_UNSERVED(get_OriginalValue, VARIANT*)
    ZD_UNSERVED(get_UnderlyingValue, VARIANT*)
    ZD_UNSERVED(get_DataFormat, IUnknown**)
    ZD_UNSERVED(putref_DataFormat, IUnknown*)
    ZD_UNSERVED(put_Precision, BYTE)
    ZD_UNSERVED(put_NumericScale, BYTE)
    ZD_UNSERVED(put_Type, DataTypeEnum)
    ZD_UNSERVED(put_DefinedSize, ADO_LONGPTR)
    ZD_UNSERVED(put_Attributes, long)
    ZD_UNSERVED(get_Status, long*)
};

// Append has one VARIANT more than _Append, for the value of the new field. Each needs its own
// override.
template <>
class Unserved<::ADOFields> : public UnservedDispatch<::ADOFields> {
public:
    // A For Each loop asks for _NewEnum. While that refuses, a caller can walk the fields by
    // get_Count and get_Item instead; ADO counts from 0, so three fields have the indexes 0 to 2.
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, ADOField**)
    ZD_UNSERVED(_Append, BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum)
    ZD_UNSERVED(Delete, VARIANT)
    ZD_UNSERVED(Append, BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum, VARIANT)
    ZD_UNSERVED(Update)
    ZD_UNSERVED(Resync, ResyncEnum)
    ZD_UNSERVED(CancelUpdate)
};

// All seven members are getters, so an object needs some way of its own to receive the error's
// details.
template <>
class Unserved<::ADOError> : public UnservedDispatch<::ADOError> {
public:
    // The caller frees each BSTR it gets, so an override allocates a new one per call and does not
    // hand out its stored string.
    ZD_UNSERVED(get_Number, long*)
    ZD_UNSERVED(get_Source, BSTR*)
    ZD_UNSERVED(get_Description, BSTR*)
    ZD_UNSERVED(get_HelpFile, BSTR*)
    ZD_UNSERVED(get_HelpContext, long*)
    ZD_UNSERVED(get_SQLState, BSTR*)
    ZD_UNSERVED(get_NativeError, long*)
};

// No member adds an error. The owner has to fill the collection by other means, and a caller can
// read, refresh or clear it.
template <>
class Unserved<::ADOErrors> : public UnservedDispatch<::ADOErrors> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, ADOError**)
    ZD_UNSERVED(Clear)
};

// Value and Attributes can be set through the interface; Name and Type can only be read.
template <>
class Unserved<::ADOProperty> : public UnservedDispatch<::ADOProperty> {
public:
    ZD_UNSERVED(get_Value, VARIANT*)
    ZD_UNSERVED(put_Value, VARIANT)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(get_Type, DataTypeEnum*)
    ZD_UNSERVED(get_Attributes, long*)
    ZD_UNSERVED(put_Attributes, long)
};

// Eight interfaces here answer get_Properties with this type, from the connection and the
// recordset to the table, column and index of a catalog. One class built on it can serve them all.
template <>
class Unserved<::ADOProperties> : public UnservedDispatch<::ADOProperties> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, ADOProperty**)
};

// put_Value sets a value as a whole, while AppendChunk hands it over in pieces. An object that
// overrides just put_Value answers E_NOTIMPL to the pieces.
template <>
class Unserved<::_ADOParameter> : public UnservedDispatch<::_ADOParameter> {
public:
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_Value, VARIANT*)
    ZD_UNSERVED(put_Value, VARIANT)
    ZD_UNSERVED(get_Type, DataTypeEnum*)
    ZD_UNSERVED(put_Type, DataTypeEnum)
    ZD_UNSERVED(put_Direction, ParameterDirectionEnum)
    ZD_UNSERVED(get_Direction, ParameterDirectionEnum*)
    ZD_UNSERVED(put_Precision, BYTE)
    ZD_UNSERVED(get_Precision, BYTE*)
    ZD_UNSERVED(put_NumericScale, BYTE)
    ZD_UNSERVED(get_NumericScale, BYTE*)
    ZD_UNSERVED(put_Size, ADO_LONGPTR)
    ZD_UNSERVED(get_Size, ADO_LONGPTR*)
    ZD_UNSERVED(AppendChunk, VARIANT)
    ZD_UNSERVED(get_Attributes, LONG*)
    ZD_UNSERVED(put_Attributes, LONG)
};

// Append takes a bare IDispatch, so an override has to ask it for the interface it needs with
// QueryInterface. get_Item hands out an _ADOParameter.
template <>
class Unserved<::ADOParameters> : public UnservedDispatch<::ADOParameters> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(Append, IDispatch*)
    ZD_UNSERVED(Delete, VARIANT)
    ZD_UNSERVED(get_Item, VARIANT, _ADOParameter**)
};

// get_ActiveConnection hands out an _ADOConnection here, but a VARIANT in the recordset and the
// catalog. An interface that is handed out carries a reference for the caller to release, so an
// override has to add one.
template <>
class Unserved<::_ADOCommand> : public UnservedDispatch<::_ADOCommand> {
public:
    // Execute has no argument for the text, which comes from put_CommandText beforehand. Its two
    // VARIANT pointers are the count of affected records and then the parameters; as their types
    // are equal, the compiler does not notice when they are swapped.
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_ActiveConnection, _ADOConnection**)
    ZD_UNSERVED(putref_ActiveConnection, _ADOConnection*)
    ZD_UNSERVED(put_ActiveConnection, VARIANT)
    ZD_UNSERVED(get_CommandText, BSTR*)
    ZD_UNSERVED(put_CommandText, BSTR)
    ZD_UNSERVED(get_CommandTimeout, LONG*)
    ZD_UNSERVED(put_CommandTimeout, LONG)
    ZD_UNSERVED(get_Prepared, VARIANT_BOOL*)
    ZD_UNSERVED(put_Prepared, VARIANT_BOOL)
    ZD_UNSERVED(Execute, VARIANT*, VARIANT*, long, _ADORecordset**)
    ZD_UNSERVED(CreateParameter, BSTR, DataTypeEnum, ParameterDirectionEnum, ADO_LONGPTR, VARIANT,
                _ADOParameter**)
    ZD_UNSERVED(get_Parameters, ADOParameters**)
    ZD_UNSERVED(put_CommandType, CommandTypeEnum)
    ZD_UNSERVED(get_CommandType, CommandTypeEnum*)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_State, LONG*)
    ZD_UNSERVED(Cancel)
    ZD_UNSERVED(putref_CommandStream, IUnknown*)
    ZD_UNSERVED(get_CommandStream, VARIANT*)
    ZD_UNSERVED(put_Dialect, BSTR)
    ZD_UNSERVED(get_Dialect, BSTR*)
    ZD_UNSERVED(put_NamedParameters, VARIANT_BOOL)
    ZD_UNSERVED(get_NamedParameters, VARIANT_BOOL*)
};

// Create makes a new catalog from a connection string, whereas the setters of ActiveConnection
// attach this one to an existing source.
template <>
class Unserved<::_ADOCatalog> : public UnservedDispatch<::_ADOCatalog> {
public:
    // An object that serves just the tables still needs the lines for procedures, views, groups
    // and users, since one pure member left over would make it abstract.
    ZD_UNSERVED(get_Tables, ADOTables**)
    ZD_UNSERVED(get_ActiveConnection, VARIANT*)
    ZD_UNSERVED(put_ActiveConnection, VARIANT)
    ZD_UNSERVED(putref_ActiveConnection, IDispatch*)
    ZD_UNSERVED(get_Procedures, ADOProcedures**)
    ZD_UNSERVED(get_Views, ADOViews**)
    ZD_UNSERVED(get_Groups, ADOGroups**)
    ZD_UNSERVED(get_Users, ADOUsers**)
    ZD_UNSERVED(Create, BSTR, VARIANT*)
    ZD_UNSERVED(GetObjectOwner, BSTR, ObjectTypeEnum, VARIANT, BSTR*)
    ZD_UNSERVED(SetObjectOwner, BSTR, ObjectTypeEnum, BSTR, VARIANT)
};

// Type is a text here, such as TABLE or VIEW, and not a DataTypeEnum as it is for a column.
template <>
class Unserved<::_ADOTable> : public UnservedDispatch<::_ADOTable> {
public:
    // put_ParentCatalog and putref_ParentCatalog take the same pointer but are two slots. If a
    // table kept a counted reference to a catalog that in turn keeps the table, neither count
    // would reach zero.
    ZD_UNSERVED(get_Columns, ADOColumns**)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_Type, BSTR*)
    ZD_UNSERVED(get_Indexes, ADOIndexes**)
    ZD_UNSERVED(get_Keys, ADOKeys**)
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_DateCreated, VARIANT*)
    ZD_UNSERVED(get_DateModified, VARIANT*)
    ZD_UNSERVED(get_ParentCatalog, _ADOCatalog**)
    ZD_UNSERVED(put_ParentCatalog, _ADOCatalog*)
    ZD_UNSERVED(putref_ParentCatalog, _ADOCatalog*)
};

// get_Item is declared with Table, although a single table is served as _ADOTable. An override
// takes its argument type from the line below.
template <>
class Unserved<::ADOTables> : public UnservedDispatch<::ADOTables> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, Table**)
    ZD_UNSERVED(Append, VARIANT)
    ZD_UNSERVED(Delete, VARIANT)
};

// The types differ from those of ADOField: Precision is a long here and a BYTE there, DefinedSize
// a long here and an ADO_LONGPTR there. A value that moves between the two has to be converted,
// and a BYTE ends at 255.
template <>
class Unserved<::_ADOColumn> : public UnservedDispatch<::_ADOColumn> {
public:
    // SortOrder concerns a column within an index and RelatedColumn one within a key, so a plain
    // table column may have no use for either.
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_Attributes, ColumnAttributesEnum*)
    ZD_UNSERVED(put_Attributes, ColumnAttributesEnum)
    ZD_UNSERVED(get_DefinedSize, long*)
    ZD_UNSERVED(put_DefinedSize, long)
    ZD_UNSERVED(get_NumericScale, BYTE*)
    ZD_UNSERVED(put_NumericScale, BYTE)
    ZD_UNSERVED(get_Precision, long*)
    ZD_UNSERVED(put_Precision, long)
    ZD_UNSERVED(get_RelatedColumn, BSTR*)
    ZD_UNSERVED(put_RelatedColumn, BSTR)
    ZD_UNSERVED(get_SortOrder, SortOrderEnum*)
    ZD_UNSERVED(put_SortOrder, SortOrderEnum)
    ZD_UNSERVED(get_Type, DataTypeEnum*)
    ZD_UNSERVED(put_Type, DataTypeEnum)
    ZD_UNSERVED(get_Properties, ADOProperties**)
    ZD_UNSERVED(get_ParentCatalog, _ADOCatalog**)
    ZD_UNSERVED(put_ParentCatalog, _ADOCatalog*)
    ZD_UNSERVED(putref_ParentCatalog, _ADOCatalog*)
};

// Tables, indexes and keys all answer get_Columns with this type, so a class built on it may have
// any of the three as its owner.
template <>
class Unserved<::ADOColumns> : public UnservedDispatch<::ADOColumns> {
public:
    // The VARIANT of Append can hold a column object or just a name. With a name, the type and
    // size after it describe the new column.
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, Column**)
    ZD_UNSERVED(Append, VARIANT, DataTypeEnum, long)
    ZD_UNSERVED(Delete, VARIANT)
};

// Clustered, PrimaryKey and Unique are VARIANT_BOOL, whose true is -1 and not 1. An override has
// to turn a C++ bool into VARIANT_TRUE or VARIANT_FALSE.
template <>
class Unserved<::_ADOIndex> : public UnservedDispatch<::_ADOIndex> {
public:
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_Clustered, VARIANT_BOOL*)
    ZD_UNSERVED(put_Clustered, VARIANT_BOOL)
    ZD_UNSERVED(get_IndexNulls, AllowNullsEnum*)
    ZD_UNSERVED(put_IndexNulls, AllowNullsEnum)
    ZD_UNSERVED(get_PrimaryKey, VARIANT_BOOL*)
    ZD_UNSERVED(put_PrimaryKey, VARIANT_BOOL)
    ZD_UNSERVED(get_Unique, VARIANT_BOOL*)
    ZD_UNSERVED(put_Unique, VARIANT_BOOL)
    ZD_UNSERVED(get_Columns, ADOColumns**)
    ZD_UNSERVED(get_Properties, ADOProperties**)
};

// Append takes the index and then its columns. The second VARIANT can hold one name or an array of
// names, so its type has to be looked at before its value.
template <>
class Unserved<::ADOIndexes> : public UnservedDispatch<::ADOIndexes> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, Index**)
    ZD_UNSERVED(Append, VARIANT, VARIANT)
    ZD_UNSERVED(Delete, VARIANT)
};

// The getters of DeleteRule and UpdateRule have the same signature, so the compiler does not
// notice when one answers with the other's value.
template <>
class Unserved<::_ADOKey> : public UnservedDispatch<::_ADOKey> {
public:
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(put_Name, BSTR)
    ZD_UNSERVED(get_DeleteRule, RuleEnum*)
    ZD_UNSERVED(put_DeleteRule, RuleEnum)
    ZD_UNSERVED(get_Type, KeyTypeEnum*)
    ZD_UNSERVED(put_Type, KeyTypeEnum)
    ZD_UNSERVED(get_RelatedTable, BSTR*)
    ZD_UNSERVED(put_RelatedTable, BSTR)
    ZD_UNSERVED(get_UpdateRule, RuleEnum*)
    ZD_UNSERVED(put_UpdateRule, RuleEnum)
    ZD_UNSERVED(get_Columns, ADOColumns**)
};

// The two BSTRs that end Append are the related table and then the related column. Only their
// order tells them apart.
template <>
class Unserved<::ADOKeys> : public UnservedDispatch<::ADOKeys> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, Key**)
    ZD_UNSERVED(Append, VARIANT, KeyTypeEnum, VARIANT, BSTR, BSTR)
    ZD_UNSERVED(Delete, VARIANT)
};

// Name has no setter here, unlike that of a table. The command is read and set as a VARIANT, or
// set as an object through putref_Command.
template <>
class Unserved<::ADOView> : public UnservedDispatch<::ADOView> {
public:
    ZD_UNSERVED(get_Command, VARIANT*)
    ZD_UNSERVED(put_Command, VARIANT)
    ZD_UNSERVED(putref_Command, IDispatch*)
    ZD_UNSERVED(get_Name, BSTR*)
    ZD_UNSERVED(get_DateCreated, VARIANT*)
    ZD_UNSERVED(get_DateModified, VARIANT*)
};

// Append takes the name apart from the command, since ADOView offers no way to set a name later.
// ADOTables takes one VARIANT instead.
template <>
class Unserved<::ADOViews> : public UnservedDispatch<::ADOViews> {
public:
    ZD_UNSERVED(get_Count, long*)
    ZD_UNSERVED(_NewEnum, IUnknown**)
    ZD_UNSERVED(Refresh)
    ZD_UNSERVED(get_Item, VARIANT, ADOView**)
    ZD_UNSERVED(Append, BSTR, IDispatch*)
    ZD_UNSERVED(Delete, VARIANT)
};

// The REFIID names the interface in which the caller wants the rowset, which the last argument
// receives. The ULONG is the number of elements in the DBPROPSET array.
template <>
class Unserved<::ISourcesRowset> : public UnservedUnknown<::ISourcesRowset> {
public:
    ZD_UNSERVED(GetSourcesRowset, IUnknown*, REFIID, ULONG, DBPROPSET*, IUnknown**)
};

// Rows travel as counted handles: GetNextRows gives them out, GetData reads one, and ReleaseRows
// gives them back. GetData also needs an HACCESSOR, so an object that serves it has to serve
// CreateAccessor of IAccessor too.
template <>
class Unserved<::IRowset> : public UnservedUnknown<::IRowset> {
public:
    ZD_UNSERVED(AddRefRows, DBCOUNTITEM, const HROW*, DBREFCOUNT*, DBROWSTATUS*)
    ZD_UNSERVED(GetData, HROW, HACCESSOR, void*)
    ZD_UNSERVED(GetNextRows, HCHAPTER, DBROWOFFSET, DBROWCOUNT, DBCOUNTITEM*, HROW**)
    ZD_UNSERVED(ReleaseRows, DBCOUNTITEM, const HROW*, DBROWOPTIONS*, DBREFCOUNT*, DBROWSTATUS*)
    ZD_UNSERVED(RestartPosition, HCHAPTER)
};

// An object can derive from this class and the one for IRowset together. Its single
// QueryInterface, AddRef and Release then override those of both bases.
template <>
class Unserved<::IAccessor> : public UnservedUnknown<::IAccessor> {
public:
    // The DBCOUNTITEM of CreateAccessor counts the bindings, and the status array, where given,
    // has as many elements: three bindings, three statuses.
    ZD_UNSERVED(AddRefAccessor, HACCESSOR, DBREFCOUNT*)
    ZD_UNSERVED(CreateAccessor, DBACCESSORFLAGS, DBCOUNTITEM, const DBBINDING*, DBLENGTH, HACCESSOR*,
                DBBINDSTATUS*)
    ZD_UNSERVED(GetBindings, HACCESSOR, DBACCESSORFLAGS*, DBCOUNTITEM*, DBBINDING**)
    ZD_UNSERVED(ReleaseAccessor, HACCESSOR, DBREFCOUNT*)
};

#undef ZD_UNSERVED

}  // namespace zdoldb::odbc
