/*
 * Reads a table's indexes from the ADOX catalog or from Oracle's data dictionary and makes keys of
 * them. Both sources first fill an IndexDefinition; an index of one column then marks that
 * column's item, while a longer one gets a composite item that points to its columns. The columns
 * must therefore be in the description beforehand, or RequireColumn throws. The catalog functions
 * drop their errors and keep the keys made so far; the dictionary function reports its errors and
 * goes on with the next index.
 */
#include "oledb/table_keys.h"

#include <vector>

#include "core/host_locale.h"
#include "engine/statement/internal_query.h"
#include "sql/connection.h"

namespace zdoldb {
namespace {

struct IndexDefinition {
    uint32_t number = 0;  // for the text of an error
    CNatString name = {};
    bool isUnique = false;
    std::vector<CNatString> columns = {};
    std::vector<SortOrder> orders = {};  // of each column, where the index says it

    // The dictionary query does not ask for the order, so `orders` stays empty there and its
    // columns all count as ascending.
    SortOrder nOrderOf(size_t column) const {
        return column < orders.size() ? orders[column] : SortOrder::Ascending;
    }
    // A composite key is ascending as a whole, and gives each component its own order.
    KeyFlags nGetKeyFlags() const {
        return KeyFlag::Ascending | (isUnique ? KeyFlag::Unique : KeyFlag::Duplicates);
    }
};

int32_t nNextKeyNumber(const CNatTableDesc& description) {
    return static_cast<int32_t>(description.nGetKeyCount());
}

CNatColumnDesc& RequireColumn(const CNatTableDesc& description, const IndexDefinition& index, TextView column,
                              Site site) {
    if (CNatColumnDesc* item = description.pFindItem(column)) return *item;
    const TextView table = description.pszGetName();
    Failure(Err::IndexColumnUnknown, index.number, table, column)
        .On(table)
        .At(Unit::OleDbTableDesc, site)
        .Throw();
}

void AddCompositeIndex(CNatTableDesc& description, const IndexDefinition& index, Site site) {
    const auto key = MakeRef<CNatColumnDesc>(ColumnDefinition{
        .name = index.name,
        .tableName = description.pszGetName(),
        .sqlName = index.name,
        .shape = {.type = ColumnType::CountedBinary, .size = 0},
        .keyFlags = index.nGetKeyFlags() | KeyFlag::Composite,
    });
    for (size_t i = 0; i < index.columns.size(); ++i) {
        key->AddKeyComponent(&RequireColumn(description, index, index.columns[i], site), index.nOrderOf(i));
    }
    // Added last: when a column is unknown, RequireColumn has thrown by now, and no key with a
    // part of its components is left in the description.
    description.AddItem(key);
}

// ---- The catalog ----

IndexDefinition ReadDefinition(const CAdoxIndexInfo& index, uint32_t number) {
    IndexDefinition definition = {number, index.pszGetIndexName(), index.bIsUniqueIndex()};
    for (uint32_t column = 0, count = index.nGetIndexColumnCount(); column < count; ++column) {
        const Ref<CAdoxColumnInfo> info = index.piGetIndexColumn(column);
        definition.columns.push_back(info->pszGetColumnName());
        definition.orders.push_back(info->bIsDescendingInIndex() ? SortOrder::Descending
                                                                 : SortOrder::Ascending);
    }
    return definition;
}

// A column keeps the first index that it is found in.
void AddSingleColumnIndex(CNatTableDesc& description, const IndexDefinition& index, bool isPrimary) {
    CNatColumnDesc& item = RequireColumn(description, index, index.columns.front(), Site{1});
    if (item.bIsKey()) return;
    // The number is the count of keys so far, so it has to be taken before AddKey: the third key
    // gets 2.
    item.SetKeyProperties(nNextKeyNumber(description),
                          isPrimary ? KeyFlag::Ascending | KeyFlag::Primary : index.nGetKeyFlags());
    item.SetSortOrder(index.nOrderOf(0));
    description.AddKey(&item);
}

// ---- Oracle's data dictionary ----

CNatString DictionaryLiteral(TextView name) { return Quoted(UpperCaseHost(name), u"'", u"'"); }

// Splits at the last point: SCOTT.EMP gives owner SCOTT and table EMP, while EMP alone belongs to
// `user`. Both are put in upper case, as Oracle stores names that were created without quotes. The
// rows must come sorted by index and position, because bCollectOracleIndexes tells indexes apart
// by a change of name.
CNatString BuildOracleIndexQuery(TextView table, TextView user) {
    TextView owner = user;
    if (const size_t point = table.rfind(u'.'); point != kNotFound && point > 0) {
        owner = table.substr(0, point);
        table.remove_prefix(point + 1);
    }
    return Concat(
        u"SELECT ALL_IND_COLUMNS.INDEX_NAME, ALL_IND_COLUMNS.COLUMN_NAME, ALL_IND_COLUMNS.COLUMN_POSITION, "
        u"ALL_INDEXES.UNIQUENESS FROM  SYS.ALL_IND_COLUMNS, SYS.ALL_INDEXES "
        u"WHERE ALL_IND_COLUMNS.INDEX_NAME=ALL_INDEXES.INDEX_NAME "
        u"AND ALL_IND_COLUMNS.INDEX_OWNER=ALL_INDEXES.OWNER AND ALL_IND_COLUMNS.TABLE_OWNER=",
        DictionaryLiteral(owner), u" AND ALL_IND_COLUMNS.TABLE_NAME=", DictionaryLiteral(table),
        u" ORDER BY INDEX_NAME, COLUMN_POSITION");
}

// After a failure the index that was being read is left out, since a part of its columns is not unique.
bool bCollectOracleIndexes(std::vector<IndexDefinition>& indexes, CNatInternalQuery& query,
                           CNatErrorInfo* error) {
    // These are places in the select list and must follow its order; the position is there for the
    // sorting and is not read.
    enum Column { kIndexName, kColumnName, kColumnPosition, kUniqueness };
    CNatString name, column, uniqueness;
    // A complete reading returns from inside the loop; the lines after it are reached just by a
    // failure.
    for (bool endReached = false; query.bFetch(endReached, error);) {
        if (endReached) return true;
        if (!query.bReadText(kIndexName, name, error) || !query.bReadText(kColumnName, column, error) ||
            !query.bReadText(kUniqueness, uniqueness, error)) {
            break;
        }
        // Rows A/X, A/Y, B/Z make an index A of X and Y and an index B of Z.
        if (indexes.empty() || indexes.back().name != name) {
            indexes.push_back({static_cast<uint32_t>(indexes.size() + 1), name, uniqueness == u"UNIQUE"});
        }
        indexes.back().columns.push_back(column);
    }
    if (!indexes.empty()) indexes.pop_back();
    return false;
}

// A key of one column is marked on its item, and is not filed among the keys.
void AddOracleIndex(CNatTableDesc& description, const IndexDefinition& index) {
    if (index.columns.size() > 1) return AddCompositeIndex(description, index, Site{5});
    RequireColumn(description, index, index.columns.front(), Site{4})
        .SetKeyProperties(nNextKeyNumber(description), index.nGetKeyFlags());
}

}  // namespace

void ReadCatalogIndexes(CNatTableDesc& description, const CAdoxTableEntry& table) {
    bCatchErrors(nullptr, nullptr, [&] {
        for (uint32_t number = 0, count = table.nGetIndexCount(); number < count; ++number) {
            const Ref<CAdoxIndexInfo> info = table.piGetIndex(number);
            const IndexDefinition index = ReadDefinition(*info, number);
            // An index without columns makes no key, since both branches need at least one.
            if (index.columns.size() == 1) {
                AddSingleColumnIndex(description, index, index.isUnique && info->bIsPrimaryKeyIndex());
            } else if (index.columns.size() > 1) {
                AddCompositeIndex(description, index, Site{6});
            }
        }
    });
}

void MarkAutoIncrementKeys(CNatTableDesc& description, const CAdoxTableEntry& table) {
    bCatchErrors(nullptr, nullptr, [&] {
        for (const Ref<CNatColumnDesc>& key : description.Keys()) {
            if (key->bIsCompositeKey() || !key->bIsUniqueKey()) continue;
            // The catalog is asked by the SQL name. An error here ends the marking, and the keys
            // marked before keep their new type.
            if (!table.piGetColumnByName(key->pszGetSqlName())->bIsAutoIncrementColumn()) continue;
            // Sizes other than 4 and 8 bytes keep the type they have.
            if (key->nGetElementSize() == sizeof(int32_t)) key->SetTypeCode(ColumnType::AutoId32);
            if (key->nGetElementSize() == sizeof(int64_t)) key->SetTypeCode(ColumnType::AutoId64);
        }
    });
}

bool bReadOracleIndexes(CNatTableDesc& description, CNatErrorInfo* error) {
    CNatConnection& connection = *description.pGetConnection();
    const TextView table = description.pszGetSqlTableName();
    const CNatString sql = BuildOracleIndexQuery(table, TextOf(connection.pszGetUserId()));

    std::vector<IndexDefinition> indexes;
    const Ref<CNatInternalQuery> query = CNatInternalQuery::piCreate(sql, connection, error);
    const bool isRead = query && bCollectOracleIndexes(indexes, *query, error);
    if (!isRead && error) error->PrependMessage(Msg::OracleIndexQueryFailed, table, sql);

    // Runs after a failed reading too, for the indexes that were complete. Each is caught on its
    // own, so one with an unknown column does not hold back the next.
    for (const IndexDefinition& index : indexes) {
        bCatchErrors(&connection, error, [&] { AddOracleIndex(description, index); });
    }
    return isRead;
}

}  // namespace zdoldb
