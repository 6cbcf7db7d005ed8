// Descriptions whose items are larger than a record can hold.
#include "engine/description/table_desc.h"
#include "tests/e2e/fixture.h"

namespace zdoldb::test {
namespace {

// Builds table descriptions whose records would reach or pass 2 GB and expects the connection to
// refuse them with InvalidValue. Some come from TableBuilder, the others from DescribeTable, which
// puts the column descriptions together directly. Each description is handed to all three ways of
// opening a table, and the refusal must name the item and leave no table behind.
constexpr uint32_t kTwoGigabytes = 1u << 31;
// Times the 4 bytes of an Int32 this is 4294967300, which wraps to 4 in 32 bits, so a size
// computed in uint32_t would look tiny.
constexpr uint32_t kQuarterOfFourGigabytes = 0x40000001;

// An identifier, and an item `big` of `count` elements of `type` and `size` bytes each.
HostRef<ITableDesc> DescribeTable(ColumnType type, uint32_t size, uint32_t count) {
    const auto table = MakeRef<CNatTableDesc>(nullptr);
    table->SetName(u"t");
    table->SetSqlTableName(u"t");
    table->AddItem(MakeRef<CNatColumnDesc>(ColumnDefinition{
        .name = u"id", .tableName = u"t", .sqlName = u"id", .shape = {ColumnType::Int32, sizeof(int32_t)}}));
    table->AddItem(MakeRef<CNatColumnDesc>(ColumnDefinition{
        .name = u"big", .tableName = u"t", .sqlName = u"big", .shape = {type, size}, .elementCount = count}));
    // The layout covers the items added so far, so it comes after both of them.
    table->ComputeRecordLayout();
    return table.get();
}

class ItemSizes : public DatabaseTest {};
ON_EACH_DATABASE(ItemSizes);

TEST_P(ItemSizes, ThatNoRecordCanHoldAreRefusedBeforeTheTableIsMade) {
    const struct {
        const char* item;
        HostRef<ITableDesc> description;
    } kCases[] = {
        {"a text of 2 GB", TableBuilder(u"t").Column(u"big", ColumnType::Text, kTwoGigabytes).Build()},
        {"a text of 2 GB, described as such", DescribeTable(ColumnType::Text, kTwoGigabytes + 1, 1)},
        {"a billion integers", DescribeTable(ColumnType::Int32, sizeof(int32_t), kQuarterOfFourGigabytes)},
        {"two texts of 1 GB", TableBuilder(u"t")
                                  .Column(u"half", ColumnType::Text, kTwoGigabytes / 2)
                                  .Column(u"big", ColumnType::Text, kTwoGigabytes / 2)
                                  .Build()},
    };
    for (const auto& [item, description] : kCases) {
        SCOPED_TRACE(item);
        for (const auto open : {&Connection::Create, &Connection::OpenOrCreate, &Connection::Open}) {
            const Error refused = ErrorOf([&] { (Db().*open)(description); });
            EXPECT_EQ(refused.id, Err::InvalidValue) << refused.fullText;
            // In the last case `half` alone takes 1 GB; `big` brings the sum to 2 GB, so it is the
            // one named.
            EXPECT_EQ(refused.item, "big");
            EXPECT_FALSE(Db().Exists(u"t"));
        }
    }
}

}  // namespace
}  // namespace zdoldb::test
