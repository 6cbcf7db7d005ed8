// A connection to one database, and all that depends on which database that is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/failure.h"
#include "core/host_string.h"
#include "core/ref.h"
#include "core/text.h"
#include "sql/connection_settings.h"
#include "sql/dbms_kind.h"
#include "sql/dbms_traits.h"
#include "sql/identifier.h"
#include "sql/like_pattern.h"
#include "sql/literal.h"
#include "sql/scanner.h"
#include "sql/text_buffer.h"
#include "sql/transaction_level.h"
#include "sql/type_name_map.h"
#include "values/typed_value.h"
#include "values/value_context.h"
#include "zdoldb/connection_desc.h"
#include "zdoldb/descriptions.h"

namespace zdoldb {

// As far as it is known. An unknown version gets the forms that old servers accept.
struct ServerVersion {
    int32_t major = -1;
    int32_t minor = 0;
    int32_t build = 0;
};

// The names of a database's text types, and the size beyond which a text needs the long one.
struct TextTypeNames {
    TextView varying;
    TextView longText;
    std::optional<uint32_t> maxLength;
};

// Whether a number must take the column's own type, or may be left for the database to convert.
enum class Fit { Strict, Loose };

// Every data file, statement and dialect of a connection shares it. The provider's subclass opens it,
// which settles the database kind and the quotes.
class CNatConnection : public CNatValueContext {
public:
    // ---- What it is ----

    // How the runtime's SQL functions designate the connection, from 1.
    uint32_t nGetNumber() const { return m_number; }

    // The text under which the pool keeps it. It holds the extended information: never show it.
    const CNatString& pszGetPoolKey() const { return m_poolKey; }

    IConnectionDesc& Description() const { return *m_description; }
    const ConnectionSettings& Settings() const { return m_settings; }

    // Null and empty are different user ids.
    const char16_t* pszGetUserId() const { return m_description->pszGetUserId(); }
    CNatPassword pszGetPassword() const;
    TextView pszGetSource() const { return TextOf(m_description->pszGetSource()); }
    TextView pszGetProviderName() const { return TextOf(m_description->pszGetProvider()); }
    TextView pszGetDescriptionName() const { return TextOf(m_description->pszGetName()); }
    TextView pszGetInitialCatalog() const { return m_settings.database; }
    TextView pszGetExtendedInfo() const { return m_settings.extendedInfo; }
    TextView pszGetRecordLockClause() const { return m_settings.recordLockClause; }
    AccessMode nGetAccessMode() const { return m_description->nGetAccessMode(); }
    CursorOptions nGetCursorOptions() const { return CursorOptions(m_description->nGetCursorOptions()); }

    // Adds the settings, without any password.
    void AddInfoToError(CXError& error) const override;

    // ---- Opening and closing ----

    // Succeeds at once when the connection is open.
    virtual bool bOpen(CNatErrorInfo* error) = 0;
    virtual bool bIsConnected() const = 0;
    virtual bool bClose(CNatErrorInfo* error) = 0;

    // As `Open`, but a provider may create a database that does not exist yet.
    virtual bool bConnect(CNatErrorInfo* error) { return bOpen(error); }

    // Whether the pool may close it when its last user leaves: not while the runtime holds it open,
    // which clears the mark, nor during a transaction.
    bool bCloseWhenUnused() const { return m_closeWhenUnused && !bInTransaction(); }
    void SetCloseWhenUnused(bool mark) { m_closeWhenUnused = mark; }

    // ---- The database ----

    DbmsKind nGetDbmsKind() const { return m_kind; }
    // What sets its kind of database apart. Ask this rather than the kind.
    const DbmsTraits& Dbms() const { return TraitsOf(m_kind); }
    const ServerVersion& GetServerVersion() const { return m_serverVersion; }
    const LikeTexts& GetLikeTexts() const { return m_likeTexts; }

    bool bColumnShapesDecimals() const final { return Dbms().columnShapesDecimals; }
    virtual bool bNullsSortFirst() const { return true; }

    // Whether ORDER BY and comparisons take long texts, so that rows that differ only in a memo can be
    // told apart by their place in a browse. The provider's subclass knows the providers that sort them,
    // and asks a database that the library does not know.
    virtual bool bCanSortMemos() { return Dbms().memoSort == MemoSort::Always; }

    // Whether LIKE compares texts as ORDER BY does, so that the rows that it finds for a prefix stand
    // together in a browse. A database the library does not know may ignore case in LIKE alone, as
    // SQLite does; where it orders texts by their code points, a prefix is sought as the range of texts
    // from it up to its last character raised by one. The provider's subclass asks the database.
    virtual bool bLikeFollowsOrder() { return Dbms().likeFollowsOrder; }

    // The text that gives the name and the type of each column of a table that orders its values by a
    // list of its own, to which the table's name is added as a literal; empty where no column does. The
    // provider's subclass asks a database that the library does not know.
    virtual TextView pszGetListedColumnsQuery() {
        return Dbms().asksForListedColumns ? TextView() : Dbms().listedColumnsQuery;
    }
    virtual bool bTransactionEndClosesCursors() const { return false; }
    virtual uint32_t nGetMaxSortItems() const;

    // Whether a query can be counted, filtered and sorted in SQL by making it a sub-query.
    bool bSupportsQueryAsSubquery() const;

    // Whether CREATE TABLE may put a constraint on the item.
    bool bCheckItem(const IItemDesc& item) const;

    Backslash nGetBackslash() const;

    // An empty buffer in the encoding of the connection's SQL texts.
    CNatTextBuffer NewTextBuffer() const { return CNatTextBuffer(m_sqlCodePage, m_hostCodePage); }
    CodePage nGetSqlCodePage() const { return m_sqlCodePage; }
    CodePage nGetHostCodePage() const final { return m_hostCodePage; }

    // Sets `report` to a text on what the provider can do with the table. `options` asks for a lock.
    virtual bool bReportTableCapabilities(CNatTypedValue& report, TextView table, CursorOptions options,
                                          CNatErrorInfo* error);

    // The provider's name for one of its own type numbers.
    virtual std::optional<CNatString> GetNativeTypeName(uint32_t /*type*/) const { return std::nullopt; }

    // ---- Names and types ----

    // Sets `quoted`, which may hold `name`, as `QuoteIdentifier` does. It opens the connection to learn
    // the quotes, and fails only when that does.
    bool bQuoteIdentifier(TextView name, CNatString& quoted, CNatErrorInfo* error);

    // A table without a name is refused: a database may take it for another table, or keep one that
    // nothing can reach again.
    bool bCheckTableName(TextView name, CNatErrorInfo* error) const;

    // Whether SQL reads `name` as other than its own text, as it reads a name already in quotes or a
    // chain of names. The catalog takes each name as its own text, so such a name goes by SQL alone.
    // It opens the connection to learn the quotes, and answers false when that fails.
    bool bReadsNameAsSql(TextView name);

    // The column's type in CREATE TABLE. The connection must be open.
    bool bGetColumnTypeSql(const IItemDesc& column, CNatString& type, CNatErrorInfo* error);

    TextTypeNames GetVarcharNames() const;
    TextTypeNames GetNVarcharNames() const;

    // ---- Values in SQL texts. Each literal replaces what its buffer holds. ----

    // The value is first made to fit `column.link`, when there is one and it can.
    bool bValueToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value, ColumnTypes column,
                            CNatErrorInfo* error) const;

    static void BoolToSqlLiteral(CNatTextBuffer& literal, bool truth) { literal.Assign(truth ? u"1" : u"0"); }

    // A text ends at its first NUL.
    void TextToSqlLiteral(CNatTextBuffer& literal, TextView text) const;
    void AnsiTextToSqlLiteral(CNatTextBuffer& literal, std::string_view text) const;

    // `value` is a date, a time or a date-time.
    virtual bool bDateTimeToSqlLiteral(CNatTextBuffer& literal, const CNatTypedValue& value,
                                       ColumnType column, CNatErrorInfo* error) const;

    // Converts the value, where it has to, to the type of `column.link`, or else of `column.item`.
    bool bFitValueToColumn(CNatTypedValue& value, ColumnTypes column, Fit fit, CNatErrorInfo* error) const;

    // An expression that gives a date, time or date-time column as the digits that the runtime compares.
    // `expression` names the column. Nothing for any other type, or a time of no known form.
    std::optional<CNatString> BuildDatePartExpression(TextView expression, const IItemDesc& column) const;

    // ---- Running a text ----

    bool bExecuteSql(TextView sql, CNatErrorInfo* error);

    // As `CNatSqlResult::bQuerySingleValue`.
    bool bQuerySingleValue(TextView sql, int64_t column, CNatTypedValue& value, CNatErrorInfo* error);

    // ---- Transactions and locks. `CNatTransactionLevel` says how names and levels work. ----

    // Opens the connection.
    bool bStartNestedTransaction(TextView name, CNatErrorInfo* error);
    bool bCommitNestedTransaction(TextView name, CNatErrorInfo* error);
    bool bRollbackNestedTransaction(TextView name, CNatErrorInfo* error);
    bool bInTransaction() const { return m_transactions && m_transactions->bIsActive(); }

    // Always refused.
    bool bTransactionOperationA(CNatErrorInfo* error) const;
    bool bTransactionOperationB(CNatErrorInfo* error) const;

    // `table` may go on with a lock mode, so it is written as it is, but only names and words are
    // accepted in it. The connection must be open.
    bool bLockTable(TextView table, CNatErrorInfo* error);
    bool bSelectForUpdate(TextView select, CNatErrorInfo* error);

protected:
    CNatConnection(TextView poolKey, IConnectionDesc& description, CodePage sqlCodePage);

    // What an open learns.
    void SetDbmsKind(DbmsKind kind) {
        m_kind = kind;
        ForgetQuotedNames();
    }
    void SetIdentifierQuotes(IdentifierQuotes quotes) {
        m_quotes = std::move(quotes);
        ForgetQuotedNames();
    }
    void SetLikeTexts(LikeTexts texts) { m_likeTexts = std::move(texts); }

    // Keeps the text, and reads up to three numbers with dots between them from its start. A number
    // that is not there ends the reading, and leaves its field and those after it as they were.
    void ParseServerVersion(TextView text);

    // Replaces the standard type names by the provider's. Called once, when a type is first needed.
    virtual void BuildTypeMap(CNatTypeNameMap& names) const = 0;

    // One plain transaction. Here they run BEGIN, COMMIT and ROLLBACK as texts.
    virtual bool bBeginTransaction(CNatErrorInfo* error);
    virtual bool bCommitTransaction(CNatErrorInfo* error);
    virtual bool bRollbackTransaction(CNatErrorInfo* error);

    bool bWriteDateTimeLiteral(CNatTextBuffer& literal, const CNatTypedValue& value, ColumnType column,
                               OdbcEscapes escapes, CNatErrorInfo* error) const;

private:
    friend class CNatTransactionLevel;

    // Every statement on a table quotes the same few names again: the table's and its columns'.
    struct QuotedName {
        CNatString name;
        CNatString quoted;
    };
    static constexpr size_t kQuotedNamesKept = 16;

    const CNatString* pKeptQuotedName(TextView name) const;
    void KeepQuotedName(TextView name, const CNatString& quoted);
    void ForgetQuotedNames() { m_quotedNameCount = m_nextQuotedName = 0; }

    const CNatTypeNameMap& TypeNames();
    TextView LongTextType(TextView longText) const;

    bool bWriteLiteral(CNatTextBuffer& literal, const CNatTypedValue& value, ColumnType column,
                       CNatErrorInfo* error) const;
    bool bWriteConverted(CNatTextBuffer& literal, const CNatTypedValue& value, CNatErrorInfo* error) const;
    void EncloseText(CNatTextBuffer& literal, TextView opening) const;
    bool bConvert(CNatTypedValue& value, TypeCode type, CNatErrorInfo* error) const;
    bool bFitDateOrTime(CNatTypedValue& value, TypeCode type, ColumnType item, CNatErrorInfo* error) const;
    bool bRefuse(Failure failure, Site site, CNatErrorInfo* error) const;

    uint32_t m_number;
    CNatString m_poolKey;
    HostRef<IConnectionDesc> m_description;
    ConnectionSettings m_settings;
    CodePage m_sqlCodePage;
    CodePage m_hostCodePage;
    bool m_closeWhenUnused = true;

    DbmsKind m_kind = {};  // of no kind that the library knows, until the provider settles it
    IdentifierQuotes m_quotes;
    std::array<QuotedName, kQuotedNamesKept> m_quotedNames;
    size_t m_quotedNameCount = 0;
    size_t m_nextQuotedName = 0;  // the one that the next name replaces
    LikeTexts m_likeTexts;
    CNatString m_serverVersionText;
    ServerVersion m_serverVersion;

    std::optional<CNatTypeNameMap> m_typeNames;
    Ref<CNatTransactionLevel> m_transactions;
};

}  // namespace zdoldb
