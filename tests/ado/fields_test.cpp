// The fields of a recordset that opens one result after another.
#include "tests/ado/fixture.h"

namespace zdoldb::test {
namespace {

using ado::Field;
using ado::Recordset;

class Fields : public AdoTest {
protected:
    Fields() {
        db.Run("CREATE TABLE t (id " + db.AutomaticKey() + ", name VARCHAR(9), price DOUBLE)");
        db.Run("INSERT INTO t (id, name, price) VALUES (7, 'tea', 2.5)");
    }

    // Closes it, when it is open, and opens it on another statement.
    static void Reopen(const Records& records, const Client& client, std::string_view sql) {
        if (Get(records, &Recordset::get_State) == adStateOpen) Must(records->Close());
        Must(records->Open(Text(sql), Variant::Object(client.get()), adOpenKeyset, adLockOptimistic,
                           adCmdText));
    }

    // Its name, type and value.
    static std::string Described(const ComPtr<Field>& field) {
        return Get(field, &Field::get_Name) + " " + std::to_string(Get(field, &Field::get_Type)) + " " +
               Show(Get(field, &Field::get_Value));
    }

    static std::string Described(const Records& records) {
        std::string text;
        for (const ComPtr<Field>& field : Items(*Get(records, &Recordset::get_Fields)))
            text += Described(field) + "; ";
        return text;
    }

    Records records{piCreate(ado::kRecordsetClass)};
};
ON_ROUTES(Fields, kEachKnownRoute);

// A result answers the same objects each time, and the next result describes its own fields through them.
TEST_P(Fields, OfEachResultAnswerForThatResult) {
    const char* kStatements[] = {"SELECT id, name, price FROM t", "SELECT price, id FROM t",
                                 "SELECT name FROM t", "SELECT id, name, price FROM t"};
    for (const char* sql : kStatements) {
        Reopen(records, ado, sql);
        const ComPtr<ado::Fields> fields = Get(records, &Recordset::get_Fields);
        EXPECT_EQ(Get(records, &Recordset::get_Fields).get(), fields.get()) << sql;
        EXPECT_EQ(piItem(*fields, Int(0)).get(), piItem(*fields, Int(0)).get()) << sql;
        EXPECT_EQ(Described(records), Described(ado.Select(sql))) << sql;
    }
}

// What a caller holds of the last result does not turn into a part of the next.
TEST_P(Fields, ThatACallerHoldsKeepTheirResult) {
    Reopen(records, ado, "SELECT id, name FROM t");
    const ComPtr<Field> name = piItem(*Get(records, &Recordset::get_Fields), Int(1));
    const DataTypeEnum nameType = Get(name, &Field::get_Type);
    const ComPtr<ado::Property> isIdentity =
        piItem(*Get(piItem(*Get(records, &Recordset::get_Fields), Int(0)), &Field::get_Properties),
               Text("ISAUTOINCREMENT"));

    const char* next = "SELECT price, id FROM t";
    Reopen(records, ado, next);
    EXPECT_EQ(Described(records), Described(ado.Select(next)));
    EXPECT_EQ(Get(name, &Field::get_Name), "name");
    EXPECT_EQ(Get(name, &Field::get_Type), nameType);
    EXPECT_EQ(name->get_Value(Variant().put()), adErrObjectClosed);
    EXPECT_EQ(Show(Get(isIdentity, &ado::Property::get_Value)), "true");

    const ComPtr<ado::Fields> fields = Get(records, &Recordset::get_Fields);
    const char* last = "SELECT name FROM t";
    Reopen(records, ado, last);
    EXPECT_EQ(Described(records), Described(ado.Select(last)));
    EXPECT_EQ(Get(fields, &ado::Fields::get_Count), 2);
    EXPECT_EQ(Get(piItem(*fields, Int(0)), &Field::get_Name), "price");
}

// A field that serves the next result starts its chunks afresh, and reports to the connection of that result.
TEST_P(Fields, ThatServeTheNextResultForgetTheLast) {
    Reopen(records, ado, "SELECT name FROM t");
    Variant chunk;
    Must(piItem(*Get(records, &Recordset::get_Fields), Int(0))->GetChunk(2, chunk.put()));
    EXPECT_EQ(Show(chunk), "BSTR:te");

    const Client other(db);
    Reopen(records, other, "SELECT name FROM t");
    const ComPtr<Field> field = piItem(*Get(records, &Recordset::get_Fields), Int(0));
    Must(field->GetChunk(2, chunk.put()));
    EXPECT_EQ(Show(chunk), "BSTR:te");

    Must(records->MoveNext());
    EXPECT_EQ(field->get_Value(Variant().put()), adErrNoCurrentRecord);
    EXPECT_THAT(other.ErrorText(), testing::HasSubstr("no current record"));
    EXPECT_EQ(ado.ErrorText(), "");
}

}  // namespace
}  // namespace zdoldb::test
