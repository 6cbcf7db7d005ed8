// The numbers by which the runtime and its users know an error, and the table that defines them.
//
// A comment in brackets lists the inserts of an error's message, %1 first. The text also reads well
// without an insert that is marked with a question mark.
#pragma once

#include <cstdint>
#include <span>

#include "core/message_ids.h"

namespace zdoldb {

enum class Err : uint32_t {
    None = 0,

    // Any layer.
    NotSupported = 8,  // (table?)
    AllocationFailed = 12,
    CannotOpen = 15,             // (path or table, system text?)
    ModuleVersionMismatch = 16,  // (the module that is too old, the module that refuses it)
    UnexpectedFailure = 23,      // (access name)

    // Values.
    InvalidValue = 43,      // a date or time text that is none, or a VARIANT that cannot be cleared
    ConversionFailed = 53,  // (source type, item type, value?)

    // Connections and transactions.
    UnknownTransaction = 9,        // (name?)
    NestedTransactionActive = 10,  // (name, name of the deeper level)
    UnknownConnection = 14,        // (connection)
    NoTransaction = 29,
    TransactionOperationNotSupported = 84,

    // SQL texts and results.
    NothingToExecute = 2,         // (table?)
    CircularItem = 32,            // (item)
    SubqueryNotSupported = 41,    // (query)
    ExpressionNotSupported = 48,  // (access name)
    ColumnIndexTooLarge = 50,     // (index, column count)
    ColumnIndexNegative = 51,     // (index)
    QueryNotInCodePage = 77,      // (query, code page, connection, database, data source)
    ItemTypeNotSupported = 85,    // (access name)

    // Descriptions.
    TableHasNoItems = 1,
    UnknownItem = 6,  // (item)
    NoKeyFound = 17,
    ItemMissing = 20,             // (table, item)
    IdentifyingItemMissing = 26,  // (table, item)

    // Browsing and writing.
    UnknownBrowse = 5,    // (browse)
    NoCurrentRecord = 7,  // (table?)
    UnknownPosition = 11,
    RowLost = 13,
    RecordNumberNotSupported = 18,
    TableNotOpen = 19,    // (table)
    NoNextIdentity = 21,  // (column, table)
    FilterOnRawQuery = 35,
    RowsIncomplete = 55,  // (table)
    NoLastIdentity = 59,  // (table?)
    CannotReadBackwards = 82,
    CannotReseek = 83,

    // The ADO connection.
    ConnectFailed = 170124,           // (data source, provider)
    DisconnectFailed = 170125,        // (data source, provider)
    ProviderFault = 170153,           // (provider?)
    BeginTransactionFailed = 170163,  // (data source)
    CommitFailed = 170164,            // (data source)
    RollbackFailed = 170165,          // (data source)
    ProviderTypesFailed = 170187,
    UnsupportedAdoType = 170221,  // (ADO type)

    // Commands and recordsets. The recordset of an SQL text may have no name.
    NoUsableCursor = 170105,        // (provider)
    MoveTooFar = 170116,            // (records, limit, recordset?)
    RecordCountUnknown = 170123,    // (recordset?)
    RecordsetOpenFailed = 170129,   // (recordset?)
    RecordsetCloseFailed = 170130,  // (recordset?)
    RecordCountFailed = 170131,     // (recordset?)
    GetBookmarkFailed = 170134,     // (recordset?)
    SetBookmarkFailed = 170135,     // (recordset?)
    CommandCreateFailed = 170144,
    MoveFailed = 170145,  // (recordset?)
    CommandFailed = 170179,
    RecordStatusFailed = 170185,     // (recordset?)
    RecordsetNotOpen = 170189,       // (table?, statement?)
    BookmarksNotSupported = 170190,  // (recordset?)

    // Writing through a recordset.
    DuplicateKey = 170104,               // (table, key?)
    AddNewFailed = 170132,               // (recordset?)
    DeleteFailed = 170133,               // (recordset?)
    UpdateFailed = 170147,               // (recordset?)
    ConstraintViolated = 170158,         // (recordset?)
    UpdateViolatesConstraint = 170159,   // (recordset?)
    DeleteViolatesConstraint = 170160,   // (recordset?)
    AddViolatesConstraint = 170161,      // (recordset?)
    MandatoryValueMissing = 170166,      // (table, item?)
    ForcedIdentityOnSqlServer = 170191,  // (table)
    ForcedIdentityOnJet = 170192,        // (table)

    // Fields.
    FieldNotConvertible = 170106,  // (recordset?, field, value?)
    InvalidDateTime = 170119,      // (value)
    FieldWriteFailed = 170137,     // (recordset?, field, ADO type name, value?)
    FieldReadFailed = 170138,      // (recordset?, field, ADO type name)
    LongFieldReadFailed = 170141,  // (recordset?, field)
    FieldFileFailed = 170142,      // (recordset?, field)

    // The catalog.
    CompositeKeyAsColumn = 170112,     // (table, item)
    StructureReadFailed = 170126,      // (recordset, table or data source?)
    TableDefinitionFailed = 170127,    // (table); creating, changing or deleting it
    CreateDatabaseFailed = 170128,     // (data source)
    IndexAppendFailed = 170150,        // (table, index)
    ColumnAppendFailed = 170151,       // (table, column?)
    IndexColumnAppendFailed = 170152,  // (index, column)
    ColumnTypeRefused = 170155,        // (table, column)
    TableNotFound = 170156,            // (table)
    IndexColumnUnknown = 170157,       // (index number, table, column)
    DatabaseHasNoTable = 170167,       // (connection?)
    ForeignKeysFailed = 170193,
};

// The source unit that the debug line of an error names, beside the site within that unit.
enum class Unit : uint32_t {
    Connection = 1,
    TransactionLevel = 2,
    DataFile = 3,
    Statement = 4,
    Component = 5,
    TableObject = 6,
    ValueFile = 7,
    TableDesc = 8,
    Dialect = 10,
    RecordContext = 11,
    Value = 12,
    Condition = 14,
    IdentityFetcher = 14,
    SqlResult = 50,
    SqlFunctions = 51,

    AdoTypeCandidates = 104,
    AdoConnection = 105,
    AdoxCatalog = 106,
    AdoxTable = 107,
    AdoxView = 108,
    AdoxColumn = 109,
    AdoCommand = 110,
    AdoRecordset = 111,
    AdoCursor = 112,
    AdoField = 113,
    OleDbCursor = 115,
    AdoxIndex = 116,
    OleDbTableDesc = 117,
    AdoTypeMap = 119,
    OleDbConnection = 120,
    OleDbColumnBuffer = 122,
    OleDbComponent = 124,
};

// How grave an error is. The runtime stores further levels of its own.
enum class ErrorLevel : uint32_t { None = 1, Recoverable = 2, Ordinary = 3 };

// One message in each language.
struct MessageTexts {
    const char16_t* english = nullptr;
    const char16_t* french = nullptr;
    const char16_t* spanish = nullptr;
};

struct ErrorDef {
    Err id;
    Msg message;
    MessageTexts texts = {};  // none for an error that this module never raises
    ErrorLevel level = ErrorLevel::Ordinary;
};

extern const std::span<const ErrorDef> gstErrorDef;

// The definition of `id`, or null.
const ErrorDef* pFindErrorDef(Err id);

}  // namespace zdoldb
