/*
 * Turns the output of SHOW CREATE TABLE into foreign key records. bListForeignKeysOnConnection
 * fetches the definition, ParseForeignKeys walks it with a DefinitionReader and collects an entry
 * for each complete constraint, and bNameByKey then swaps lists of several columns for key names
 * before the entry is appended. The reader only moves forward through the text, so its calls must
 * follow the order of the clauses.
 */
#include "component/listing/foreign_keys.h"

#include <optional>

#include "component/component.h"
#include "component/run_sql.h"

namespace zdoldb {
namespace {

constexpr char16_t kQuote = u'`';

struct RuleName {
    TextView words;
    ReferentialRule rule;
};

constexpr RuleName kRuleNames[] = {
    {u"CASCADE", ReferentialRule::Cascade},
    {u"SET NULL", ReferentialRule::SetNull},
    {u"NO ACTION", ReferentialRule::NoAction},
    {u"SET DEFAULT", ReferentialRule::Default},
};

// Reads a definition from left to right. Each `Take` skips blanks, and moves on only past what it finds.
class DefinitionReader {
public:
    explicit DefinitionReader(TextView definition) : m_rest(definition) {}

    bool bSkipPast(TextView word) {
        const size_t found = m_rest.find(word);
        m_rest.remove_prefix(found == kNotFound ? m_rest.size() : found + word.size());
        return found != kNotFound;
    }

    // There may be any number of blanks between the words.
    bool bTake(TextView words) {
        // Works on a copy, so that a mismatch in a later word leaves the position where it was:
        // FOREIGN KEY tried against FOREIGN x consumes nothing.
        TextView rest = m_rest;
        for (size_t i = 0; const std::optional<TextView> word = GetPart(words, i, u" "); ++i) {
            rest = TrimmedLeft(rest);
            if (!bStartsWithNoCase(rest, *word)) return false;
            rest.remove_prefix(word->size());
        }
        m_rest = rest;
        return true;
    }

    // Appends a quoted name, in which a doubled quote stands for one.
    bool bTakeName(CNatString& name) {
        if (!bTake(TextView(&kQuote, 1))) return false;
        // Each turn copies up to the next quote. After the opening quote of `a``b`, the first turn
        // adds a and, as another quote follows, a single quote; the second adds b and returns.
        // Text without a closing quote gives false.
        for (size_t end; (end = m_rest.find(kQuote)) != kNotFound;) {
            name += m_rest.substr(0, end);
            m_rest.remove_prefix(end + 1);
            if (!m_rest.starts_with(kQuote)) return true;
            name += kQuote;
            m_rest.remove_prefix(1);
        }
        return false;
    }

    bool bTakeColumns(CNatString& columns) {
        if (!bTake(u"(")) return false;
        // (`a`, `b`) comes out as a,b. An empty list fails, and so does a comma with no name after
        // it.
        while (bTakeName(columns)) {
            if (!bTake(u",")) return bTake(u")");
            columns += u',';
        }
        return false;
    }

    // A missing clause and an action not in the table, such as RESTRICT, both give Default. The
    // unknown word is skipped so that an ON UPDATE after ON DELETE RESTRICT is still found.
    ReferentialRule TakeRule(TextView event) {
        if (!bTake(event)) return ReferentialRule::Default;
        for (const RuleName& name : kRuleNames) {
            if (bTake(name.words)) return name.rule;
        }
        SkipWord();
        return ReferentialRule::Default;
    }

private:
    void SkipWord() {
        m_rest = TrimmedLeft(m_rest);
        while (!m_rest.empty() && bIsAsciiLetter(m_rest.front())) m_rest.remove_prefix(1);
    }

    TextView m_rest;
};

CNatString ColumnsOf(const IItemDesc& key) {
    CTextList names;
    for (uint32_t i = 1; i <= key.nGetComponentCount(); ++i) {
        names.AppendItem(HostRef<IItemDesc>::Adopt(key.pGetComponent(i))->pszGetName());
    }
    return names.text();
}

// Replaces a list of several columns by the name of the table's key on exactly those. `table` is opened
// when it is first needed; false when it cannot be.
bool bNameByKey(CNatString& columns, HostRef<ITableDesc>& table, TextView name, CNatConnection& connection) {
    if (columns.nFindChar(u',') == kNotFound) return true;
    if (!table) table = gpComponent->piOpenTableDesc(name, connection, nullptr).get();
    if (!table) return false;

    for (uint32_t i = 0; i < table->nGetKeyCount(); ++i) {
        const auto key = HostRef<IItemDesc>::Adopt(table->piGetKey(i));
        // The names are compared as one joined text, so the order of the columns counts: a key on
        // b,a does not match a,b.
        if (key->bIsCompositeKey() && bEqualsHost(ColumnsOf(*key), columns)) {
            columns = key->pszGetName();
            break;
        }
    }
    return true;
}

// `definition` keeps no value when the database gives none, as it does for a view.
bool bReadDefinition(CNatTypedValue& definition, CNatConnection& connection, TextView table,
                     CNatErrorInfo* error) {
    constexpr int64_t kDefinitionColumn = 1;
    CNatString quoted;
    if (!connection.bQuoteIdentifier(table, quoted, error)) return false;

    return bForEachRow(connection, u"SHOW CREATE TABLE " + quoted, error, [&](CNatSqlResult& row) {
        // For a view the second column has another name, so its value is not read and the row
        // still counts as a success.
        const CNatResultColumn* column = row.pGetColumnDescriptor(kDefinitionColumn, error);
        return column && (!bEqualsNoCase(column->name, u"Create Table") ||
                          row.bGetColumnValueText(definition, kDefinitionColumn, error));
    });
}

}  // namespace

std::vector<ForeignKeyEntry> ParseForeignKeys(TextView definition, TextView table) {
    std::vector<ForeignKeyEntry> keys;
    for (DefinitionReader reader(definition); reader.bSkipPast(u"CONSTRAINT");) {
        ForeignKeyEntry key;
        // A constraint of another kind, such as CHECK, fails at FOREIGN KEY, and the search for
        // the next CONSTRAINT goes on from there.
        if (reader.bTakeName(key.name) && reader.bTake(u"FOREIGN KEY") &&
            reader.bTakeColumns(key.childColumns) && reader.bTake(u"REFERENCES") &&
            reader.bTakeName(key.parentTable) && reader.bTakeColumns(key.parentColumns)) {
            key.childTable = table;
            key.onDelete = reader.TakeRule(u"ON DELETE");
            key.onUpdate = reader.TakeRule(u"ON UPDATE");
            keys.push_back(std::move(key));
        }
    }
    return keys;
}

bool bListForeignKeysOnConnection(CNatTypedValue& list, CNatConnection& connection, TextView name,
                                  ITableDesc* table, ListFlags flags, CNatErrorInfo* error) {
    if (!connection.Dbms().foreignKeysInDefinition) return true;
    if (table) name = TextOf(table->pszGetSqlTableName());

    CNatTypedValue definition;
    if (!bReadDefinition(definition, connection, name, error)) return false;
    if (!definition.hasValue()) return true;

    CNatString records;
    // Lives across the loop, so that a child table opened for one key serves the later ones; the
    // parent may differ for each key.
    HostRef<ITableDesc> child = table;
    for (ForeignKeyEntry& key : ParseForeignKeys(definition.text(), name)) {
        HostRef<ITableDesc> parent;
        // Without Extended no record is added and the list becomes an empty text. A key is also
        // left out when a table needed to name its columns cannot be opened.
        if (flags.has(ListFlag::Extended) && bNameByKey(key.childColumns, child, name, connection) &&
            bNameByKey(key.parentColumns, parent, key.parentTable, connection)) {
            AppendForeignKeyEntry(records, key, flags);
        }
    }
    list.SetText(records);
    return true;
}

}  // namespace zdoldb
