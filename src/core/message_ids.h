// The numbers of the messages that code names. The runtime sees them, and may supply their texts.
//
// A comment in brackets lists a message's inserts, %1 first. The texts are in message_table.cpp, and
// an error's own message stands with its definition in error_table.cpp.
#pragma once

#include <cstdint>

namespace zdoldb {

enum class Msg : uint32_t {
    OutOfMemory = 25193,

    // Added to the errors of the engine and the SQL functions.
    RowsIncomplete = 25667,  // (table); the message of Err::RowsIncomplete
    CannotOpen = 28541,      // (table, empty); the message of Err::CannotOpen
    SqlTextFollows = 28588,  // (data source, database, user)
    RowLostDetail = 28591,
    TableNameMissing = 28592,
    UnreadableRowKey = 28597,  // (the row's key, as "item = value" parts)

    // Local files. Each has the path as %1.
    FileFlushFailed = 28001,
    FileOpenOrCreateFailed = 28002,
    FileReadFailed = 28003,
    FileSetEndFailed = 28004,
    FileSeekFailed = 28005,
    FileWriteFailed = 28008,
    FileOpenFailed = 28139,
    FileCreateFailed = 28140,
    FileLockFailed = 28145,    // (path, offset, length)
    FileUnlockFailed = 28146,  // (path, offset, length)

    // COM and the data-access components.
    UnknownHResult = 1041,  // (HRESULT)
    ComInitFailed = 2060,
    DataAccessMissing = 2567,
    DataAccessTooOld = 2568,   // (version)
    DataAccessVersion = 2569,  // (version)
    ProviderTextsFollow = 25601,

    // Recordsets and fields.
    UpdateResult = 2063,            // (HRESULT)
    UpdateConstraintResult = 2064,  // (HRESULT)
    MoveDirection = 2068,           // (direction)
    MoveCount = 2069,               // (records)
    CursorSettings = 2072,          // (cursor location, cursor type, lock type)
    CursorOption = 2073,            // (option)
    RecordsetText = 2074,           // (SQL text)
    MaxRecords = 2238,              // (records)
    CacheSize = 2256,               // (records)
    ChunkNotBytes = 2440,           // (field size, VARIANT type found, VARIANT type expected)
    ChunkTooLong = 2441,            // (field size, chunk length, limit)
    BindingRefused = 3009,

    // The catalog.
    ColumnSize = 2053,        // (column, size)
    ColumnType = 2054,        // (column, column type code or ADO type)
    IndexName = 2077,         // (index)
    ColumnDefinition = 2200,  // (table, column, column type code, ADO type)
    ListTablesFailed = 2651,
    ListSystemTablesFailed = 2652,
    ListViewsFailed = 2653,
    OracleIndexQueryFailed = 3062,  // (table, SQL text)

    // Creating a table. Each has the table as %1.
    AdoxCreateFailed = 2663,
    SqlCreateFailed = 2664,
    RetryingCreateWithSql = 2665,
    AdoxTableNotOpened = 3039,
    SqlTableNotOpened = 3040,
    AdoxCleanUpFailed = 3041,
    SqlCleanUpFailed = 3042,

    // The dump of an error. DumpContext and DumpMessage end in a blank, for their values follow them.
    DumpModule = 28842,  // (file name, version)
    DumpNoModule = 28843,
    DumpContext = 28844,
    DumpSecondContext = 25770,          // (text, detail)
    DumpSecondContextNumbered = 28845,  // (text, detail, number)
    DumpFirstContext = 28846,           // (text, number)
    DumpLevelNone = 28847,
    DumpLevelRecoverable = 28848,
    DumpLevelOrdinary = 28849,
    DumpLevelRuntime = 25311,
    DumpLevelUnknown = 28850,      // (level)
    DumpErrorId = 28851,           // (id)
    DumpAdditionalNumber = 28852,  // (number)
    DumpSystemCode = 28853,        // (code)
    DumpNoSystemCode = 28854,
    DumpSystemText = 28855,
    DumpNoSystemText = 28856,
    DumpMessage = 28857,
    DumpNoMessage = 28858,
    DumpExtraText = 28859,
    DumpNoExtraText = 28860,
    DumpItems = 28861,
    DumpNoItems = 28862,
    DumpNestedError = 28865,  // (rank)

    // The labels of an SQL text and its parameters in a diagnostic.
    LabelQueryText = 25676,
    LabelParameterCount = 25679,
    LabelParameter = 25678,
    LabelHostType = 25675,
    LabelAdoType = 25680,
    LabelValue = 25670,
    LabelValueNotShown = 25674,
    LabelBindings = 25810,

    // The labels of a connection's settings in a diagnostic.
    LabelConnection = 25843,
    LabelDataSource = 25846,
    LabelProvider = 25849,
    LabelUser = 25847,
    LabelDatabase = 25848,
    LabelConnectionTimeout = 25834,
    LabelCommandTimeout = 25835,
    LabelLockTimeout = 25836,
    LabelCursorLocation = 25837,
    LabelUnicodeSupport = 25838,
    LabelRecordLock = 25839,
    LabelLockMode = 25840,
    LabelCompatibleDates = 25841,
    LabelCharset = 25842,
    LabelHostCodePage = 25844,
    LabelConnectionCodePage = 25845,
    LabelClientLibrary = 25869,
};

}  // namespace zdoldb
