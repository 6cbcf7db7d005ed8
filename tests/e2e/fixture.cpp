/*
 * Turns records into rows of text that tests can compare, and gives each test a client, a
 * connection opened on demand and a check for leaked host strings.
 */
#include "tests/e2e/fixture.h"

namespace zdoldb::test {

Row RecordOf(Table& table, const std::vector<TextView>& items) {
    Row row;
    for (const TextView item : items) row.push_back(table[item].ToString());
    // Runs only when no items were named. Composite keys are passed over, as they are items but
    // not columns.
    for (uint32_t i = 0; items.empty() && i < table.Description().nGetItemCount(); ++i) {
        const auto item = HostRef<IItemDesc>::Adopt(table.Description().piGetItem(i));
        if (!item->bIsCompositeKey()) row.push_back(table.Get(i).ToString());
    }
    return row;
}

Rows ReadAll(Table& table, Browse browse, const std::vector<TextView>& items) {
    Rows rows;
    for (bool more = browse.First(); more; more = browse.Next()) rows.push_back(RecordOf(table, items));
    return rows;
}

// `m_hostStrings` is declared before `m_client`, so the count is taken before the client exists.
DatabaseTest::DatabaseTest()
    : m_hostStrings(host::GetServices().allocator.nLiveBlocks()), m_client(m_runtime) {}

DatabaseTest::~DatabaseTest() {
    // The connection goes before its client, and both before the count, so that strings they hold
    // are not taken for leaks.
    m_connection.reset();
    m_client.reset();
    EXPECT_EQ(host::GetServices().allocator.nLiveBlocks(), m_hostStrings) << "Host strings have leaked.";
}

Connection& DatabaseTest::Db() {
    if (!m_connection) m_connection.emplace(m_client->Connect(Parameters()));
    return *m_connection;
}

}  // namespace zdoldb::test
