#include <cmath>

#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using ado::Field;

class FieldValues : public AdoTest {
protected:
    Records NewTable(const std::string& type) {
        ado.Run("DROP TABLE IF EXISTS t");
        ado.Run("CREATE TABLE t (v " + type + ")");
        return ado.Select("SELECT v FROM t");
    }

    size_t nRows(const std::string& condition, const Parameters& parameters = {}) {
        return ado.Select("SELECT v FROM t WHERE " + condition, parameters).FirstColumn().size();
    }
};
ON_ROUTES(FieldValues, kEachKnownRoute);

TEST_P(FieldValues, AreDescribedAsDeclaredAlsoInAJoin) {
    struct Case {
        const char* declaration;
        DataTypeEnum type;
        ADO_LONGPTR size;
        int precision = 0;
        int scale = 0;
    };
    const Case kCases[] = {
        {"TINYINT", adTinyInt, 1, 3},
        {"SMALLINT UNSIGNED", adUnsignedSmallInt, 2, 5},
        {"INTEGER", adInteger, 4, 10},
        {"BIGINT", adBigInt, 8, 19},
        {"BIT", adBoolean, 2, 1},
        {"DOUBLE", adDouble, 8, 15},
        {"DECIMAL(12, 4)", adNumeric, 19, 12, 4},
        {"DATE", adDBDate, 6, 10},
        {"TIME(3)", adDBTime, 6, 12, 3},
        {"DATETIME(3)", adDBTimeStamp, 16, 23, 3},
        {"VARCHAR(255)", adVarWChar, 255},
        {"VARBINARY(16)", adVarBinary, 16},
        {"TEXT", adLongVarWChar, -1},
        {"BLOB", adLongVarBinary, -1},
    };
    for (const Case& expected : kCases) {
        NewTable(expected.declaration);
        for (const char* sql : {"SELECT v AS w FROM t", "SELECT t.v AS w FROM t, t u"}) {
            SCOPED_TRACE(std::string(expected.declaration) + " in " + sql);
            const auto field = ado.Select(sql).piField("w");
            EXPECT_EQ(Get(field, &Field::get_Type), expected.type);
            EXPECT_EQ(Get(field, &Field::get_DefinedSize), expected.size);
            EXPECT_EQ(Get(field, &Field::get_Precision), expected.precision);
            EXPECT_EQ(Get(field, &Field::get_NumericScale), expected.scale);
            EXPECT_EQ((Get(field, &Field::get_Attributes) & adFldLong) != 0, expected.size == -1);
        }
    }
}

// Each value is put into a field and sent as a parameter, and is then sought by what it has become.
TEST_P(FieldValues, ComeBackAsTheirColumnHoldsThem) {
    struct Case {
        std::string type;
        Variant value;
        std::string shown;
        bool isAlsoParameter = true;
    };
    const std::string text = "é😀'\\" + std::string(900, 'x');
    std::vector<Case> cases = {
        {"TINYINT", Int(-128), "I1:-128"},
        {"TINYINT UNSIGNED", Int(255), "UI1:255"},
        {"SMALLINT", Variant::Bool(true), "I2:1"},
        {"INTEGER", Text("-2147483648"), "I4:-2147483648"},
        {"INTEGER UNSIGNED", Decimal("4294967295"), "UI4:4294967295"},
        {"BIGINT", Decimal("-9223372036854775808"), "DECIMAL:-9223372036854775808"},
        {"BIGINT", Decimal("9223372036854775807"), "DECIMAL:9223372036854775807"},
        {"BIT", Variant::Bool(true), "true"},
        {"BIT", Variant::Bool(false), "false"},
        {"DOUBLE", Variant::Double(0.1 + 0.2), "R8:0.30000000000000004"},
        {"DOUBLE", Variant::Double(1.7976931348623157e308), "R8:1.7976931348623157e+308"},
        {"DOUBLE", Variant::Double(123456789012345.67), "R8:123456789012345.67"},
        {"DOUBLE", Int(3), "R8:3"},
        {"DECIMAL(15,4)", Variant::Currency(CY{.int64 = -123456789012345}), "DECIMAL:-12345678901.2345"},
        {"DECIMAL(5,2)", Variant::Double(2.339), "DECIMAL:2.34", false},
        {"DATE", Date("1850-06-15 23:59:59.750"), "DATE:1850-06-15 00:00:00.000"},
        {"TIME(3)", Date("23:59:59.750"), "DATE:1899-12-30 23:59:59.750"},
        {"DATETIME(3)", Date("1850-06-15 23:59:59.750"), "DATE:1850-06-15 23:59:59.750"},
        {"DATETIME(3)", Text("9999-12-31 23:59:59.999"), "DATE:9999-12-31 23:59:59.999"},
        {"VARCHAR(3)", Text("😀😀😀"), "BSTR:😀😀😀"},
        {"VARCHAR(1000)", Text(text), "BSTR:" + text},
        {"VARCHAR(9)", Text(""), "BSTR:"},
        {"VARCHAR(9)", Text("007"), "BSTR:007"},
        {"VARCHAR(9)", Int(12), "BSTR:12"},
        {"TEXT", Text(text), "BSTR:" + text},
        {"VARBINARY(9)", Bytes({"\0'\xFF", 3}), {"BYTES:\0'\xFF", 9}},
        {"VARBINARY(16)", Text("{30313233-3435-3637-3839-616263646566}"), "BYTES:0123456789abcdef"},
        {"VARBINARY(1000)", Bytes(text), "BYTES:" + text},
        {"BLOB", Bytes(""), "BYTES:"},
        {"BLOB", Variant::Null(), "NULL"},
        {"DATE", Variant::Null(), "NULL"},
    };
    if (!db.isSqlite()) {
        cases.push_back({"BIGINT UNSIGNED", Decimal("18446744073709551615"), "DECIMAL:18446744073709551615"});
        cases.push_back({"DECIMAL(28,10)", Decimal("123456789012345678.0123456789"),
                         "DECIMAL:123456789012345678.0123456789"});
        cases.push_back({"DECIMAL(38,10)", Text("-1234567890123456789012345678.0123456789"),
                         "BSTR:-1234567890123456789012345678.0123456789"});
        cases.push_back({"FLOAT", Variant::Double(0.1234567), "R4:0.1234567", false});
        cases.push_back({"DATETIME", Date("2024-03-01 10:11:12.999"), "DATE:2024-03-01 10:11:12.000"});
        cases.push_back({"CHAR(5)", Text("a "), "BSTR:a"});
        cases.push_back({"BINARY(2)", Bytes("a"), {"BYTES:a\0", 8}});
    }
    for (const auto& [type, value, shown, isAlsoParameter] : cases) {
        SCOPED_TRACE(type + " " + shown);
        const Records records = NewTable(type);
        Must(records.Add({{"v", value}}));
        EXPECT_EQ(records.Shown("v"), shown);
        if (isAlsoParameter) ado.Run("INSERT INTO t (v) VALUES (?)", {value});

        const Row stored(1 + isAlsoParameter, shown);
        EXPECT_EQ(ado.Select("SELECT v FROM t").FirstColumn(), stored);
        if (!value.isNull()) {
            EXPECT_EQ(nRows("v = ?", {Get(records.piField("v"), &Field::get_Value)}), stored.size());
        }
        Must(records->Delete(adAffectCurrent));
    }
}

TEST_P(FieldValues, ThatWouldNotBeKeptAreRefused) {
    std::vector<std::tuple<std::string, Variant, HRESULT>> cases = {
        {"INTEGER", Text("seven"), DB_E_CANTCONVERTVALUE},
        {"BIGINT", Decimal("9223372036854775808"), DB_E_DATAOVERFLOW},
        {"DOUBLE", Variant::Double(std::nan("")), DB_E_CANTCONVERTVALUE},
        {"DATE", Text("2023-02-29"), DB_E_CANTCONVERTVALUE},
        {"VARCHAR(3)", Text("abcd"), DB_E_DATAOVERFLOW},
        {"VARCHAR(3)", Variant::Text(std::u16string(1, 0xD800)), DB_E_CANTCONVERTVALUE},
        {"VARBINARY(3)", Bytes("abcd"), DB_E_DATAOVERFLOW},
    };
    // Too wide for a DECIMAL, a number's text keeps its digits, so it must fit the column as it is.
    for (const char* wide : {"12345678901234567890123456789", "1234567890123456789.01234567891"})
        cases.push_back({"DECIMAL(38,10)", Text(wide), DB_E_DATAOVERFLOW});
    if (db.isSqlite()) {
        cases.push_back(
            {"DECIMAL(38,10)", Text("1234567890123456789012345678.0123456789"), DB_E_DATAOVERFLOW});
        cases.push_back({"DECIMAL(28,10)", Decimal("1234567.123456789"), DB_E_DATAOVERFLOW});
        cases.push_back({"TEXT", Text({"a\0b", 3}), DB_E_CANTCONVERTVALUE});
    } else {
        cases.push_back({"TINYINT", Int(128), DB_E_DATAOVERFLOW});
    }
    for (const auto& [type, value, result] : cases) {
        EXPECT_EQ(NewTable(type).Add({{"v", value}}), result) << type;
        EXPECT_EQ(db.Run("SELECT * FROM t"), Rows{}) << type;
    }
}

TEST_P(FieldValues, DatesCompareByTheirMomentHoweverTheyAreSpelt) {
    NewTable("DATETIME(3)");
    db.Run(
        "INSERT INTO t VALUES ('2024-02-29 23:59:59.999'), ('2024-03-01'), ('2024-03-01 00:00:00'),"
        " ('2024-03-01 00:00:00.000'), ('2024-03-01 00:00:00.001'), ('2024-03-01 10:00:00')");
    const std::pair<std::string, size_t> kCases[] = {
        {"v = #", 3},
        {"t.v<>#", 3},
        {"v < #", 1},
        {"v <= #", 4},
        {"v > #", 2},
        {"v >= #", 5},
        {"v BETWEEN # AND #", 3},
        {"NOT v = # AND v IS NOT NULL", 3},
    };
    for (const auto& [condition, count] : kCases) {
        for (const std::string operand : {"?", "{d '2024-03-01'}", "{ts '2024-03-01 00:00:00.000'}"}) {
            std::string sql;
            Parameters parameters;
            for (const char c : condition) {
                sql += c == '#' ? operand : std::string(1, c);
                if (c == '#' && operand == "?") parameters.push_back(Date("2024-03-01"));
            }
            EXPECT_EQ(nRows(sql, parameters), count) << sql;
        }
    }

    NewTable("DATE");
    ado.Run("INSERT INTO t VALUES ({d '2024-01-01'}), (?)", {Date("2024-01-02 10:00")});
    ado.Run("UPDATE t SET v = ? WHERE v IN (?, ?)",
            {Date("2024-03-01"), Date("2023-01-01"), Date("2024-01-01")});
    EXPECT_EQ(db.Run("SELECT v FROM t ORDER BY v"), (Rows{{"2024-01-02"}, {"2024-03-01"}}));
    EXPECT_EQ(nRows("v < ?", {Date("2024-03-01 10:00")}), 2u);

    NewTable("TIME");
    db.Run("INSERT INTO t VALUES ('10:11:12')");
    EXPECT_EQ(nRows("v = ? AND v = {t '10:11:12.000'}", {Date("10:11:12")}), 1u);
}

TEST_P(FieldValues, NumbersCompareAsNumbersAndExactly) {
    NewTable("DECIMAL(28,2)");
    db.Run("INSERT INTO t VALUES (2.5), (9007199254740993)");
    EXPECT_EQ(nRows("v * 2 > ?", {Decimal("10.5")}), 1u);
    EXPECT_EQ(nRows("v > ?", {Decimal("2.499")}), 2u);
    EXPECT_EQ(nRows("v = ?", {Decimal("9007199254740992")}), 0u);
    EXPECT_EQ(nRows("v = ?", {Decimal("9007199254740993.01")}), 0u);
    EXPECT_EQ(ado.Select("SELECT COUNT(*) + 5000000000 AS n FROM t").Shown("n"), "DECIMAL:5000000002");
}

TEST_P(FieldValues, LongOnesGoInAndOutInChunks) {
    constexpr LONG kChunk = 0x100000;
    const auto chunks = [](const ComPtr<Field>& field, LONG length, int count) {
        Row shown;
        for (Variant chunk; count-- > 0; shown.push_back(Show(chunk)))
            Must(field->GetChunk(length, chunk.put()));
        return shown;
    };

    const std::string a(kChunk, '\0'), b(kChunk, '\xFF');
    Records records = NewTable("LONGBLOB");
    ComPtr<Field> field = records.piField("v");
    Must(records.Add({{"v", Bytes("replaced")}}));
    for (const std::string& chunk : {a, b, std::string()}) Must(field->AppendChunk(Bytes(chunk)));
    Must(records.Change({}));

    records = ado.Select("SELECT v FROM t");
    field = records.piField("v");
    EXPECT_EQ(Get(field, &Field::get_ActualSize), 2 * kChunk);
    EXPECT_TRUE(chunks(field, kChunk, 4) == (Row{"BYTES:" + a, "BYTES:" + b, "NULL", "BYTES:" + a}));
    Must(records->MoveFirst());
    EXPECT_TRUE(chunks(field, kChunk, 1) == Row{"BYTES:" + a});

    // The second chunk ends inside a surrogate pair.
    const std::u16string units = u"é😀" + std::u16string(kChunk, u'€');
    const std::string_view raw(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
    records = NewTable("LONGTEXT");
    Must(records->AddNew(Variant::Missing(), Variant::Missing()));
    for (const Variant& chunk : {Text("a"), Bytes(raw.substr(0, 4)), Bytes(raw.substr(4))}) {
        Must(records.piField("v")->AppendChunk(chunk));
    }
    Must(records.Change({}));

    records = ado.Select("SELECT v FROM t");
    field = records.piField("v");
    EXPECT_EQ(Get(field, &Field::get_ActualSize), 2 * (kChunk + 4));
    const Row expected = {"BSTR:a" + ToUtf8(units.substr(0, kChunk - 1)), "BSTR:€€€€"};
    EXPECT_TRUE(chunks(field, kChunk, 3) == (Row{expected[0], expected[1], expected[0]}));
}

TEST(Sqlite, AValueThatBreaksItsDeclarationComesAsWhatItIs) {
    TestDatabase db(Route::Sqlite);
    db.Run("CREATE TABLE t (n INTEGER, s VARCHAR(2), d DATE)");
    db.Run("INSERT INTO t VALUES ('none', ?, 'soon'), (5000000000, 1, 0), (1.5, NULL, NULL)",
           {std::string(600, 'x')});
    const Client ado(db);
    EXPECT_EQ(ado.Select("SELECT n FROM t").FirstColumn(),
              (Row{"BSTR:none", "DECIMAL:5000000000", "R8:1.5"}));
    EXPECT_EQ(ado.Select("SELECT s FROM t").FirstColumn(),
              (Row{"BSTR:" + std::string(600, 'x'), "BSTR:1", "NULL"}));
    EXPECT_EQ(ado.Select("SELECT d FROM t").FirstColumn(), (Row{"BSTR:soon", "BSTR:0", "NULL"}));

    for (const Records records = ado.Select("SELECT * FROM t"); !records.bIsAt(&ado::Recordset::get_EOF);
         Must(records->MoveNext())) {
        Must(records->Delete(adAffectCurrent));
    }
}

}  // namespace
}  // namespace zdoldb::test
