// PostgreSQL, through whichever ODBC driver reaches it.
//
// The driver serves well as it is, but does not say which columns the database fills from a sequence.
#include "ado_on_odbc/drivers/connect.h"

namespace zdoldb::odbc {
namespace {

// Each row has a column's name and the number of its sequence: first the columns whose default is the
// sequence's next value and nothing else, then the identities that an INSERT may give a value. Both
// parameters are the table's name.
constexpr std::string_view kSelectSequenceColumns = R"(
SELECT a.attname, CAST(r.refobjid AS BIGINT)
FROM pg_catalog.pg_attribute a
JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
JOIN pg_catalog.pg_depend r ON r.classid = CAST('pg_catalog.pg_attrdef' AS regclass) AND r.objid = d.oid
    AND r.refclassid = CAST('pg_catalog.pg_class' AS regclass)
JOIN pg_catalog.pg_class s ON s.oid = r.refobjid AND s.relkind = 'S'
WHERE a.attrelid = CAST(? AS regclass) AND NOT a.attisdropped
    AND pg_catalog.pg_get_expr(d.adbin, d.adrelid) ~ '^nextval\(''([^'']|'''')*''::regclass\)$'
UNION ALL
SELECT a.attname, CAST(r.objid AS BIGINT)
FROM pg_catalog.pg_attribute a
JOIN pg_catalog.pg_depend r ON r.refobjid = a.attrelid AND r.refobjsubid = a.attnum AND r.deptype = 'i'
    AND r.classid = CAST('pg_catalog.pg_class' AS regclass)
    AND r.refclassid = CAST('pg_catalog.pg_class' AS regclass)
WHERE a.attrelid = CAST(? AS regclass) AND NOT a.attisdropped AND a.attidentity = 'd')";

class PostgreSqlDriver final : public Driver {
public:
    using Driver::Driver;

protected:
    void ReadDetails(TableFacts& table) const override {
        Driver::ReadDetails(table);
        ReadSequences(table);
    }

private:
    // The sequence's value is sent in its column as an integer.
    void ReadSequences(TableFacts& table) const {
        enum { kName, kSequence };
        const std::string name = Quoted(table.name);
        for (const TextRow& row : link().Query(std::string(kSelectSequenceColumns), {name, name})) {
            const std::optional<size_t> column = table.nFindColumn(row.text(kName));
            if (!column || table.columns[*column].type.kind() != CellKind::Integer) continue;
            const std::string sequence = "(CAST(" + std::to_string(row.number(kSequence)) + " AS regclass))";
            table.sequences.push_back({*column, "SELECT nextval" + sequence, "SELECT currval" + sequence});
        }
    }
};

}  // namespace

std::unique_ptr<Driver> ConnectedPostgreSql(std::shared_ptr<Link> link, const DatabaseFacts& facts) {
    return std::make_unique<PostgreSqlDriver>(std::move(link), facts);
}

}  // namespace zdoldb::odbc
