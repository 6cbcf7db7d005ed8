// A database as its ODBC driver shows it.
//
// This class asks the driver for everything through ODBC's own functions, and so serves any driver.
// Those with quirks have a subclass each, which is the only place that knows them.
#pragma once

#include <memory>
#include <optional>
#include <span>

#include "ado_on_odbc/data/table.h"
#include "ado_on_odbc/drivers/lexicon.h"
#include "ado_on_odbc/odbc/link.h"

namespace zdoldb::odbc {

// What is known of the database behind a driver: how its SQL is written and read, and what it does with
// results, writes and schemas. Each driver with quirks fills in its own.
struct DatabaseFacts {
    Lexicon lexicon;
    char quote = '"';

    bool buffersResults = false;  // an open result survives other statements and the end of a transaction
    bool hasLimit = false;        // SELECT ... LIMIT n
    bool limitsWrites = false;    // UPDATE and DELETE ... LIMIT 1
    bool hasReturning = false;    // INSERT ... RETURNING
    bool comparesLongValues = false;
    bool comparesDatesAsTexts = false;
    bool addsIdentityColumns = true;  // to a table that exists
    bool sharesIndexNames = true;     // between the tables of a schema

    // The driver looks for markers and escapes without knowing comments, or any quotes but ' and ".
    bool scansNaively = false;

    std::string_view rowOfDefaults = "DEFAULT VALUES";
};

// A column that is to be created.
struct ColumnRequest {
    std::string name;
    DataTypeEnum type = adVarWChar;
    LONG size = 0;
    LONG precision = 0;
    BYTE scale = 0;
    bool isNullable = false;
    bool isIdentity = false;
};

// What a database calls one of ADO's types.
struct TypeName {
    enum class Arguments { None, Size, PrecisionAndScale };

    DataTypeEnum type;
    std::string_view name;
    Arguments arguments = Arguments::None;
    LONG largest = 0;  // size or precision; 0 for any
};

struct ProviderType {
    std::string name;
    DataType type;
    std::optional<int64_t> columnSize;  // the most that a column of the type holds; nothing for no limit
};

class Driver {
public:
    Driver(std::shared_ptr<Link> link, const DatabaseFacts& facts)
        : m_link(std::move(link)), m_facts(facts) {}
    virtual ~Driver() = default;

    Link& link() const { return *m_link; }
    const DatabaseFacts& facts() const { return m_facts; }

    // Texts.

    std::string Quoted(std::string_view name) const;
    std::string Quoted(const TableName& table) const;

    // The form of a column in which "=" tells a value of this kind from every other.
    virtual std::string ExactOperand(const std::string& column, CellKind kind) const;

    // An expression that gives a column's value where the driver would round it, and NULL elsewhere.
    virtual std::optional<std::string> UnroundedValue(const std::string& column, const DataType& type) const;

    // Values and types.

    virtual DataType TypeOf(const DriverColumn& column) const;
    std::vector<ProviderType> ListTypes() const;

    // The type and constraints of a new column. Nothing when the database has no such type.
    virtual std::optional<std::string> Declaration(const ColumnRequest& column) const;

    // Fails for a value that the database would accept, but not keep.
    virtual void CheckStorable(const Cell&) const {}

    // The outermost transaction.

    virtual void Begin();
    virtual void Commit();
    virtual void Rollback();

    // The catalog.

    // Whether a table has changed since the last call, for a driver that would describe a result as it
    // was before. It describes it rightly afterwards.
    virtual bool bCatchUpWithSchema() { return false; }

    virtual std::vector<TableEntry> ListTables() const;
    virtual std::optional<TableEntry> FindTable(const std::string& name) const;
    virtual std::vector<ForeignKey> ReadForeignKeys(const std::string& table) const;
    TableFacts ReadTable(const TableName& name) const;

protected:
    // Adds the indexes, and what the description of a result does not say of the columns.
    virtual void ReadDetails(TableFacts& table) const;

    // For a table that has no key. Here, its rows are told apart by all of their values.
    virtual void IdentifyWithoutKey(TableFacts& table) const;

    static std::optional<std::string> DeclaredType(std::span<const TypeName> names,
                                                   const ColumnRequest& column);

    // Add one row of a list that has a row for each column, and keeps the rows of an object together.
    static void AddIndexColumn(TableFacts& table, IndexFacts index, const std::string& column,
                               bool isDescending = false);
    static void AddKeyColumn(std::vector<ForeignKey>& keys, ForeignKey key, const std::string& column,
                             const std::string& relatedColumn);

    // After its first column the row has the related table, the update rule and the delete rule in SQL's
    // words, the column and the related column.
    static void AddKeyRow(std::vector<ForeignKey>& keys, const std::string& name, const TextRow& row);

private:
    std::vector<TableEntry> ListTablesLike(const std::string& pattern) const;

    // Whether the driver describes a text of a type that it does not know, whose values may be longer.
    bool bGuessesSize(const DriverColumn& column) const;

    std::shared_ptr<Link> m_link;
    DatabaseFacts m_facts;
    mutable std::optional<TextRows> m_types;  // what `SQLGetTypeInfo` answers, once asked
};

}  // namespace zdoldb::odbc
