/*
 * Lists the tables, views, synonyms, procedures and functions of an Oracle database from its
 * SYS.ALL_ views. BuildOracleListQuery joins the SELECTs for the requested kinds with UNION, and
 * the lister opens the connection, runs the query and formats the rows with AppendListEntry. Every
 * SELECT yields owner, name and type in that order, which the union and the column numbers in
 * bAppendEntries depend on.
 */
#include "component/listing/oracle_lister.h"

#include "component/listing/list_text.h"
#include "core/host_locale.h"
#include "engine/statement/internal_query.h"

namespace zdoldb {
namespace {

constexpr TextView kSystemSchemas =
    u"('AURORA$ORB$UNAUTHENTICATED','AURORA$JIS$UTILITY$','OSE$HTTP$ADMIN','CTXSYS','DBSNMP','DIP','DMSYS',"
    u"'EXFSYS','LBACSYS','MDDATA','MDSYS','MGMT_VIEW','MTSSYS','ODM','ODM_MTR','OLAPSYS','OWBSYS',"
    u"'ORDPLUGINS','ORDSYS','OUTLN','SI_INFORMTN_SCHEMA','SYS','SYSMAN','SYSTEM','TSMSYS','WK_TEST','WKSYS',"
    u"'WKPROXY','WMSYS','XDB')";

constexpr TextView kUnion = u" UNION ";

CNatString TablesQuery(ListFlags flags, TextView owner) {
    CNatString sql = u"SELECT OWNER,TABLE_NAME,'TABLE' AS TYPE FROM SYS.ALL_TABLES";
    // An owner takes precedence over the choice of system or other schemas. It is upper-cased and
    // its quotes are doubled: o'neil gives 'O''NEIL'.
    if (!owner.empty()) {
        CNatString name = UpperCaseHost(owner);
        name.ReplaceAll(u"'", u"''");
        return Concat(sql, u" WHERE OWNER = '", name, u"'");
    }
    // Tables alone leaves the system schemas out, SystemTables alone keeps just them, and both
    // together need no condition.
    if (!flags.has(ListFlag::SystemTables)) return Concat(sql, u" WHERE OWNER NOT IN ", kSystemSchemas);
    if (!flags.has(ListFlag::Tables)) return Concat(sql, u" WHERE OWNER IN ", kSystemSchemas);
    return sql;
}

CNatString ViewsAndSynonymsQuery(ListFlags flags) {
    CNatString views = u"SELECT OWNER,VIEW_NAME AS TABLE_NAME,'VIEW' AS TYPE FROM SYS.ALL_VIEWS";
    CNatString synonyms = u"SELECT OWNER, SYNONYM_NAME AS TABLE_NAME,'SYNONYM' AS TYPE FROM SYS.ALL_SYNONYMS";
    if (!flags.has(ListFlag::SystemTables)) {
        views += Concat(u" WHERE OWNER NOT IN ", kSystemSchemas);
        // NOT IN gives unknown for a null TABLE_OWNER, so without the first test those synonyms
        // would be lost.
        synonyms += Concat(u" WHERE TABLE_OWNER IS NULL OR TABLE_OWNER NOT IN ", kSystemSchemas);
    }
    return Concat(views, kUnion, synonyms);
}

// ALL_SOURCE has a row for each line of source, so the grouping reduces them to one for each
// procedure or function.
constexpr TextView kProceduresQuery =
    u"SELECT OWNER,NAME AS TABLE_NAME, TYPE FROM SYS.ALL_SOURCE WHERE TYPE IN ('PROCEDURE','FUNCTION') "
    u"GROUP BY OWNER,NAME,TYPE";

}  // namespace

CNatString BuildOracleListQuery(ListFlags flags, TextView owner) {
    if (flags.empty()) flags = ListFlag::Tables;

    CNatString sql;
    if (flags.hasAny(ListFlag::Tables | ListFlag::SystemTables)) sql = TablesQuery(flags, owner);
    if (flags.has(ListFlag::Views)) sql.AppendSeparated(kUnion, ViewsAndSynonymsQuery(flags));
    if (flags.has(ListFlag::Procedures)) sql.AppendSeparated(kUnion, kProceduresQuery);
    // Sorted on its own selects nothing, and an ORDER BY without a SELECT would be invalid.
    if (flags.has(ListFlag::Sorted) && !sql.empty()) sql += u" ORDER BY OWNER,TABLE_NAME,TYPE";
    return sql;
}

bool CNatOracleLister::bListOracleTables(CNatTypedValue& list, ListFlags flags, TextView owner,
                                         CNatErrorInfo* error) const {
    const CNatString sql = BuildOracleListQuery(flags, owner);
    CNatString entries;
    // The connection is opened even when there is nothing to ask. A failure gives null, not the
    // entries read so far.
    if (!m_connection.bOpen(error) || (!sql.empty() && !bAppendEntries(entries, sql, flags, error))) {
        list.SetNull();
        return false;
    }
    list.SetText(entries);
    return true;
}

bool CNatOracleLister::bAppendEntries(CNatString& list, TextView sql, ListFlags flags,
                                      CNatErrorInfo* error) const {
    enum Column { kOwner, kName, kType };
    const Ref<CNatInternalQuery> query = CNatInternalQuery::piCreate(sql, m_connection, error);
    const auto bQuote = [&](CNatString& name) {
        return name.empty() || m_connection.bQuoteIdentifier(name, name, error);
    };

    CNatString owner, name, type;
    for (bool endReached = false; query && query->bFetch(endReached, error);) {
        // The only successful way out: a query that was not created or a fetch that fails ends the
        // loop and returns false.
        if (endReached) return true;
        if (!query->bReadText(kOwner, owner, error) || !query->bReadText(kName, name, error) ||
            !query->bReadText(kType, type, error) || !bQuote(owner) || !bQuote(name)) {
            return false;
        }
        if (!name.empty()) AppendListEntry(list, {owner, name, type}, flags);
    }
    return false;
}

}  // namespace zdoldb
