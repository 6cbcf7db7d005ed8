// An open table or query, and its record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ref.h"
#include "host/client/browse.h"
#include "host/client/error.h"
#include "host/client/table_context.h"
#include "host/client/value.h"
#include "zdoldb/connection_desc.h"
#include "zdoldb/descriptions.h"
#include "zdoldb/record_buffer.h"
#include "zdoldb/table.h"

namespace zdoldb::host {

// Reads fill the record and writes store it. The table is closed with the object, which its browses
// must not outlive. Whatever the library refuses throws an `Error`.
class Table {
public:
    Table(HostRef<ITable> table, HostRef<IConnectionDesc> connection, TableContext context);
    Table(Table&&) = default;
    ~Table();

    ITableDesc& Description() const { return *m_description; }

    // The browse along an item. `options` go with each of its reads.
    Browse By(TextView item, ReadOptions options = {}) { return Browse(*this, item, options); }

    // ---- The record. An unknown item throws `std::out_of_range`. ----

    Value Get(TextView item) { return Get(nIndexOf(item)); }
    Value operator[](TextView item) { return Get(item); }
    Value Get(size_t index);
    // Reuses the memory of `value`.
    void Get(size_t index, Value& value);

    void Set(TextView item, const Value& value) { Set(nIndexOf(item), value); }
    void Set(size_t index, const Value& value);
    void Set(const Fields& fields);

    // The value of a composite key whose first columns hold `components`, to search or filter by.
    Value KeyOf(TextView key, const std::vector<Value>& components);

    // The next write takes the memo from a file.
    void SetFromFile(TextView memo, const CNatString& path);
    void SaveToFile(TextView memo, const CNatString& path);

    // ---- Writing. `fields` are set first; the other items keep what the record holds. ----

    void Add(const Fields& fields = {}, WriteOptions options = {});
    void Modify(const Fields& fields = {}, WriteOptions options = {});
    void Delete();

    // Reads the record again. False when it is no longer in the table.
    bool Reread();

    // ---- The table as a whole ----

    // With `ReadOption::KeepBrowse`, only the records that the filter of the last browse lets through.
    int64_t Count(ReadOptions options = {});

    // Filters by a condition, and answers the browse that the library chooses for it.
    Browse Where(IQueryAnalysis& condition);

    // Which record a later write changes, apart from any browse.
    Position SaveRecord();
    void RestoreRecord(Position position, Keep keep = Keep::No);

    bool SameRecord(Position first, Position second);
    void Free(Position position) { m_table->FreeSavedPosition(&m_context, nValueOf(position)); }

    // Deletes every record, and opens the table again.
    void Empty();
    void Drop();

    // ---- The interface itself ----

    ITable& api() const { return *m_table; }
    ITableContext* context() { return &m_context; }

    // Calls an operation that takes the context first and the error information last.
    template <class Operation, class... Arguments>
    void Call(Operation operation, Arguments... arguments) {
        m_record.reset();  // The operation may replace the buffer.
        host::Call(*m_table, operation, context(), arguments...);
    }

private:
    struct ReleaseRecord {
        void operator()(IRecordBuffer* record) const { record->Release(); }
    };
    using RecordRef = std::unique_ptr<IRecordBuffer, ReleaseRecord>;

    size_t nIndexOf(TextView item) const;
    uint32_t nMemoNumber(size_t index) const;
    IRecordBuffer& Record();

    HostRef<ITable> m_table;
    HostRef<IConnectionDesc> m_connection;
    TableContext m_context;
    HostRef<ITableDesc> m_description;
    std::vector<HostRef<IItemDesc>> m_items;
    RecordRef m_record;
};

}  // namespace zdoldb::host
