// A record without a data file or a database.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include <utility>

#include "engine/description/table_desc.h"
#include "engine/file/data_file.h"
#include "engine/record/record_context.h"
#include "engine/statement/browse.h"
#include "host/query/query.h"
#include "host/table_builder.h"
#include "sql/query/desc_snapshot.h"
#include "tests/support/fake_connection.h"
#include "tests/support/printers.h"

namespace zdoldb {

using host::TableBuilder;

inline CNatTypedValue Int(int32_t number) { return CNatTypedValue::From(number); }
inline CNatTypedValue Text(TextView text) { return CNatTypedValue::FromText(text); }
inline CNatTypedValue Null() { return CNatTypedValue::Null(); }
// A value without a text and the text "NULL" look the same here.
inline CNatString Shown(const CNatTypedValue& value) { return value.ToText().value_or(u"NULL"); }

inline HostRef<IItemDesc> ItemOf(const ITableDesc& table, const char16_t* name) {
    return HostRef<IItemDesc>::Adopt(table.piFindItem(name));
}

// Stands for the data file, and for the engine's factory while it lives.
class TestRecord final : public IRecordOwner, public IEngineFactory {
public:
    // Leaves `table` null and the context without a table. Before columns can be used, a table
    // must come from the other constructor or from Select.
    explicit TestRecord(DbmsKind kind = DbmsKind::Generic) : connection(MakeRef<FakeConnection>(kind)) {}

    // The delegated constructor finishes first, so the connection, the context and the installed
    // factory are all there when the context is set up for the table.
    explicit TestRecord(TableBuilder builder, DbmsKind kind = DbmsKind::Generic) : TestRecord(kind) {
        table = builder.Build();
        EXPECT_TRUE(context->bSetUpRecordContext(*table, nullptr, nullptr));
    }

    // Takes back the context that Select gave to the query, so that the query does not refer to it
    // while the members are being destroyed.
    ~TestRecord() {
        if (m_query) m_query->SetHeldObject(nullptr);
        gpEngineFactory = m_formerFactory;
    }

    // Becomes the record of a query, in which every table is `source`.
    CNatTableDesc& Select(TextView sql, HostRef<ITableDesc> source) {
        // The lookup ignores the name it is given, so a join of two differently named tables gets
        // the same description twice.
        const auto query = host::Query::Analyse(sql, [source](TextView) { return source; });
        // m_query must be set before the context is set up below, because bIsQueryBased and
        // pGetQuerySnapshot answer from it.
        m_query = MakeRef<CNatDescSnapshot>(query->Analysis(), query.get());
        const Ref<CNatTableDesc> result = piCreateTableDesc(*connection);
        result->RefreshFromQuery(*m_query);
        // `table` keeps the description after the local reference has gone, which is what makes
        // the returned reference usable. A second Select replaces it.
        table = result.get();
        EXPECT_TRUE(context->bSetUpRecordContext(*table, nullptr, nullptr));
        m_query->SetHeldObject(context.get());
        return *result;
    }

    CNatRecordContext* operator->() const { return context.get(); }
    CNatColumnValue& operator[](TextView name) const { return *context->pFindColumnByName(name); }

    // Writes the first columns of the current record.
    CNatRecordSnapshot& Row(std::initializer_list<CNatTypedValue> values) const {
        // Values go in by position: two values for a record of three columns write columns 0 and 1
        // and leave column 2 as it was. More values than columns are not allowed for.
        for (size_t index = 0; const CNatTypedValue& value : values) {
            EXPECT_TRUE(context->pGetColumn(index++)->bWriteValue(value, nullptr));
        }
        // This is the context's own current snapshot, not a copy made here.
        return context->CurrentSnapshot();
    }

    // A read that fails gives "<failed>", which keeps it apart from a NULL that was read
    // successfully.
    CNatString Read(TextView name) const {
        CNatTypedValue value;
        return (*this)[name].bReadValue(value, nullptr) ? Shown(value) : u"<failed>";
    }

    // The context's column only says which value is meant; the value itself comes from `row`,
    // which need not be the current record.
    CNatString Read(TextView name, const CNatRecordSnapshot& row) const {
        CNatTypedValue value;
        return row.bReadSnapshotColumn((*this)[name], value, nullptr) ? Shown(value) : u"<failed>";
    }

    Ref<FakeConnection> connection;
    HostRef<ITableDesc> table;
    // Created before m_query and m_formerFactory below are initialised, so its constructor must
    // not ask this owner about a query. Tables are set up later, through bSetUpRecordContext.
    Ref<CNatRecordContext> context = MakeRef<CNatRecordContext>(*this, *connection);

private:
    bool bIsQueryBased() const override { return bool(m_query); }
    bool bRunsQueryAsWritten() const override { return false; }
    CNatDescSnapshot* pGetQuerySnapshot() const override { return m_query.get(); }

    Ref<CNatTableDesc> piCreateTableDesc(CNatConnection& on) override { return MakeRef<CNatTableDesc>(&on); }
    Ref<CNatColumnValue> piCreateColumnValue(IItemDesc& item) override {
        return MakeRef<CNatColumnValue>(item);
    }
    // A lone record sends no statements, so there is no provider file or result to create.
    std::unique_ptr<IProviderFile> piCreateProviderFile(CNatDataFile&) override { return nullptr; }
    std::unique_ptr<IProviderResult> piCreateProviderResult(CNatBrowse&) override { return nullptr; }
    void ReleaseConnection(Ref<CNatConnection>& used) noexcept override { used = nullptr; }

    Ref<CNatDescSnapshot> m_query;
    // Declared last, so the factory is replaced only after the connection and the context exist.
    IEngineFactory* m_formerFactory = std::exchange(gpEngineFactory, this);
};

}  // namespace zdoldb
