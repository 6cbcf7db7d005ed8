/*
 * Answers two questions about a table's automatic identifier, the next free value and the last one
 * given, by running a small SELECT whose text depends on the database. Both answers go through
 * nQueryValue, which makes a query from its text maker on first use and keeps it in a member for
 * later runs. The rows are closed after each answer, so a kept query holds no result between
 * calls.
 */
#include "engine/statement/identity_fetcher.h"

namespace zdoldb {

bool CNatIdentityFetcher::bFetchIdentity(CNatTypedValue& value, CNatErrorInfo* error) {
    const ReadOutcome outcome =
        nQueryValue(m_nextValue, &CNatIdentityFetcher::NextValueQueryText, value, error);
    // MAX gives one row even for an empty table, so getting no row at all is an error.
    if (outcome == ReadOutcome::RanOff) {
        const TextView table = m_file.pszGetTableName();
        return Failure(Err::NoNextIdentity, m_column.pszGetItemName(), table)
            .On(table, m_column.pszGetItemName())
            .bReport(error);
    }
    // MAX over no rows is NULL, so an empty table arrives here and starts at 1. With a largest
    // value of 41 the query itself has already answered 42.
    if (outcome == ReadOutcome::Reached && !value.hasValue()) value.Set(int64_t{1});
    return outcome == ReadOutcome::Reached;
}

bool CNatIdentityFetcher::bFetchLastIdentity(CNatTypedValue& value, CNatErrorInfo* error) {
    const ReadOutcome outcome =
        nQueryValue(m_lastIdentity, &CNatIdentityFetcher::pszIdentityQueryText, value, error);
    if (outcome != ReadOutcome::RanOff) return outcome == ReadOutcome::Reached;
    return Failure(Err::NoLastIdentity, m_file.pszGetTableName())
        .On(m_file.pszGetTableName(), m_column.pszGetItemName())
        .At(Unit::IdentityFetcher, Site{1})
        .bReport(error);
}

ReadOutcome CNatIdentityFetcher::nQueryValue(Ref<CNatInternalQuery>& query, TextMaker makeText,
                                             CNatTypedValue& value, CNatErrorInfo* error) {
    // A creation that fails leaves `query` null, so the next call makes the text afresh.
    if (query) {
        if (!query->bRunAgain(error)) return ReadOutcome::Failed;
    } else {
        const std::optional<CNatString> text = (this->*makeText)(error);
        if (text) query = CNatInternalQuery::piCreate(*text, m_file.Connection(), error);
        if (!query) return ReadOutcome::Failed;
    }

    // The end is tested before column 0 is read, since without a row there is no value to read.
    bool endReached = false;
    const bool read =
        query->bFetch(endReached, error) && (endReached || query->pGetColumn(0)->bReadValue(value, error));
    query->CloseRows();
    if (!read) return ReadOutcome::Failed;
    return endReached ? ReadOutcome::RanOff : ReadOutcome::Reached;
}

std::optional<CNatString> CNatIdentityFetcher::NextValueQueryText(CNatErrorInfo* error) const {
    return MaximumQueryText(u"+1", error);
}

std::optional<CNatString> CNatIdentityFetcher::pszIdentityQueryText(CNatErrorInfo* error) const {
    const CNatConnection& connection = m_file.Connection();
    const DbmsTraits& dbms = connection.Dbms();
    // SCOPE_IDENTITY() leaves out identifiers that triggers generate in other tables, which
    // @@IDENTITY would report, so it is preferred where the server has it.
    if (dbms.identityRead == IdentityRead::SessionScope) {
        const bool hasScope = connection.GetServerVersion().major >= dbms.scopeIdentitySince;
        return hasScope ? u"SELECT SCOPE_IDENTITY()" : u"SELECT @@IDENTITY";
    }
    if (dbms.identityRead == IdentityRead::SerialOfSession && m_column.bIsAutoIncrement()) {
        const TextView serial =
            m_column.nGetItemType() == ColumnType::AutoId32 ? u"sqlca.sqlerrd1" : u"SERIAL8";
        return Concat(u"SELECT FIRST 1 DBINFO( '", serial, u"' ) AS id FROM systables");
    }
    // A column without a session function falls back on its largest value, with no increment.
    return MaximumQueryText({}, error);
}

std::optional<CNatString> CNatIdentityFetcher::MaximumQueryText(TextView increment,
                                                                CNatErrorInfo* error) const {
    CNatString table;
    if (!m_file.bGetQuotedTableName(table, error)) return std::nullopt;
    // The increment stands inside the parentheses, as in MAX(ID+1).
    return Concat(u"SELECT MAX(", m_column.pszGetQuotedSqlName(), increment, u") FROM ", table,
                  m_file.Connection().Dbms().maximumLockHint);
}

}  // namespace zdoldb
