// What differs from one kind of database to another, as one record of named facts a kind. The code asks
// a connection's record and never names a kind; a new kind of database is one row here, and a row of the
// texts that it is sent in tests/sql/kinds_test.cpp.
#pragma once

#include <cstdint>
#include <limits>

#include "core/text.h"
#include "sql/dbms_kind.h"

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
    // Gives the name and the type of each column of a table, whose name follows as a literal, that orders
    // by a list of its own (as `CNatListedValues` reads the type); empty where no column does.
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
};

// One row a kind, at its number. The forms of dates and date parts, and the names of functions, are tables
// of their own beside the code that writes them (literal.cpp, date_part.cpp, query/function_form.cpp).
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
     .asksForListedColumns = true,
     .likeFollowsOrder = false},
    // Oracle: an empty text is NULL, and a national text N'…' (an empty one too before version 9); before
    // version 10 a pattern is an 8-bit text. Its limits count bytes, and a national character has two.
    // Plain names are left unquoted, an alias takes no AS, and NULL sorts last.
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
     .tablesFromDictionary = true},
    // SQL Server: TOP, national texts, and SCOPE_IDENTITY from version 8. Its limits count bytes, and a
    // national character has two. A computed column takes its type from its expression, and only a
    // persisted one a constraint. A date of zeros is no date.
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
     .scopeIdentitySince = 8},
    // Jet, also ACE, Pervasive, dBase and Paradox: TOP, no ESCAPE clause, the provider's own wildcards, and
    // a text longer than 255 is TEXT.
    {.kind = DbmsKind::Jet,
     .maxTextType = 255,
     .longTextType = u"TEXT",
     .binaries = BinaryForm::Prefixed,
     .timeFraction = TimeFraction::AsAsked,
     .substring = u"SUBSTRING",
     .likeEscape = LikeEscape::Never,
     .rewritesPatterns = true,
     .rowLimit = RowLimitForm::Top},
    // Kind 4, known only by its number: ORDER BY takes at most 31 items, and a sub-query needs a name.
    {.kind = DbmsKind::Kind4,
     .binaries = BinaryForm::Prefixed,
     .substring = u"SUBSTRING",
     .queryAsSubquery = true,
     .namesSubquery = true,
     .maxSortItems = 31},
    // MySQL: LIMIT, `names`, backslashes escape, and memos sort. LONGTEXT from version 4, LONGBLOB before;
    // bytes are a LONGBLOB. An ENUM sorts by its place in its list and a SET by its bits, though either
    // compares with a text as a text.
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
     .listedColumnsQuery =
         u"SELECT COLUMN_NAME, COLUMN_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = "
         u"DATABASE() AND DATA_TYPE IN ('enum', 'set') AND TABLE_NAME = ",
     .havingNamesResults = true,
     .foreignKeysInDefinition = true},
    // Kind 6, known only by its number: LIMIT, GENERATED ALWAYS AS, a UUID as text, the columns that a
    // write sets named alone, and before version 9 a backslash in ESCAPE doubled.
    {.kind = DbmsKind::Kind6,
     .uuidsAsText = true,
     .doubledEscapeBackslashBefore = 9,
     .unqualifiedTargets = true,
     .rowLimit = RowLimitForm::Limit,
     .computedStart = u"GENERATED ALWAYS AS ("},
    // DB2: dates in ODBC's braces, and a sub-query needs a name.
    {.kind = DbmsKind::Db2,
     .dateEscapes = true,
     .wholeSecondTimes = true,
     .queryAsSubquery = true,
     .namesSubquery = true},
    // Kind 8, known only by its number: dates in ODBC's braces, a computed item that cannot be tested for
    // NULL, the columns that a write sets named alone, no record lock clause from version 10, and a lock
    // hint on the read of the highest identity.
    {.kind = DbmsKind::Kind8,
     .dateEscapes = true,
     .wholeSecondTimes = true,
     .unqualifiedTargets = true,
     .testsComputedForNull = false,
     .recordLockClauseBefore = 10,
     .maximumLockHint = u" WITH (NOLOCK)"},
    // Kind 9, known only by its number: it takes a query as a sub-query.
    {.kind = DbmsKind::Kind9, .queryAsSubquery = true},
    // Kind 10, known only by its number: nothing sets it apart.
    {.kind = DbmsKind::Kind10},
    // Informix: dates through MDY and DATETIME, texts compared with LIKE, a computed item that cannot be
    // tested for NULL, and the serial of the session for a new identity.
    {.kind = DbmsKind::Informix,
     .dateLiterals = DateLiteralForm::Constructor,
     .wholeSecondTimes = true,
     .equalsTextByLike = true,
     .testsComputedForNull = false,
     .identityRead = IdentityRead::SerialOfSession},
    // QbSql: a backslash escapes in its literals, and it is told ESCAPE '\\' for one as MySQL would read
    // it. It takes a query as a sub-query.
    {.kind = DbmsKind::QbSql, .backslash = Backslash::Escapes, .queryAsSubquery = true},
    // Kind 13, known only by its number: a sub-query takes no name, and the columns that a write sets
    // are named alone.
    {.kind = DbmsKind::Kind13,
     .unqualifiedTargets = true,
     .queryAsSubquery = true,
     .filtersInsideSubquery = true},
};

consteval bool bEachRowIsInItsPlace() {
    for (uint32_t index = 0; index < std::size(kDbmsTraits); ++index) {
        if (kDbmsTraits[index].kind != DbmsKind(index)) return false;
    }
    return std::size(kDbmsTraits) == uint32_t(DbmsKind::Kind13) + 1;
}
static_assert(bEachRowIsInItsPlace(), "each kind has its row, at its number");

constexpr const DbmsTraits& TraitsOf(DbmsKind kind) { return kDbmsTraits[uint32_t(kind)]; }

}  // namespace zdoldb
