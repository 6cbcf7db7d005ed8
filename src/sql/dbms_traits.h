// What differs from one kind of database to another, as one record of named facts a kind. The code asks
// a connection's record and never names a kind; a new kind of database is one row here, and a row of the
// texts that it is sent in tests/sql/kinds_test.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

#include "core/text.h"
#include "sql/dbms_kind.h"
#include "zdoldb/query_expression.h"
#include "zdoldb/types.h"

namespace zdoldb {

// What a backslash is inside a literal. A connection answers this for the texts that it is sent. The
// database that escapes with a backslash also starts a comment at a `#`, which runs to the end of the line.
enum class Backslash { Ordinary, Escapes };

// How a text says how many rows it wants.
enum class RowLimitForm : uint8_t {
    AsWritten,  // the database is sent what the text says
    Top,        // a LIMIT at the end becomes TOP after SELECT
    Limit,      // a TOP becomes LIMIT at the end, and a browse asks for its blocks with LIMIT
};

// How a date or a time is written.
enum class DateLiteralForm : uint8_t {
    Quoted,       // as ISO text in quotes, or in ODBC's braces where `dateEscapes`
    Conversion,   // its digits converted by TO_DATE and TO_TIMESTAMP
    Constructor,  // built by MDY and DATETIME, with the qualifier of its fields
};

// How bytes are written.
enum class BinaryForm : uint8_t {
    Quoted,    // X'…'
    Prefixed,  // 0x…
    Raw,       // HEXTORAW('…'), and a UUID CAST as RAW
};

// Where ORDER BY puts NULL.
enum class NullsSort : uint8_t { First, Last, AsTheProviderSays };

// Whether ORDER BY and comparisons take long texts.
enum class MemoSort : uint8_t { Never, Always, AsTheDatabaseSays };

// How many digits of a second the date-part form of a time gives.
enum class TimeFraction : uint8_t {
    Milliseconds,  // three, which are cut to the item's
    Microseconds,  // six, which are always cut
    AsAsked,       // as many as the item has
};

// How the identity that an insert has just given is read back.
enum class IdentityRead : uint8_t {
    Maximum,          // the highest value of the column
    SessionScope,     // SCOPE_IDENTITY(), or @@IDENTITY on a server older than `scopeIdentitySince`
    SerialOfSession,  // DBINFO on the serial of the session, for an auto-increment column alone
};

// When a LIKE needs an ESCAPE clause.
enum class LikeEscape : uint8_t {
    WhereUsed,          // wherever the pattern holds its escape character
    WhereNotBackslash,  // a backslash escapes unless it is told another, so only another is said
    Never,              // the database has no ESCAPE clause
};

// A server version below which a rule holds: `kNoVersion` for none, `kEveryVersion` for all.
constexpr int32_t kNoVersion = std::numeric_limits<int32_t>::min();
constexpr int32_t kEveryVersion = std::numeric_limits<int32_t>::max();

// ---- Date parts, functions, refusals and types ----

// The expressions that give a date or time column as the runtime's digits. In a form, @ stands for the
// column, # for the count of fraction digits, and ~ for that many zeros.
struct DatePartForms {
    TextView date;        // YYYYMMDD; empty where the database has no forms of its own
    TextView hourMinute;  // HHMM; without a form, `seconds` is cut
    TextView seconds;     // HHMMSS
    TextView fraction;    // HHMMSSCCC
    TextView dateTime;    // YYYYMMDDHHMMSSCCC
};

constexpr DatePartForms WithToChar(TextView fraction, TextView dateTime) {
    return {u"TO_CHAR(@,'YYYYMMDD')", u"TO_CHAR(@,'HH24MI')", u"TO_CHAR(@,'HH24MISS')", fraction, dateTime};
}

// A function of the runtime's that the database spells its own way.
struct FunctionName {
    NodeKind function;
    TextView name;
};

// What a refusal by the database means, where its provider does not say.
enum class RefusalMeaning : uint8_t { DuplicateKey, ViolatedConstraint, MissingValue };

// A refusal by the database's own number.
struct RefusalNumber {
    int32_t number;
    RefusalMeaning meaning;
};

// A refusal by a text within its message, which is compared in capitals.
struct RefusalText {
    TextView text;
    RefusalMeaning meaning;
};

// The name that CREATE TABLE gives to a column type; a "%d" stands for the column's size.
struct OwnTypeName {
    std::initializer_list<ColumnType> types;
    TextView name;
};

// What a type that a database's providers add to ADO's is listed as.
enum class AddedTypeFamily : uint8_t { LongBinary, LongText, Time, Timestamp };

struct AddedType {
    int32_t number;
    AddedTypeFamily family;
};

struct DbmsTraits {
    DbmsKind kind = DbmsKind::Generic;

    // ---- Texts ----
    TextView varchar = u"VARCHAR";
    TextView longVarchar = u"CLOB";
    TextView nVarchar = u"NVARCHAR";
    TextView longNVarchar = u"NCLOB";
    uint32_t maxVarchar = 0;    // the size beyond which a text takes its long type; 0 for no limit
    uint32_t maxNVarchar = 0;   // the same for a national text
    TextView oldLongText = {};  // the long type of every text on a server older than `longTextSince`
    int32_t longTextSince = kNoVersion;
    uint32_t maxTextType = 0;  // the size beyond which a text column is `longTextType`; 0 for no limit
    TextView longTextType = {};
    uint32_t maxDecimalDigits = 0;  // 0 for no limit
    uint32_t maxDecimalScale = 0;
    TextView doubleType = u"FLOAT";
    TextView binaryType = u"LONG RAW";  // of a binary column, where the provider has no name of its own
    bool asksBinaryType = false;        // a binary column takes the provider's largest long binary type

    // ---- Literals and patterns ----
    Backslash backslash = Backslash::Ordinary;
    bool nationalTexts = false;                    // a text is written N'…'
    int32_t nationalEmptyTextBefore = kNoVersion;  // and an empty one too, on a server older than this
    bool dateEscapes = false;                      // a date or time is written in ODBC's braces
    DateLiteralForm dateLiterals = DateLiteralForm::Quoted;
    bool zeroDates = false;         // 00000000 is a date of its own, written as zeros
    int32_t yearOfTimes = 0;        // the year in which a date-time of year 0 is written; 0 for year 0
    bool wholeSecondTimes = false;  // a quoted time is written without its milliseconds
    BinaryForm binaries = BinaryForm::Quoted;
    TimeFraction timeFraction = TimeFraction::Milliseconds;
    TextView substring = u"SUBSTR";     // the function that cuts a text
    bool concatenatesWithBars = false;  // || joins texts in a date part, where + would add
    bool uuidsAsText = false;           // a UUID is written as its text with dashes
    LikeEscape likeEscape = LikeEscape::WhereUsed;
    int32_t doubledEscapeBackslashBefore = kNoVersion;  // ESCAPE '\\' on a server older than this
    int32_t plainPatternsBefore = kNoVersion;  // a pattern is an 8-bit text on a server older than this
    bool escapesBrackets = false;              // "[" opens a set of characters in a pattern
    bool rewritesPatterns = false;             // a pattern takes the wildcards that the provider names

    // ---- Names ----
    TextView ownQuote = u"\"";           // where the provider gives none
    bool quotesOnlyWhereNeeded = false;  // a plain name stays plain even where the provider gives quotes
    bool plainTableAliases = false;      // a table's alias takes no AS, and no dot
    bool unqualifiedTargets = false;     // the columns that an INSERT or UPDATE sets are named alone

    // ---- Queries ----
    RowLimitForm rowLimit = RowLimitForm::AsWritten;
    bool queryAsSubquery = false;        // a query can be counted, filtered and sorted as a sub-query
    bool namesSubquery = false;          // a sub-query in FROM must be given a name
    bool filtersInsideSubquery = false;  // a sub-query takes no name, so a count filters within it
    uint32_t maxSortItems = std::numeric_limits<int32_t>::max();
    NullsSort nullsSort = NullsSort::First;
    MemoSort memoSort = MemoSort::Never;
    // The memos by which a browse sorts at most, those of its keys among them: rows that differ only in
    // another are twins. A MySQL session of our own ADO sorts by as many bytes of a memo as its sort buffer
    // holds for eight, and runs out of sort memory on more.
    uint32_t maxSortedMemos = std::numeric_limits<int32_t>::max();
    // Gives the name and the type of each column of a table, whose name follows as a literal, that orders
    // by a list of its own (as `CNatListedValues` reads the type); empty where no column does. Where
    // `asksForListedColumns`, it is sent only once the database has said that its catalog names such types.
    TextView listedColumnsQuery = {};
    bool asksForListedColumns = false;  // whether its catalog names such types is asked of the database
    bool likeFollowsOrder = true;       // LIKE compares texts as ORDER BY does
    bool havingNamesResults = false;    // HAVING reads the select list's names
    bool equalsTextByLike = false;      // a text is compared for equality with LIKE
    bool testsComputedForNull = true;   // a computed item can be tested for NULL
    bool zeroDateIsEmpty = false;       // the date 0000-00-00 counts as no date
    bool emptyTextIsNull = false;       // an empty text or binary is stored as NULL

    // ---- Tables ----
    TextView computedStart = u"AS (";  // a computed column's expression follows this
    TextView storedWord = u" STORED";  // and this follows a stored one
    bool computedTakesType = true;     // a computed column is given its type, not told it by its expression
    // CREATE TABLE may constrain a computed column only when it is stored.
    bool constrainsOnlyStoredComputed = false;
    TextView dropCascade = {};             // follows DROP TABLE
    bool columnShapesDecimals = false;     // a column's own precision and scale shape its decimals
    bool foreignKeysInDefinition = false;  // a table's foreign keys are read from its definition
    bool tablesFromDictionary = false;     // its tables are listed from its own dictionary, not the catalog
    int32_t recordLockClauseBefore = kEveryVersion;  // a record lock clause is written on older servers

    // ---- Identities ----
    IdentityRead identityRead = IdentityRead::Maximum;
    int32_t scopeIdentitySince = kNoVersion;
    TextView maximumLockHint = {};  // follows the table when the highest identity is read

    // ---- Date parts, functions, refusals and types ----
    DatePartForms datePart = {};  // the server's version picks standard forms where these are empty
    std::span<const FunctionName> functionNames = {};  // the first for a function decides
    bool swapsTrimAndPosition = false;                 // TRIM(characters FROM text) and INSTR(text, sought)
    bool pairsConcat = false;                          // CONCAT takes two texts: CONCAT(a, b)||(c||d)
    bool substringWithCommas = false;  // SUBSTRING(text FROM start FOR length) is SUBSTR(text, start, length)
    bool boundsRight = false;          // SUBSTR gives nothing from before the start of the text, so RIGHT
                                       // takes at most the text's length
    bool trimsBySide = false;  // LTRIM and RTRIM are TRIM(LEADING FROM …) and TRIM(TRAILING FROM …)
    TextView hexFormat = {};   // follows each argument of HEX
    TextView hexCut = {};      // follows the first argument of HEX
    std::span<const RefusalNumber> refusalNumbers = {};  // what its own numbers mean
    std::span<const RefusalText> refusalTexts = {};  // what a refusal that its provider leaves vague means
    bool refusesOwnIdentity = false;  // an insert or an update that sets an identity column is refused
    int32_t yearOfTimeLiterals = 0;  // a time is written as a date-time on 1 January of this year; 0 for none
    bool boundInParentheses = false;    // a bound value is written ( ? )
    bool vagueBindingRefusals = false;  // a binding that it cannot make may be refused as a plain failure
    bool indexesFromDictionary =
        false;  // a table's indexes are read from its own dictionary, not the catalog
    bool changesTablesByCatalog = true;  // a table is created and dropped through the catalog before SQL
    bool indexNamesPerSchema = false;    // the indexes of all of a schema's tables share one set of names
    std::span<const OwnTypeName> typeNames = {};  // in place of the standard ones, for every provider
    std::span<const AddedType> addedTypes = {};   // the types that its providers add to ADO's
    bool unreadableDatesAreNone = false;  // it stores dates that are none, which a variant cannot hold
    bool roundsCurrency = false;          // a currency that is not exact is rounded, not sent as a decimal
};

// ---- The tables that rows name ----

namespace kinds {
using enum NodeKind;
using enum RefusalMeaning;

inline constexpr FunctionName kOracleFunctions[] = {
    {Left, u"SUBSTR"},          {Right, u"SUBSTR"},
    {Mid, u"SUBSTR"},           {Substring, u"SUBSTR"},
    {Len, u"LENGTH"},           {Ceiling, u"CEIL"},
    {SubstringFrom, u"SUBSTR"}, {SubstrFrom, u"SUBSTR"},
    {CharLength, u"LENGTH"},    {CharacterLength, u"LENGTH"},
    {OctetLength, u"LENGTHB"},  {Position, u"INSTR"},
    {Hex, u"TO_CHAR"},
};
inline constexpr RefusalText kOracleRefusals[] = {
    {u"ORA-00001", DuplicateKey},       {u"ORA-02299", DuplicateKey},
    {u"ORA-02290", ViolatedConstraint}, {u"ORA-02292", ViolatedConstraint},
    {u"ORA-02293", ViolatedConstraint}, {u"ORA-02294", ViolatedConstraint},
    {u"ORA-02295", ViolatedConstraint}, {u"ORA-02296", ViolatedConstraint},
    {u"ORA-02297", ViolatedConstraint}, {u"ORA-02298", ViolatedConstraint},
    {u"ORA-01400", MissingValue},       {u"ORA-01407", MissingValue},
};
inline constexpr RefusalNumber kOracleRefusalNumbers[] = {{2291, ViolatedConstraint}};  // no parent key

inline constexpr FunctionName kSqlServerFunctions[] = {
    {Mid, u"SUBSTRING"}, {Substr, u"SUBSTRING"}, {Length, u"LEN"}};
// ADO's user-defined type, and the XML, time and time with offset of its providers.
inline constexpr AddedType kSqlServerAddedTypes[] = {
    {132, AddedTypeFamily::LongBinary},
    {141, AddedTypeFamily::LongText},
    {145, AddedTypeFamily::Time},
    {146, AddedTypeFamily::Timestamp},
};

inline constexpr FunctionName kKind4Functions[] = {
    {Mid, u"SUBSTRING"}, {Substr, u"SUBSTRING"}, {Length, u"CHAR_LENGTH"}};

inline constexpr RefusalNumber kMySqlRefusalNumbers[] = {
    {1062, DuplicateKey},  // a duplicate entry
    {1586, DuplicateKey},  // a duplicate entry, with the key's name
};
// Gives the name and the type of each ENUM and SET column of a table, whose name follows as a literal.
inline constexpr TextView kInformationSchemaListedColumns =
    u"SELECT COLUMN_NAME, COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = "
    u"DATABASE() AND DATA_TYPE IN ('enum', 'set') AND TABLE_NAME = ";

inline constexpr FunctionName kKind6Functions[] = {
    {Left, u"SUBSTRING"}, {Right, u"SUBSTRING"}, {Mid, u"SUBSTRING"}, {Substr, u"SUBSTRING"}};

inline constexpr FunctionName kDb2Functions[] = {
    {Mid, u"SYSIBM.SUBSTR"},       {Upper, u"UCASE"}, {Lower, u"LCASE"}, {Substr, u"SYSIBM.SUBSTR"},
    {Substring, u"SYSIBM.SUBSTR"}, {Len, u"LENGTH"},
};

inline constexpr FunctionName kKind8Functions[] = {{Mid, u"SUBSTR"}, {Len, u"LENGTH"}};

inline constexpr FunctionName kInformixFunctions[] = {
    {IsNullThen, u"NVL"}, {IfNull, u"NVL"},       {Left, u"SUBSTR"},   {Right, u"SUBSTR"},
    {Mid, u"SUBSTR"},     {Substring, u"SUBSTR"}, {LeftTrim, u"TRIM"}, {RightTrim, u"TRIM"},
    {Len, u"LENGTH"},     {Hex, u"SUBSTR(HEX"},  // without the "0x" that its HEX starts with
};

inline constexpr FunctionName kKind13Functions[] = {
    {Left, u"SUBSTR"}, {Right, u"SUBSTR"}, {Substring, u"SUBSTR"}, {Len, u"LENGTH"}};
}  // namespace kinds

namespace kind_types {
using enum ColumnType;

inline constexpr OwnTypeName kOracleTypes[] = {
    {{Int8, UInt8, Boolean}, u"NUMERIC(3,0)"},
    {{Int16, UInt16}, u"NUMERIC(5,0)"},
    {{AutoId32, Int32, UInt32}, u"NUMERIC(10,0)"},
    {{AutoId64, Int64, Type25}, u"NUMERIC(19,0)"},
    {{UInt64}, u"NUMERIC(20,0)"},
    {{Text}, u"VARCHAR2(%d)"},
    {{UnicodeText}, u"NVARCHAR2(%d)"},
    {{TextMemo}, u"CLOB"},
    {{UnicodeMemo}, u"NCLOB"},
    {{Binary, BinaryMemo, Type39}, u"BLOB"},
    {{CountedBinary}, u"RAW(%d)"},
    {{DateText, Time, Date, DateTime}, u"DATE"},
};

inline constexpr OwnTypeName kSqlServerTypes[] = {
    {{AutoId32}, u"INTEGER  IDENTITY"},
    {{AutoId64}, u"BIGINT  IDENTITY"},
    {{Int8, Int16}, u"SMALLINT"},
    {{Int32}, u"INT"},
    {{Int64}, u"BIGINT"},
    {{UInt8}, u"TINYINT"},
    {{UInt16}, u"NUMERIC(5,0)"},
    {{UInt32}, u"NUMERIC(10,0)"},
    {{UInt64}, u"NUMERIC(20,0)"},
    {{Binary, BinaryMemo, Type39}, u"IMAGE"},
    {{DateText, Time, Date, DateTime}, u"DATETIME"},
};
}  // namespace kind_types

// One row a kind, at its number, with the tables that it names above.
inline constexpr DbmsTraits kDbmsTraits[] = {
    // Generic: a database that the library does not know by name. It is sent standard SQL, is asked by its
    // provider where NULL sorts and which type holds bytes, and by itself whether it sorts memos and
    // whether its catalog names the lists of ENUM and SET columns, and is not taken to compare LIKE as it
    // orders.
    {.kind = DbmsKind::Generic,
     .asksBinaryType = true,
     .concatenatesWithBars = true,
     .nullsSort = NullsSort::AsTheProviderSays,
     .memoSort = MemoSort::AsTheDatabaseSays,
     .listedColumnsQuery = kinds::kInformationSchemaListedColumns,
     .asksForListedColumns = true,
     .likeFollowsOrder = false},
    // Oracle: an empty text is NULL, and a national text N'…' (an empty one too before version 9); before
    // version 10 a pattern is an 8-bit text. Its limits count bytes, and a national character has two.
    // Plain names are left unquoted, an alias takes no AS, and NULL sorts last. Its TRIM, INSTR, CONCAT,
    // SUBSTR and RIGHT take their arguments in its own ways, and HEX is a TO_CHAR. A bound value is in
    // parentheses, and a binding that it cannot make may be refused as a plain failure. Its refusals are
    // told by their numbers and texts; a table is created by SQL alone, and its indexes, whose names are
    // shared by a schema's tables, are read from its dictionary.
    {.kind = DbmsKind::Oracle,
     .varchar = u"VARCHAR2",
     .nVarchar = u"NVARCHAR2",
     .maxVarchar = 4000,
     .maxNVarchar = 2000,
     .nationalTexts = true,
     .nationalEmptyTextBefore = 9,
     .dateLiterals = DateLiteralForm::Conversion,
     .binaries = BinaryForm::Raw,
     .concatenatesWithBars = true,
     .plainPatternsBefore = 10,
     .quotesOnlyWhereNeeded = true,
     .plainTableAliases = true,
     .queryAsSubquery = true,
     .filtersInsideSubquery = true,
     .nullsSort = NullsSort::Last,
     .emptyTextIsNull = true,
     .dropCascade = u" CASCADE CONSTRAINT",
     .tablesFromDictionary = true,
     .functionNames = kinds::kOracleFunctions,
     .swapsTrimAndPosition = true,
     .pairsConcat = true,
     .substringWithCommas = true,
     .boundsRight = true,
     .hexFormat = u",'FMXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX'",
     .refusalNumbers = kinds::kOracleRefusalNumbers,
     .refusalTexts = kinds::kOracleRefusals,
     .boundInParentheses = true,
     .vagueBindingRefusals = true,
     .indexesFromDictionary = true,
     .changesTablesByCatalog = false,
     .indexNamesPerSchema = true,
     .typeNames = kind_types::kOracleTypes},
    // SQL Server: TOP, national texts, and SCOPE_IDENTITY from version 8. Its limits count bytes, and a
    // national character has two. A computed column takes its type from its expression, and only a
    // persisted one a constraint. A date of zeros is no date. A write that sets an identity is refused,
    // and a time is written as a date-time on 1 January 2000. Its providers add four types to ADO's.
    {.kind = DbmsKind::SqlServer,
     .maxVarchar = 8000,
     .maxNVarchar = 4000,
     .nationalTexts = true,
     .yearOfTimes = 1900,
     .binaries = BinaryForm::Prefixed,
     .substring = u"SUBSTRING",
     .uuidsAsText = true,
     .escapesBrackets = true,
     .rowLimit = RowLimitForm::Top,
     .queryAsSubquery = true,
     .namesSubquery = true,
     .zeroDateIsEmpty = true,
     .storedWord = u" PERSISTED",
     .computedTakesType = false,
     .constrainsOnlyStoredComputed = true,
     .columnShapesDecimals = true,
     .identityRead = IdentityRead::SessionScope,
     .scopeIdentitySince = 8,
     .datePart =
         {u"REPLACE(CONVERT(varchar(10),@,20),'-','')", u"", u"REPLACE(CONVERT(varchar(8),@,108),':','')",
          u"REPLACE(REPLACE(CONVERT(varchar(12),@,114),':',''),'.','')",
          u"REPLACE(REPLACE(REPLACE(REPLACE(CONVERT(varchar(23),@,121),'-',''),' ',''),':',''),'.','')"},
     .functionNames = kinds::kSqlServerFunctions,
     .refusesOwnIdentity = true,
     .yearOfTimeLiterals = 2000,
     .typeNames = kind_types::kSqlServerTypes,
     .addedTypes = kinds::kSqlServerAddedTypes},
    // Jet, also ACE, Pervasive, dBase and Paradox: TOP, no ESCAPE clause, the provider's own wildcards, and
    // a text longer than 255 is TEXT. It stores dates that are none, and rounds a currency that is not
    // exact.
    {.kind = DbmsKind::Jet,
     .maxTextType = 255,
     .longTextType = u"TEXT",
     .binaries = BinaryForm::Prefixed,
     .timeFraction = TimeFraction::AsAsked,
     .substring = u"SUBSTRING",
     .likeEscape = LikeEscape::Never,
     .rewritesPatterns = true,
     .rowLimit = RowLimitForm::Top,
     .datePart = {u"FORMAT(@,'YYYYMMdd')", u"FORMAT(@,'HHmm')", u"FORMAT(@,'HHmmss')",
                  u"(FORMAT(@,'HHmmss') + '~')", u"(FORMAT(@,'YYYYMMddHHmmss') + '000')"},
     .unreadableDatesAreNone = true,
     .roundsCurrency = true},
    // Kind 4, known only by its number: ORDER BY takes at most 31 items, and a sub-query needs a name.
    {.kind = DbmsKind::Kind4,
     .binaries = BinaryForm::Prefixed,
     .substring = u"SUBSTRING",
     .queryAsSubquery = true,
     .namesSubquery = true,
     .maxSortItems = 31,
     .datePart =
         {u"CONVERT(VARCHAR(8),@,112)", u"STUFF(CONVERT(VARCHAR(5),@,108), 3, 1, NULL)",
          u"STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)",
          u"STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)"
          u"+SUBSTRING(CONVERT(CHAR(4), 1000+DATEPART(ms,@)),2,4)",
          u"(CONVERT(VARCHAR(8),@,112)+STUFF(STUFF(CONVERT(VARCHAR(8),@,108), 3, 1, NULL), 5, 1, NULL)"
          u"+SUBSTRING(CONVERT(CHAR(4), 1000+DATEPART(ms,@)),2,4))"},
     .functionNames = kinds::kKind4Functions},
    // MySQL: LIMIT, `names`, backslashes escape, and memos sort. LONGTEXT from version 4, LONGBLOB before;
    // bytes are a LONGBLOB. An ENUM sorts by its place in its list and a SET by its bits, though either
    // compares with a text as a text. Its providers call a duplicate key a violated constraint, but its
    // own number tells.
    {.kind = DbmsKind::MySql,
     .longVarchar = u"LONGTEXT",
     .longNVarchar = u"LONGTEXT CHARACTER SET ucs2",
     .maxVarchar = 255,
     .maxNVarchar = 255,
     .oldLongText = u"LONGBLOB",
     .longTextSince = 4,
     .maxDecimalDigits = 64,
     .maxDecimalScale = 30,
     .doubleType = u"DOUBLE",
     .binaryType = u"LONGBLOB",
     .backslash = Backslash::Escapes,
     .zeroDates = true,
     .timeFraction = TimeFraction::Microseconds,
     .likeEscape = LikeEscape::WhereNotBackslash,
     .ownQuote = u"`",
     .rowLimit = RowLimitForm::Limit,
     .memoSort = MemoSort::Always,
     .maxSortedMemos = 8,
     .listedColumnsQuery = kinds::kInformationSchemaListedColumns,
     .havingNamesResults = true,
     .foreignKeysInDefinition = true,
     .datePart = {u"DATE_FORMAT(@,'%Y%m%d')", u"TIME_FORMAT(@,'%H%i')", u"TIME_FORMAT(@,'%H%i%S')",
                  u"TIME_FORMAT(@,'%H%i%S%f')", u"SUBSTR(DATE_FORMAT(@,'%Y%m%d%H%i%S%f'), 1, 17)"},
     .refusalNumbers = kinds::kMySqlRefusalNumbers},
    // Kind 6, known only by its number: LIMIT, GENERATED ALWAYS AS, a UUID as text, the columns that a
    // write sets named alone, and before version 9 a backslash in ESCAPE doubled.
    {.kind = DbmsKind::Kind6,
     .uuidsAsText = true,
     .doubledEscapeBackslashBefore = 9,
     .unqualifiedTargets = true,
     .rowLimit = RowLimitForm::Limit,
     .computedStart = u"GENERATED ALWAYS AS (",
     .datePart = WithToChar(u"TO_CHAR(@,'HH24MISSMS')", u"TO_CHAR(@,'YYYYMMDDHH24MISSMS')"),
     .functionNames = kinds::kKind6Functions},
    // DB2: dates in ODBC's braces, and a sub-query needs a name.
    {.kind = DbmsKind::Db2,
     .dateEscapes = true,
     .wholeSecondTimes = true,
     .queryAsSubquery = true,
     .namesSubquery = true,
     .datePart = {u"REPLACE(CHAR(DATE(@)), '-', '')", u"SUBSTR(REPLACE(CHAR(TIME(@)), '.', ''), 1, 4)",
                  u"REPLACE(CHAR(TIME(@)), '.', '')",
                  u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),9,9)",
                  u"SUBSTR(REPLACE(REPLACE(CHAR(TIMESTAMP_ISO(@)), '-', ''), '.', ''),1,17)"},
     .functionNames = kinds::kDb2Functions},
    // Kind 8, known only by its number: dates in ODBC's braces, a computed item that cannot be tested for
    // NULL, the columns that a write sets named alone, no record lock clause from version 10, and a lock
    // hint on the read of the highest identity.
    {.kind = DbmsKind::Kind8,
     .dateEscapes = true,
     .wholeSecondTimes = true,
     .unqualifiedTargets = true,
     .testsComputedForNull = false,
     .recordLockClauseBefore = 10,
     .maximumLockHint = u" WITH (NOLOCK)",
     .datePart = WithToChar(u"TO_CHAR(@,'HH24MISSMLS')", u"TO_CHAR(@,'YYYYMMDDHH24MISSMLS')"),
     .functionNames = kinds::kKind8Functions},
    // Kind 9, known only by its number: it takes a query as a sub-query.
    {.kind = DbmsKind::Kind9, .queryAsSubquery = true},
    // Kind 10, known only by its number: nothing sets it apart.
    {.kind = DbmsKind::Kind10},
    // Informix: dates through MDY and DATETIME, texts compared with LIKE, a computed item that cannot be
    // tested for NULL, and the serial of the session for a new identity. LTRIM and RTRIM are TRIM by side,
    // and the "0x" that its HEX starts with is cut off.
    {.kind = DbmsKind::Informix,
     .dateLiterals = DateLiteralForm::Constructor,
     .wholeSecondTimes = true,
     .equalsTextByLike = true,
     .testsComputedForNull = false,
     .identityRead = IdentityRead::SerialOfSession,
     .datePart = {u"TO_CHAR(@,'%Y%m%d')", u"TO_CHAR(@,'%H%M')", u"TO_CHAR(@,'%H%M%S')",
                  u"TO_CHAR(@,'%H%M%S%F#')", u"TO_CHAR(@,'%Y%m%d%H%M%S%F3')"},
     .functionNames = kinds::kInformixFunctions,
     .trimsBySide = true,
     .hexCut = u"),3"},
    // QbSql: a backslash escapes in its literals, and it is told ESCAPE '\\' for one as MySQL would read
    // it. It takes a query as a sub-query.
    {.kind = DbmsKind::QbSql, .backslash = Backslash::Escapes, .queryAsSubquery = true},
    // Kind 13, known only by its number: a sub-query takes no name, and the columns that a write sets
    // are named alone.
    {.kind = DbmsKind::Kind13,
     .unqualifiedTargets = true,
     .queryAsSubquery = true,
     .filtersInsideSubquery = true,
     .datePart = {u"strftime('%Y%m%d',@)", u"strftime('%H%M',@)", u"strftime('%H%M%S',@)",
                  u"REPLACE(strftime('%H%M%f',@),'.','')", u"REPLACE(strftime('%Y%m%d%H%M%f',@),'.','')"},
     .functionNames = kinds::kKind13Functions},
};

consteval bool bEachRowIsInItsPlace() {
    for (uint32_t index = 0; index < std::size(kDbmsTraits); ++index) {
        if (kDbmsTraits[index].kind != DbmsKind(index)) return false;
    }
    return std::size(kDbmsTraits) == uint32_t(DbmsKind::Kind13) + 1;
}
static_assert(bEachRowIsInItsPlace(), "each kind has its row, at its number");

constexpr const DbmsTraits& TraitsOf(DbmsKind kind) { return kDbmsTraits[uint32_t(kind)]; }

// Whether the database means `meaning` by the refusal of this number.
constexpr bool bMeansRefusal(const DbmsTraits& dbms, int64_t number, RefusalMeaning meaning) {
    return std::ranges::any_of(dbms.refusalNumbers, [&](const RefusalNumber& known) {
        return known.number == number && known.meaning == meaning;
    });
}

}  // namespace zdoldb
