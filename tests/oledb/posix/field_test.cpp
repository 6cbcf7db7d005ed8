// A field: the item that it makes, and its value whole, in chunks and in a file.
#include "oledb/column_buffer.h"

#include "host/table_builder.h"
#include "tests/oledb/posix/scripted_connection.h"
#include "tests/support/show_variant.h"
#include "tests/support/temp_folder.h"

namespace zdoldb::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Tests take the chunk size from the class, so their sizes stay right around its borders if it
// changes.
constexpr size_t kChunk = CAdoFieldInfo::kChunkSize;
constexpr LONG kLong = adFldLong | adFldUpdatable;

// No two chunks are alike.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // 251 is prime, so the pattern does not fall into step with a chunk unless its size is a
    // multiple of 251, and a chunk lost, repeated or swapped alters the bytes.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// A field belongs to the cursor that made it. The fixture keeps the latest one in m_rows, so a
// field returned by Canned can be used until the next call of Canned or Written.
class AdoField : public ScriptedConnection {
protected:
    // Makes a result of one field and one row; the statement text is merely the key that the
    // canned rows answer to.
    CAdoFieldInfo& Canned(CannedField field, Variant value = Variant::Null()) {
        provider.Can("CANNED", {{std::move(field)}, {{std::move(value)}}});
        m_rows = Open(u"CANNED");
        return m_rows->GetFieldInfo(0);
    }

    // The sizes of the chunks that `write` appends to a blob, and what the blob then holds.
    std::pair<std::vector<size_t>, std::string> Written(const std::function<void(CAdoFieldInfo&)>& write) {
        Run(u"CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, data BLOB)");
        // The old content is a byte that no test writes alone, so a write that changes nothing is
        // noticed.
        Run(u"REPLACE INTO t VALUES (1, X'FF')");
        m_rows = Open(u"SELECT id, data FROM t");
        // From here the log holds just the calls of the write and of the update that follows.
        provider.calls.clear();
        write(m_rows->GetFieldInfo(1));
        m_rows->UpdateRecord();

        std::vector<size_t> chunks;
        for (const ProviderCall& call : provider.CallsOf("Field.AppendChunk"))
            chunks.push_back(SafeArrayLock(call.arguments[0].parray).bytes().size());
        // Reads back through a second recordset, which shows what was stored and not what the
        // first one still holds.
        return {chunks, Read(Open(u"SELECT data FROM t")->GetFieldInfo(0))};
    }

    static std::string Read(const CAdoFieldInfo& field) {
        // Starts from an old value, so a read that forgets to set the value, or to make it NULL,
        // shows up as "stale".
        CNatTypedValue value = CNatTypedValue::FromBytes(BytesOf("stale"));
        field.ReadFieldValue(value);
        return value.isNull() ? "NULL" : StringOf(value.bytes());
    }

    TempFolder folder;

private:
    Ref<CAdoCursor> m_rows;
};

TEST_F(AdoField, MakesTheItemThatHoldsItsValues) {
    using enum ColumnType;
    constexpr TextView kDbase = u"Microsoft.Jet.OLEDB.4.0;Extended Properties=dBase IV;";
    const auto numeric = [](BYTE precision, BYTE scale) {
        return CannedField{"f", adNumeric, 19, 0, precision, scale};
    };
    // Text sizes include the terminator: 10 characters take 11 bytes, 50 wide ones (50 + 1) * 2 =
    // 102. A counted binary has two bytes for its count, 65535 + 2. A decimal lists the digits
    // before and after the point, so (10,2) gives 8 and 2. A scale above the precision is dropped,
    // as in (5,7), and a precision of 40 is too much for a decimal and becomes a double.
    const struct {
        TextView provider;
        CannedField field;
        ColumnShape item;
    } kCases[] = {
        {u"P", {"f", adChar, 10}, {Text, 11}},
        {u"P", {"f", adVarChar, -1}, {TextMemo, 8}},
        {u"P", {"f", adVarWChar, 50}, {UnicodeText, 102}},
        {kDbase, {"f", adVarWChar, 50}, {Text, 51}},
        {u"P", {"f", adVarWChar, 65535}, {UnicodeText, 131072}},
        {u"MySQLProv", {"f", adVarWChar, 65535}, {UnicodeMemo, 8}},
        {u"MySQLProv", {"f", adVarBinary, 65535}, {CountedBinary, 65537}},
        {u"P", {"f", adVarBinary, -1}, {BinaryMemo, 8}},
        {u"P", {"f", adDate}, {Date, 9}},
        {kDbase, {"f", adDate}, {DateTime, 8}},
        {u"P", {"f", adDBTime}, {Time, 7}},
        {u"P", {"f", adCurrency}, {Currency, 10}},
        {u"P", {"f", adBigInt}, {Int64, 8}},
        {u"P", numeric(10, 2), {Decimal, 5, 8, 2}},
        {u"P", numeric(38, 0), {Decimal, 16, 38, 0}},
        {u"P", numeric(0, 0), {Decimal, 18}},
        {u"P", numeric(5, 7), {Decimal, 3, 5, 0}},
        {u"P", numeric(40, 0), {Double, 8}},
    };
    for (const auto& column : kCases) {
        // The same field can map differently under another provider: a wide text of 50 is
        // single-byte text for dBase.
        Connect({.provider = column.provider});
        EXPECT_EQ(Canned(column.field).MapAdoTypeToItemType(), column.item) << "case " << &column - kCases;
    }

    // A property that answers 1 marks the integer as an identifier that the database assigns.
    provider.On("Property.get_Value").Once().Answer(Variant::Int16(1));
    EXPECT_EQ(Canned({"f", adInteger}).MapAdoTypeToItemType().type, AutoId32);
    // The properties are a mere hint; if asking for them faults, the field is still usable as a
    // plain integer.
    provider.On("Field.get_Properties").Crash();
    EXPECT_EQ(Canned({"f", adInteger}).MapAdoTypeToItemType().type, Int32);
    EXPECT_EQ(Thrown([&] {
                  Canned({"f", adIDispatch}).MapAdoTypeToItemType();
              }).nGetId(),
              Err::UnsupportedAdoType);
}

TEST_F(AdoField, AnErrorNamesItWhenItsNameCanBeRead) {
    Variant value;
    provider.On("Field.get_Value").Of("price").Refuse(E_FAIL);
    const _CXErrorModule17 error = Thrown([&] { Canned({"price", adCurrency}).GetFieldValue(value); });
    EXPECT_EQ(error.nGetId(), Err::FieldReadFailed);
    EXPECT_THAT(ToUtf8(error.pszGetMessage()), testing::AllOf(HasSubstr("price"), HasSubstr("adCurrency")));

    // Now the name that the message wants cannot be had either. The error must remain the failed
    // read, not the failure to describe it; asking for the name directly does report its own
    // error.
    provider.On("Field.get_Name").Refuse(E_FAIL);
    EXPECT_EQ(Thrown([&] { Canned({"price"}).GetFieldValue(value); }).nGetId(), Err::FieldReadFailed);
    EXPECT_EQ(Thrown([&] { Canned({"price"}).pszGetColumnName(); }).nGetId(), Err::StructureReadFailed);
    EXPECT_EQ(Thrown([&] { Open(u"CANNED")->GetFieldInfo(1); }).nGetId(), Err::StructureReadFailed);
}

TEST_F(AdoField, ARowCostsOneCallForEachField) {
    const Ref<CAdoCursor> rows = Open(u"SELECT 1, 'a'");
    const auto value = MakeRef<CNatOleDbColumnBuffer>(&Db());
    // The same buffer takes the number and then the text, as its type is one that can hold either.
    value->SetEmbedded(TypeCode::VmString);
    provider.calls.clear();
    EXPECT_TRUE(bFetchRowValues(*rows, *value, 0, nullptr) && bFetchRowValues(*rows, *value, 1, nullptr));
    // One call for each of the two values: name, type and size must be known by now and not be
    // asked for again with each row.
    EXPECT_EQ(provider.calls.size(), 2u);
}

TEST_F(AdoField, AResultAsksForItsFieldsOnce) {
    // Opens the connection beforehand, so that its own calls are not in the log.
    Db();
    provider.calls.clear();
    Open(u"SELECT 1, 'a', 2.5");
    EXPECT_EQ(provider.CallsOf("Recordset.get_Fields").size(), 1u);
}

// A recordset that opens one result after another describes the fields of each, though the objects that
// served the last result may serve the next.
TEST_F(AdoField, EachResultOfARecordsetHasItsOwnFields) {
    Run(u"CREATE TABLE u (id INTEGER PRIMARY KEY, name VARCHAR(9), price DOUBLE)");
    Run(u"INSERT INTO u VALUES (7, 'tea', 2.5)");
    // Puts name, ADO type and value of each field into one text, so that anything left over from
    // an earlier result makes a difference.
    const auto described = [](const CAdoCursor& rows, uint32_t count) {
        std::string text;
        for (uint32_t i = 0; i < count; ++i) {
            const CAdoFieldInfo& field = rows.GetFieldInfo(i);
            Variant value;
            field.GetFieldValue(value);
            text += ToUtf8(field.pszGetColumnName()) + " " + std::to_string(field.nGetColumnAdoType()) + " " +
                    Show(value) + "; ";
        }
        return text;
    };
    const auto reused = MakeRef<CAdoCursor>(Ado(), kNoCacheSize);
    // The second statement swaps columns and the last has fewer, so an old field at the same index
    // would have the wrong name and type.
    for (const TextView sql :
         {u"SELECT id, name, price FROM u", u"SELECT price, id FROM u", u"SELECT name FROM u"}) {
        ASSERT_TRUE(reused->bOpenTableRecordset(*Sql(sql), {}));
        // The list has to be built again after each opening; the cursor opened afresh serves as
        // the model.
        const uint32_t count = reused->BuildFieldList();
        EXPECT_EQ(described(*reused, count), described(*Open(sql), count)) << ToUtf8(sql);
    }
    // The last result has a single field. Index 1 was valid for the results before it and must not
    // find their field.
    EXPECT_EQ(Thrown([&] { reused->GetFieldInfo(1); }).nGetId(), Err::StructureReadFailed);
}

// The value buffer of a record's column: over its slot, which holds what an earlier row left there.
struct ColumnSlot {
    ColumnSlot(CNatOleDbConnection& connection, ColumnType type, uint32_t length)
        : table(host::TableBuilder(u"t").Column(u"item", type, length).Build()),
          value(MakeRef<CNatOleDbColumnBuffer>(&connection)) {
        const auto item = HostRef<IItemDesc>::Adopt(table->piFindItem(u"item"));
        // Fills the slot with a known byte, so that bytes left untouched can be told from bytes
        // that were cleared.
        slot.assign(item->nGetElementSize(), std::byte{0x5A});
        // The buffer takes its memory first, then the item that describes it, and is loaded at the
        // end.
        value->AttachBuffer(slot);
        value->AttachItem(item.get(), nullptr);
        value->bLoad(nullptr);
    }

    // Members are destroyed in reverse order, so the value goes before the slot that it points
    // into.
    HostRef<ITableDesc> table;
    std::vector<std::byte> slot;
    Ref<CNatOleDbColumnBuffer> value;
};

// A row stores its most common values straight into their slots, which must end as the general way
// leaves them: the same bytes, the same NULL state, the same refusals.
TEST_F(AdoField, StoresTheCommonValuesAsTheGeneralWayDoes) {
    using enum ColumnType;
    // As a negative number this is the smallest that 64 bits can hold; as a positive one it is one
    // too large. The two cases lie on either side of that border.
    constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;
    const struct {
        Variant value;
        ColumnType item;
        uint32_t length;
    } kCases[] = {
        {Variant::Int32(-7), Int32, 0},
        {Variant::Int32(7), Int64, 0},
        {Variant::Int32(7), Double, 0},
        {Variant::Int32(7), UnicodeText, 5},
        {Variant::Double(-2.25), Double, 0},
        {Variant::Double(2.75), Int32, 0},
        {Variant::Text(u"crème"), UnicodeText, 10},
        {Variant::Text(u"crème brûlée"), UnicodeText, 4},
        {Variant::Text(u""), UnicodeText, 4},
        {Variant::Text(u"crème"), Text, 10},
        {Variant::Text(u"12"), Int32, 0},
        {Variant::Decimal(MakeDecimal(kTwoTo63, true)), Int64, 0},
        {Variant::Decimal(MakeDecimal(kTwoTo63, false)), Int64, 0},
        {Variant::Decimal(MakeDecimal(1234, false, 2)), Int64, 0},
        {Variant::Decimal(MakeDecimal(1234, false, 2)), Double, 0},
        {Variant::Null(), Int32, 0},
        {Variant::Null(), UnicodeText, 4},
    };
    for (const auto& [value, item, length] : kCases) {
        CAdoFieldInfo& field = Canned({.name = "c"}, value);
        // Both slots start out with the same bytes, so any difference afterwards comes from the
        // way of reading.
        ColumnSlot straight(Db(), item, length), general(Db(), item, length);
        CNatErrorInfo straightError, generalError;
        const bool straightRead = straight.value->bReadField(field, &straightError);
        // The general way first puts the value into a variant and then converts it; bReadField
        // above may skip that step.
        field.GetFieldValue(general.value->GetVariant());
        const bool generalRead = general.value->bFinishRead(nullptr, &generalError);

        const std::string which = std::to_string(value.vt) + " into " + std::to_string(nValueOf(item));
        EXPECT_EQ(straightRead, generalRead) << which;
        EXPECT_EQ(straightError.nGetErrorId(), generalError.nGetErrorId()) << which;
        // The whole slot is compared, including what lies behind a short text. Neither way is
        // checked against a fixed result, only against the other.
        EXPECT_EQ(straight.slot, general.slot) << which;
        EXPECT_EQ(straight.value->isNull(), general.value->isNull()) << which;
    }
}

TEST_F(AdoField, ReadsAMemoWhole) {
    // A value of one chunk or less is read whole, without GetChunk. Beyond that, one byte more
    // takes 2 calls, and exactly two chunks take 3, because a full chunk does not tell that it was
    // the last.
    const struct {
        DataTypeEnum type;
        size_t size;
        size_t chunks;
    } kCases[] = {
        {adLongVarBinary, kChunk, 0}, {adLongVarBinary, kChunk + 1, 2}, {adLongVarBinary, 2 * kChunk, 3},
        {adVarBinary, 3, 0},          {adBinary, kChunk + 1, 2},
    };
    for (const auto& memo : kCases) {
        const std::string bytes = Pattern(memo.size);
        provider.calls.clear();
        EXPECT_TRUE(Read(Canned({"f", memo.type, -1, kLong}, Variant::Bytes(BytesOf(bytes)))) == bytes)
            << memo.size;
        EXPECT_EQ(provider.CallsOf("Field.GetChunk").size(), memo.chunks);
    }
    // A value without bytes cannot be told from NULL after reading.
    EXPECT_EQ(Read(Canned({"f", adLongVarBinary}, Variant::Bytes({}))), "NULL");

    // Whatever size the provider announces.
    const std::string bytes = Pattern(2 * kChunk + 5);
    // The data has 2 chunks and 5 bytes, while the announced size is unknown, too small or too
    // large. It may serve as a hint, but the end has to be found by reading.
    for (const int32_t announced : {-1, int32_t{kChunk + 1}, int32_t{4 * kChunk}}) {
        provider.On("Field.get_ActualSize").Once().Answer(Variant::Int32(announced));
        EXPECT_TRUE(Read(Canned({"f", adLongVarBinary, -1, kLong}, Variant::Bytes(BytesOf(bytes)))) == bytes)
            << announced;
    }
    provider.On("Field.get_ActualSize").Once().Answer(Variant::Int32(-1));
    EXPECT_EQ(Read(Canned({"f", adLongVarBinary})), "NULL");

    // The first chunk arrives as bytes and the second as text. The read must fail as a whole and
    // not return the part that it has.
    provider.On("Field.GetChunk").After(1).Answer(Variant::Text(u"not bytes"));
    const CAdoFieldInfo& broken = Canned({"f", adLongVarBinary, -1, kLong}, Variant::Bytes(BytesOf(bytes)));
    EXPECT_EQ(Thrown([&] { Read(broken); }).nGetId(), Err::LongFieldReadFailed);
}

TEST_F(AdoField, WritesALongValueOrAFileInChunks) {
    const std::string bytes = Pattern(2 * kChunk + kChunk / 2);
    const auto fromValue = Written(
        [&](CAdoFieldInfo& field) { field.WriteFieldValue(CNatTypedValue::FromBytes(BytesOf(bytes))); });
    // Two and a half chunks: the last one is as short as the rest and is not filled up.
    EXPECT_THAT(fromValue.first, ElementsAre(kChunk, kChunk, kChunk / 2));
    EXPECT_TRUE(fromValue.second == bytes);

    const std::string even = Pattern(2 * kChunk);
    const auto fromFile =
        Written([&](CAdoFieldInfo& field) { field.LoadFieldFromFile(folder.Write(u"even", even)); });
    // The length of the file is a multiple of the chunk, so its end shows only in a read that
    // gives nothing, and that empty chunk is appended too.
    EXPECT_THAT(fromFile.first, ElementsAre(kChunk, kChunk, 0));
    EXPECT_TRUE(fromFile.second == even);

    // An empty file clears the old byte and leaves NULL, just as writing a NULL value does.
    EXPECT_EQ(
        Written([&](CAdoFieldInfo& field) { field.LoadFieldFromFile(folder.Write(u"empty", "")); }).second,
        "NULL");
    EXPECT_EQ(Written([](CAdoFieldInfo& field) { field.WriteFieldValue(CNatTypedValue::Null()); }).second,
              "NULL");

    const _CXErrorModule17 missing =
        Thrown([&] { Canned({"f"}).LoadFieldFromFile(folder.PathOf(u"missing.bin")); });
    EXPECT_EQ(missing.nGetId(), Err::FieldFileFailed);
    // The message has to name the file, which the field and its type would not reveal.
    EXPECT_THAT(ToUtf8(missing.pszGetMessage()), HasSubstr("missing.bin"));
}

TEST_F(AdoField, SavesItsBytesOrItsUnitsToAFile) {
    const auto saved = [&](DataTypeEnum type, Variant value) {
        Canned({"f", type, -1, kLong}, std::move(value)).SaveFieldToFile(folder.PathOf(u"saved"));
        return folder.Read(u"saved");
    };
    const std::string bytes = Pattern(2 * kChunk);
    EXPECT_TRUE(saved(adLongVarBinary, Variant::Bytes(BytesOf(bytes))) == bytes);
    // A NULL value reads back as no bytes, and the bytes of the save before it must be gone.
    EXPECT_EQ(saved(adLongVarBinary, Variant::Null()), "");
    // Lengths count units of two bytes. The first, kChunk / 2 + 1, is over one chunk in bytes but
    // not in units; the second is over in both. The file holds the units as they are, without
    // conversion or a mark in front.
    for (const size_t length : {kChunk / 2 + 1, kChunk + 1}) {
        const std::u16string text(length, u'é');
        EXPECT_TRUE(saved(adLongVarWChar, Variant::Text(text)) == StringOf(std::as_bytes(std::span(text))))
            << length;
    }

    provider.On("Field.GetChunk").After(1).Refuse(E_FAIL);
    Thrown([&] { saved(adLongVarBinary, Variant::Bytes(BytesOf(bytes))); });
    // The second chunk fails when part of the file is already written. That part has to go, and
    // the file saved earlier under this name does not come back.
    EXPECT_FALSE(folder.bHolds(u"saved"));
}

}  // namespace
}  // namespace zdoldb::test
