/*
 * Drives the ADOX catalog with its tables, columns, indexes and keys over a live connection, once
 * for each route, and reads the OLE DB enumerator in one plain test. The tests change the database
 * through the catalog and check it with plain SQL from `db`, or the other way round. Steps wrapped
 * in `Must` throw on failure, while `Append` and `AddIndex` return their last HRESULT so that a
 * test can expect a refusal. A new table or column object is built apart from the database and
 * reaches it only when appended to something that is already stored there.
 */
#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using adox::Column;
using adox::Table;

class Catalog : public AdoTest {
protected:
    // `catalog` has its own initializer, so it exists before this body runs. It shares the
    // connection of `ado`, while `db` reaches the same database by itself.
    Catalog() { Must(catalog->put_ActiveConnection(Variant::Object(ado.get()))); }

    ComPtr<adox::Tables> piTables() { return Get(catalog, &adox::Catalog::get_Tables); }
    ComPtr<Table> piTable(std::string_view name) { return piItem(*piTables(), Text(name)); }

    static ComPtr<Table> piNewTable(std::string_view name) {
        ComPtr<Table> table = piCreate(adox::kTableClass);
        Must(table->put_Name(B(name).get()));
        return table;
    }

    // `size` is set as both length and precision, so that one number serves a text of 30
    // characters and a decimal of 12 digits.
    static ComPtr<Column> piNewColumn(std::string_view name, DataTypeEnum type, LONG size = 0) {
        ComPtr<Column> column = piCreate(adox::kColumnClass);
        Must(column->put_Name(B(name).get()));
        Must(column->put_Type(type));
        Must(column->put_DefinedSize(size));
        Must(column->put_Precision(size));
        Must(column->put_Attributes(adColNullable));
        return column;
    }

    // adEmpty and 0 tell nothing about the column, so its type and size come from the column
    // object.
    static HRESULT Append(const ComPtr<Table>& table, const ComPtr<Column>& column) {
        return Get(table, &Table::get_Columns)->Append(Variant::Object(column.get()), adEmpty, 0);
    }

    // Throws std::runtime_error when the database refuses the table, for example because the name
    // is taken.
    ComPtr<Table> piCreateTable(std::string_view name, std::string_view firstColumn = "a") {
        ComPtr<Table> table = piNewTable(name);
        Must(Append(table, piNewColumn(firstColumn, adInteger)));
        Must(piTables()->Append(Variant::Object(table.get())));
        return table;
    }

    // Only the last step, which reaches the database, returns its failure. A failure while the
    // index object is being built throws instead.
    static HRESULT AddIndex(const ComPtr<Table>& table, std::string_view name, const Row& columns,
                            bool isUnique) {
        const auto index = piCreate(adox::kIndexClass);
        Must(index->put_Name(B(name).get()));
        Must(index->put_Unique(isUnique));
        for (const std::string& column : columns)
            Must(Get(index, &adox::Index::get_Columns)->Append(Text(column), adInteger, 0));
        return Get(table, &Table::get_Indexes)->Append(Variant::Object(index.get()), Variant::Missing());
    }

    // Joins the names with commas, as in "y,x". Passing another getter reads something else of
    // each column, such as the related column of a foreign key.
    static std::string Names(const ComPtr<adox::Columns>& columns,
                             HRESULT (Column::*name)(BSTR*) = &Column::get_Name) {
        std::string names;
        for (const auto& column : Items(*columns)) names += (names.empty() ? "" : ",") + Get(column, name);
        return names;
    }

    // Shows an index as its name, "unique" if it is, and its columns in index order: "b and a
    // unique b,a", or "t b" for one that is not unique. A primary key shows as "primary" whatever
    // the database calls it, so one expectation serves all routes.
    static Row Indexes(const ComPtr<Table>& table) {
        Row shown;
        for (const auto& index : Items(*Get(table, &Table::get_Indexes))) {
            const std::string name =
                Get(index, &adox::Index::get_PrimaryKey) ? "primary" : Get(index, &adox::Index::get_Name);
            shown.push_back(name + (Get(index, &adox::Index::get_Unique) ? " unique " : " ") +
                            Names(Get(index, &adox::Index::get_Columns)));
        }
        return shown;
    }

    static ComPtr<ado::Property> piAutoIncrement(const ComPtr<Column>& column) {
        return piItem(*Get(column, &Column::get_Properties), Text("AutoIncrement"));
    }

    ComPtr<adox::Catalog> catalog = piCreate(adox::kCatalogClass);
};
ON_ROUTES(Catalog, kEachKnownRoute);

TEST_P(Catalog, ListsTablesAndViewsAndFindsEachByItsRawName) {
    // As a LIKE pattern "a%" would match all the names here that begin with a, and "a_c" would
    // match "abc" too. The last name holds each kind of quote, a question mark and a letter
    // outside ASCII.
    const Row names = {"a%", "a_c", "abc", "it's \"é\" `x`?"};
    for (const std::string& name : names) piCreateTable(name);
    db.Run("CREATE VIEW v AS SELECT * FROM abc");

    Row listed;
    for (const auto& table : Items(*piTables()))
        listed.push_back(Get(table, &Table::get_Name) + " " + Get(table, &Table::get_Type));
    // A view is listed among the tables as well, told apart by its type, while the catalog's views
    // hold nothing else.
    EXPECT_EQ(listed, (Row{"a% TABLE", "a_c TABLE", "abc TABLE", names[3] + " TABLE", "v VIEW"}));
    const auto views = Items(*Get(catalog, &adox::Catalog::get_Views));
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(Get(views[0], &adox::View::get_Name), "v");

    ComPtr<Table> table;
    for (const std::string& name : names) {
        EXPECT_EQ(Names(Get(piTable(name), &Table::get_Columns)), "a");
        Must(piTables()->Delete(Text(name)));
        // The tables go in the order of `names`, so "abc" still exists when "a_c" has just been
        // deleted. A lookup by pattern would find it here instead of failing.
        EXPECT_EQ(piTables()->get_Item(Text(name), table.put()), adErrItemNotFound) << name;
        EXPECT_EQ(piTables()->Delete(Text(name)), adErrItemNotFound) << name;
    }
    // Only the view is left by now, so 5 is past the end and gives the same error as an unknown
    // name.
    EXPECT_EQ(piTables()->get_Item(Int(5), table.put()), adErrItemNotFound);
    // Created with plain SQL after the catalog has already listed its tables, and still found.
    db.Run("CREATE TABLE later (a INTEGER)");
    EXPECT_EQ(Get(piTable("later"), &Table::get_Name), "later");
}

TEST_P(Catalog, CreatesEachTypeSoThatItIsDescribedAsItself) {
    // The type asked for, its size, and the type that is read back. Some come back as a relative:
    // adDecimal as adNumeric, adDate as adDBTimeStamp, and the narrow texts as wide ones.
    const std::tuple<DataTypeEnum, LONG, DataTypeEnum> kCases[] = {
        {adBoolean, 1, adBoolean},      {adUnsignedTinyInt, 1, adUnsignedTinyInt},
        {adSmallInt, 2, adSmallInt},    {adUnsignedBigInt, 8, adUnsignedBigInt},
        {adDouble, 8, adDouble},        {adDecimal, 12, adNumeric},
        {adDate, 8, adDBTimeStamp},     {adDBTime, 6, adDBTime},
        {adVarChar, 30, adVarWChar},    {adLongVarChar, 8, adLongVarWChar},
        {adVarBinary, 30, adVarBinary}, {adLongVarBinary, 8, adLongVarBinary},
    };
    const ComPtr<Table> table = piCreateTable("t");
    for (const auto& [type, size, described] : kCases) {
        // The number of the type makes the name, so adDate (7) is "c7", adDecimal (14) is "c14"
        // and adVarChar (200) is "c200" in the checks below.
        const std::string name = "c" + std::to_string(type);
        Must(Append(table, piNewColumn(name, type, size)));
        const auto column = piItem(*Get(table, &Table::get_Columns), Text(name));
        EXPECT_EQ(Get(column, &Column::get_Type), described) << name;
        EXPECT_EQ(Get(column, &Column::get_Attributes), adColNullable);
    }
    const Records records = ado.Select("SELECT * FROM t");
    // The milliseconds must survive, so a column type that keeps whole seconds would fail here.
    Must(records.Add({{"c7", Date("2024-03-01 10:11:12.345")}}));
    EXPECT_EQ(records.Shown("c7"), "DATE:2024-03-01 10:11:12.345");
    EXPECT_EQ(Get(records.piField("c200"), &ado::Field::get_DefinedSize), 30);
    EXPECT_EQ(Get(records.piField("c14"), &ado::Field::get_Precision), 12);
}

TEST_P(Catalog, ARefusedTypeLeavesTheObjectsReusable) {
    const ComPtr<Table> table = piNewTable("t");
    const ComPtr<Column> first = piNewColumn("a", adCurrency), second = piNewColumn("b", adVarChar);
    // The table is not in the database yet, so this only collects the column. The type is refused
    // when the whole table is appended.
    Must(Append(table, first));
    EXPECT_EQ(piTables()->Append(Variant::Object(table.get())), DB_E_BADTYPE);
    // The refused table still holds the column. It is taken out, given another type and put back,
    // with the same two objects throughout.
    Must(Get(table, &Table::get_Columns)->Delete(Int(0)));
    Must(first->put_Type(adDouble));
    Must(Append(table, first));
    Must(piTables()->Append(Variant::Object(table.get())));

    // Now the table is stored, so appending a column changes the database at once and the refusal
    // comes from this call.
    EXPECT_EQ(Append(table, second), DB_E_BADTYPE);
    Must(second->put_Type(adLongVarChar));
    Must(Append(table, second));
    EXPECT_EQ(Names(Get(piTable("t"), &Table::get_Columns)), "a,b");

    db.Run("INSERT INTO t (a) VALUES (1)");
    EXPECT_THROW(piCreateTable("t"), std::runtime_error);
    // The row from before the second attempt shows that the existing table was not replaced.
    EXPECT_EQ(db.Run("SELECT COUNT(*) FROM t"), Rows{{"1"}});
}

TEST_P(Catalog, AnAutomaticIdentifierNeedNotComeFirst) {
    const ComPtr<Table> table = piCreateTable("t");
    const ComPtr<Column> id = piNewColumn("id", adUnsignedBigInt), second = piNewColumn("id2", adInteger);
    // -1 is VARIANT_TRUE as a 16-bit integer, which the property must accept as a truth value.
    for (const auto& column : {id, second}) Must(piAutoIncrement(column)->put_Value(Variant::Int16(-1)));
    // The unsigned type is refused for an automatic column, and the same object succeeds once its
    // type is adBigInt.
    EXPECT_EQ(Append(table, id), DB_E_BADTYPE);
    Must(id->put_Type(adBigInt));
    Must(Append(table, id));
    // The table already has `id`, and a second automatic column is refused.
    EXPECT_TRUE(FAILED(Append(table, second)));

    db.Run("INSERT INTO t (a) VALUES (7), (8)");
    EXPECT_EQ(db.Run("SELECT * FROM t ORDER BY id"), (Rows{{"7", "1"}, {"8", "2"}}));
    // The column was created as "id" and is looked up as "ID", so case does not matter here.
    EXPECT_EQ(Show(Get(piAutoIncrement(piItem(*Get(piTable("t"), &Table::get_Columns), Text("ID"))),
                       &ado::Property::get_Value)),
              "true");

    // It is never worth a table's rows.
    const ComPtr<Table> filled = piCreateTable("u");
    db.Run("INSERT INTO u VALUES (1)");
    // Whether the append succeeds is left open. The row must be there either way.
    Append(filled, id);
    EXPECT_EQ(db.Run("SELECT a FROM u"), Rows{{"1"}});
}

TEST_P(Catalog, IndexesKeepTheirNamesAndComePrimaryFirst) {
    // Both tables get indexes of the same names, and one of those is also the name of a table.
    // SQLite keeps tables and indexes in one namespace, so the names read back must not depend on
    // how they are stored there.
    for (const char* name : {"t", "u"}) {
        db.Run(std::string("CREATE TABLE ") + name +
               " (a INTEGER, b INTEGER, c INTEGER, PRIMARY KEY (c, a))");
        const ComPtr<Table> table = piTable(name);
        Must(AddIndex(table, "t", {"b"}, false));
        Must(AddIndex(table, "b and a", {"b", "a"}, true));
        EXPECT_TRUE(FAILED(AddIndex(table, "it's", {"what's"}, false)));
        // "t" was added before "b and a" but comes after it. The primary key's columns follow the
        // key, c before a, and not the table.
        EXPECT_EQ(Indexes(piTable(name)), (Row{"primary unique c,a", "b and a unique b,a", "t b"}));
    }
    // In SQLite such a column is the row's own number and has no index behind it, yet the key must
    // be listed like any other.
    db.Run("CREATE TABLE v (id INTEGER PRIMARY KEY)");
    EXPECT_EQ(Indexes(piTable("v")), Row{"primary unique id"});
}

TEST_P(Catalog, ReadsForeignKeysWithTheirColumnsAndRules) {
    db.Run("CREATE TABLE p (a INTEGER, b INTEGER, PRIMARY KEY (b, a))");
    // For SQLite the reference leaves out the columns of p, so they have to be taken from its
    // primary key, in the order b, a. Thus y belongs to b and x to a.
    db.Run(std::string("CREATE TABLE c (id INTEGER PRIMARY KEY, x INTEGER, y INTEGER, up INTEGER,"
                       " FOREIGN KEY (y, x) REFERENCES p ") +
           (db.isSqlite() ? "" : "(b, a)") +
           " ON UPDATE CASCADE ON DELETE SET NULL, FOREIGN KEY (up) REFERENCES c (id))");
    using adox::Key;
    Row shown;
    for (const auto& key : Items(*Get(piTable("c"), &Table::get_Keys))) {
        EXPECT_EQ(Get(key, &Key::get_Type), adKeyForeign);
        const auto columns = Get(key, &Key::get_Columns);
        shown.push_back(Names(columns) + " > " + Get(key, &Key::get_RelatedTable) + " " +
                        Names(columns, &Column::get_RelatedColumn) + " " +
                        std::to_string(Get(key, &Key::get_UpdateRule)) +
                        std::to_string(Get(key, &Key::get_DeleteRule)));
    }
    // The digits are the update rule and the delete rule: 1 is cascade, 2 is set null and 0 is no
    // action. The second key refers to its own table.
    EXPECT_EQ(shown, (Row{"y,x > p b,a 12", "up > c id 00"}));
    // p has a primary key, but the keys hold only foreign ones.
    EXPECT_TRUE(Items(*Get(piTable("p"), &Table::get_Keys)).empty());
}

TEST(Enumerator, ListsTheProvidersIntoTheCallersBindings) {
    ComPtr<IRowset> rowset;
    ComPtr<IAccessor> accessors;
    Must(piCreate(oledb::kEnumeratorClass)
             ->GetSourcesRowset(nullptr, oledb::kRowsetId, 0, nullptr,
                                reinterpret_cast<IUnknown**>(rowset.put())));
    Must(rowset->QueryInterface(oledb::kAccessorId, accessors.putVoid()));

    struct Buffer {
        DBSTATUS status;
        char name[8];
    } buffer;
    // Windows' binding has more fields than ours, which stay empty.
    DBBINDING binding{};
    binding.iOrdinal = 1;
    binding.obValue = offsetof(Buffer, name);
    binding.obStatus = offsetof(Buffer, status);
    binding.dwPart = DBPART_VALUE | DBPART_STATUS;
    binding.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
    // Eight bytes include the closing zero. "MSDASQL" just fits with its seven letters, while
    // "MySQLProv" is cut to "MySQLPr" and reported as truncated.
    binding.cbMaxLen = sizeof buffer.name;
    binding.wType = DBTYPE_STR;
    HACCESSOR accessor = 0;
    Must(accessors->CreateAccessor(DBACCESSOR_ROWDATA, 1, &binding, sizeof buffer, &accessor, nullptr));

    Row listed;
    // `rows` points at `row`, so the provider writes the handle there instead of allocating an
    // array.
    HROW row = 0, *rows = &row;
    // The end of the rowset is reported by DB_S_ENDOFROWSET, which is a success code too. The loop
    // therefore compares with S_OK.
    for (DBCOUNTITEM count = 0; rowset->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &count, &rows) == S_OK;) {
        Must(rowset->GetData(row, accessor, &buffer));
        listed.push_back(buffer.name + std::string(buffer.status == DBSTATUS_S_TRUNCATED ? "..." : ""));
    }
    EXPECT_EQ(listed, (Row{"MSDASQL", "MySQLPr..."}));
}

}  // namespace
}  // namespace zdoldb::test
