/*
 * Does the part of a connection's work that is the same for every provider: describing itself in
 * errors, reading the server version, quoting names, naming column types, and running single
 * texts. The provider's subclass opens the connection and settles the kind and the quotes, so
 * methods that depend on them either open it first or expect it to be open. Texts run on results
 * that gpSqlFactory makes. Named transactions go to one CNatTransactionLevel object, made at the
 * first start and kept from then on.
 */
#include "sql/connection.h"

#include <algorithm>
#include <limits>
#include <span>

#include "core/host_locale.h"
#include "sql/dump_labels.h"
#include "sql/factory.h"
#include "sql/password_mask.h"
#include "sql/sql_result.h"

namespace zdoldb {
namespace {

// Raised before it is used, so the first connection gets 1.
uint32_t gnLastConnectionNumber = 0;

// An unknown page gives an empty text, for which AddInfoToError writes no line. A page without a
// name here is shown by its number.
CNatString CodePageName(CodePage page) {
    switch (page) {
        case CodePage::Unknown: return {};
        case CodePage::Wide: return u"UTF-16";
        case CodePage::Utf8: return u"UTF-8";
        default: return IntegerToText(nValueOf(page));
    }
}

CNatString TimeoutText(int32_t seconds) {
    return seconds == kNoTimeout ? CNatString() : IntegerToText(seconds);
}

TextView CursorLocationName(CursorLocation location) {
    switch (location) {
        case CursorLocation::Client: return u"Client";
        case CursorLocation::Server: return u"Server";
        default: return {};
    }
}

// The types that a database's limits decide, whatever its provider calls them.
std::optional<CNatString> LimitedTypeSql(const IItemDesc& column, const DbmsTraits& dbms) {
    // A limit of 0 means that the kind of database sets none, and the provider's type name is
    // used. With limits of 38 digits and 6 decimals, a column with 30 digits before the point and
    // 10 after it gets scale 6 and precision 36: NUMERIC(36,6). With 35 digits before the point,
    // the sum of 41 is cut to 38.
    if (dbms.maxDecimalDigits && column.nGetTypeCode() == ColumnType::Decimal) {
        const uint32_t scale = std::min(column.nGetDecimals(), dbms.maxDecimalScale);
        return FormatText(u"NUMERIC(%d,%d)", std::min(column.nGetDigits() + scale, dbms.maxDecimalDigits),
                          scale);
    }
    if (dbms.maxTextType && column.nGetTypeCode() == ColumnType::Text &&
        column.nGetDataSize(0) > dbms.maxTextType) {
        return CNatString(dbms.longTextType);
    }
    return std::nullopt;
}

std::optional<uint32_t> LimitOf(uint32_t maxLength) {
    return maxLength ? std::optional<uint32_t>(maxLength) : std::nullopt;
}

}  // namespace

// `zdoldb::` is needed for the host's code page: without it the name would find the member
// function, which returns the very field being set. Nothing is opened here.
CNatConnection::CNatConnection(TextView poolKey, IConnectionDesc& description, CodePage sqlCodePage)
    : m_number(++gnLastConnectionNumber),
      m_poolKey(poolKey),
      m_description(&description),
      m_settings(description),
      m_sqlCodePage(sqlCodePage),
      m_hostCodePage(zdoldb::nGetHostCodePage()) {}

// The description is asked on each call, and the caller gets a holder of its own.
CNatPassword CNatConnection::pszGetPassword() const {
    CNatPassword holder;
    m_description->pGetPassword(&holder);
    return holder;
}

void CNatConnection::AddInfoToError(CXError& error) const {
    if (!m_serverVersionText.empty()) error.SetInfoItem(EIT_INFOSERVEUR, m_serverVersionText.view());

    const auto addLine = [&](Msg label, TextView value) {
        // Settings that are not set come as empty texts and get no line, so the error lists only
        // what is known.
        if (!value.empty()) error.AppendExtraText(DumpLabel(label) + value);
    };
    // The provider's name and the source may be whole connection strings with a password in them,
    // so both are masked. The pool key and the extended information are left out altogether.
    addLine(Msg::LabelProvider, MaskPasswords(pszGetProviderName()));
    addLine(Msg::LabelUser, TextOf(pszGetUserId()));
    addLine(Msg::LabelDataSource, MaskPasswords(pszGetSource()));
    addLine(Msg::LabelDatabase, pszGetInitialCatalog());
    addLine(Msg::LabelConnectionTimeout, TimeoutText(m_settings.connectionTimeout));
    addLine(Msg::LabelCommandTimeout, TimeoutText(m_settings.commandTimeout));
    addLine(Msg::LabelLockTimeout, TimeoutText(m_settings.lockTimeout));
    addLine(Msg::LabelCursorLocation, CursorLocationName(m_settings.cursorLocation));
    addLine(Msg::LabelUnicodeSupport, IntegerToText(m_settings.unicodeSupport));
    addLine(Msg::LabelHostCodePage, CodePageName(m_hostCodePage));
    addLine(Msg::LabelConnectionCodePage, CodePageName(m_sqlCodePage));
    addLine(Msg::LabelRecordLock, pszGetRecordLockClause());
}

// Callers in this file each pass a different Site number, which tells their refusals apart.
bool CNatConnection::bRefuse(Failure failure, Site site, CNatErrorInfo* error) const {
    return failure.At(Unit::Connection, site).In(this).bReport(error);
}

// ---- The database ----

// The numbers are read from the front, and the first one that is missing ends the reading.
void CNatConnection::ParseServerVersion(TextView text) {
    // The whole text is kept before the loop cuts pieces off its front. "10.50.1600" gives 10, 50
    // and 1600; "15 beta" gives 15 and leaves the other two fields alone.
    m_serverVersionText = text;
    for (int32_t* field : {&m_serverVersion.major, &m_serverVersion.minor, &m_serverVersion.build}) {
        const TextView number = TrimmedLeft(text);
        const size_t sign = number.starts_with(u'-') || number.starts_with(u'+') ? 1 : 0;
        // `min` turns the "not found" of a text that is all digits into its length. If no digit
        // follows the optional sign, `end` equals `sign` and there is no number.
        const size_t end = std::min(number.find_first_not_of(u"0123456789", sign), number.size());
        if (end == sign) return;

        *field = static_cast<int32_t>(std::clamp<int64_t>(nTextToInt64(number.substr(0, end)),
                                                          std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
        text = number.substr(end);
        if (!text.starts_with(u'.')) return;
        text.remove_prefix(1);
    }
}

uint32_t CNatConnection::nGetMaxSortItems() const { return Dbms().maxSortItems; }

bool CNatConnection::bSupportsQueryAsSubquery() const { return Dbms().queryAsSubquery; }

bool CNatConnection::bCheckItem(const IItemDesc& item) const {
    // Where the database is restricted in this way, only a computed item that is not persisted is
    // turned down.
    return !Dbms().constrainsOnlyStoredComputed || !item.bIsComputed() || item.bIsPersisted();
}

Backslash CNatConnection::nGetBackslash() const { return Dbms().backslash; }

// The answer for a provider that does not override this: it refuses, and leaves the report
// untouched.
bool CNatConnection::bReportTableCapabilities(CNatTypedValue&, TextView table, CursorOptions,
                                              CNatErrorInfo* error) {
    return bRefuse(Failure(Err::NotSupported, table).On(table), Site{1}, error);
}

// ---- Names and types ----

bool CNatConnection::bQuoteIdentifier(TextView name, CNatString& quoted, CNatErrorInfo* error) {
    // Opening comes before the search, because settling the kind or the quotes forgets the names
    // kept so far.
    if (!bIsConnected() && !bOpen(error)) return false;
    if (const CNatString* kept = pKeptQuotedName(name)) {
        quoted = *kept;
        return true;
    }
    // `name` may be a view of `quoted`, so the result is built apart and kept under `name` before
    // `quoted` is overwritten.
    CNatString fresh = QuoteIdentifier(name, m_quotes, m_kind);
    KeepQuotedName(name, fresh);
    quoted = std::move(fresh);
    return true;
}

// Only the first m_quotedNameCount entries count; those behind them may be left from before a
// ForgetQuotedNames. The pointer holds until a later name takes its slot.
const CNatString* CNatConnection::pKeptQuotedName(TextView name) const {
    const auto kept = std::span(m_quotedNames).first(m_quotedNameCount);
    const auto found =
        std::ranges::find_if(kept, [&](const QuotedName& entry) { return bSameText(entry.name, name); });
    return found == kept.end() ? nullptr : &found->quoted;
}

// The array is used as a ring. The 16th name fills the last slot and sets the next one to 0, so
// the 17th replaces the first, while the count stays at 16. Names come here only after a search
// has missed, so none is kept twice.
void CNatConnection::KeepQuotedName(TextView name, const CNatString& quoted) {
    m_quotedNames[m_nextQuotedName] = {CNatString(name), quoted};
    m_quotedNameCount = std::max(m_quotedNameCount, m_nextQuotedName + 1);
    m_nextQuotedName = (m_nextQuotedName + 1) % kQuotedNamesKept;
}

bool CNatConnection::bCheckTableName(TextView name, CNatErrorInfo* error) const {
    return !name.empty() ||
           bRefuse(Failure(Err::InvalidValue).WithDetail(Msg::TableNameMissing), Site{10}, error);
}

bool CNatConnection::bReadsNameAsSql(TextView name) {
    CNatString quoted;
    // A name that quoting leaves unchanged is either in SQL form already or a plain word that
    // needs no quotes. The last test rules out the plain word.
    return bQuoteIdentifier(name, quoted, nullptr) && quoted == name &&
           !std::ranges::all_of(name, bIsNameCharacter);
}

bool CNatConnection::bGetColumnTypeSql(const IItemDesc& column, CNatString& type, CNatErrorInfo* error) {
    // The database's limits go before the provider's names. Type39 gets no name from the map and
    // so is refused here. On a refusal `type` keeps what it held.
    std::optional<CNatString> name = LimitedTypeSql(column, Dbms());
    if (!name && column.nGetTypeCode() != ColumnType::Type39) name = TypeNames().pszColumnTypeSql(column);
    if (!name) {
        return bRefuse(Failure(Err::ItemTypeNotSupported, u"OLE DB")
                           .On(TextOf(column.pszGetTableName()), TextOf(column.pszGetName())),
                       Site{2}, error);
    }
    type = std::move(*name);
    return true;
}

const CNatTypeNameMap& CNatConnection::TypeNames() {
    if (!m_typeNames) {
        // The map is built for the kind known at this moment and is not rebuilt when the kind
        // changes, which is why the connection must be open by then. It is stored only once it is
        // complete.
        CNatTypeNameMap names(m_kind);
        BuildTypeMap(names);
        m_typeNames = std::move(names);
    }
    return *m_typeNames;
}

TextTypeNames CNatConnection::GetVarcharNames() const {
    const DbmsTraits& dbms = Dbms();
    return {dbms.varchar, LongTextType(dbms.longVarchar), LimitOf(dbms.maxVarchar)};
}

TextTypeNames CNatConnection::GetNVarcharNames() const {
    const DbmsTraits& dbms = Dbms();
    return {dbms.nVarchar, LongTextType(dbms.longNVarchar), LimitOf(dbms.maxNVarchar)};
}

TextView CNatConnection::LongTextType(TextView longText) const {
    // An unknown version has major -1, below any limit from 0 up. With a limit of 9, versions -1
    // and 8 get the old name, and 9 gets `longText`.
    return m_serverVersion.major < Dbms().longTextSince ? Dbms().oldLongText : longText;
}

// ---- Running a text ----

bool CNatConnection::bExecuteSql(TextView sql, CNatErrorInfo* error) {
    return gpSqlFactory->piCreateResult(*this)->bExecute(sql, nullptr, error);
}

bool CNatConnection::bQuerySingleValue(TextView sql, int64_t column, CNatTypedValue& value,
                                       CNatErrorInfo* error) {
    return gpSqlFactory->piCreateResult(*this)->bQuerySingleValue(sql, column, value, error);
}

// ---- Transactions and locks ----

bool CNatConnection::bStartNestedTransaction(TextView name, CNatErrorInfo* error) {
    if (!bOpen(error)) return false;
    if (!m_transactions) m_transactions = MakeRef<CNatTransactionLevel>(*this);
    // The level object outlives its transactions, so its presence alone does not mean that one is
    // running; bInTransaction asks whether it is active.
    return bInTransaction() ? m_transactions->bBeginNested(name, error) : m_transactions->bStart(name, error);
}

bool CNatConnection::bCommitNestedTransaction(TextView name, CNatErrorInfo* error) {
    // Without a level object nothing was ever started on this connection, so no name can be known.
    if (!m_transactions) return bRefuse(Failure(Err::UnknownTransaction, name), Site{3}, error);
    return m_transactions->bCommitNamed(name, error);
}

bool CNatConnection::bRollbackNestedTransaction(TextView name, CNatErrorInfo* error) {
    if (!m_transactions) return bRefuse(Failure(Err::UnknownTransaction, name), Site{4}, error);
    return m_transactions->bRollbackNamed(name, error);
}

bool CNatConnection::bTransactionOperationA(CNatErrorInfo* error) const {
    // Before the first start the reason given is that there is no transaction; after it, the level
    // object gives its own.
    if (!m_transactions) return bRefuse(Failure(Err::NoTransaction), Site{5}, error);
    return m_transactions->bTransactionOperationA(error);
}

bool CNatConnection::bTransactionOperationB(CNatErrorInfo* error) const {
    if (!m_transactions) return bRefuse(Failure(Err::NoTransaction), Site{6}, error);
    return m_transactions->bTransactionOperationB(error);
}

bool CNatConnection::bBeginTransaction(CNatErrorInfo* error) { return bExecuteSql(u"BEGIN", error); }
bool CNatConnection::bCommitTransaction(CNatErrorInfo* error) { return bExecuteSql(u"COMMIT", error); }
bool CNatConnection::bRollbackTransaction(CNatErrorInfo* error) { return bExecuteSql(u"ROLLBACK", error); }

bool CNatConnection::bLockTable(TextView table, CNatErrorInfo* error) {
    // The text enters the statement unquoted, so this check must come first. It reads m_quotes and
    // m_kind, which an open settles.
    if (!bHoldsOnlyNames(table, m_quotes, m_kind)) {
        return bRefuse(Failure(Err::InvalidValue).On(table), Site{9}, error);
    }
    return bExecuteSql(Concat(u"LOCK TABLE ", table), error);
}

// The clause is added at the very end, so `select` must be a statement that can still take it
// there.
bool CNatConnection::bSelectForUpdate(TextView select, CNatErrorInfo* error) {
    return bExecuteSql(Concat(select, u" FOR UPDATE"), error);
}

}  // namespace zdoldb
