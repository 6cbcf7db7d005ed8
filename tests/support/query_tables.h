// The tables that the tests of queries are written against.
#pragma once

#include "host/query/query.h"
#include "host/table_builder.h"

namespace zdoldb {

// Builds a new description at each call and answers null for a name other than `t`, `u` and
// `item`. `AnalyseSample` hands this function itself to `Analyse`, so a table added here is open
// to its queries too.
inline HostRef<ITableDesc> FindSampleTable(TextView name) {
    host::TableBuilder table(name);
    // clang-format off
    if (name == u"t") {
        return table.Column(u"id", ColumnType::Int32).PrimaryKey()
            .Column(u"name", ColumnType::UnicodeText, 20).DuplicateKey()
            .Column(u"code", ColumnType::Int32).UniqueKey()
            .Column(u"a", ColumnType::Int32)
            .Column(u"b", ColumnType::UInt8)
            .Column(u"born", ColumnType::Date)
            .Column(u"at", ColumnType::Time)
            .Column(u"stamp", ColumnType::DateTime)
            .Build();
    }
    if (name == u"u") {
        return table.Column(u"id", ColumnType::Int32).PrimaryKey()
            .Column(u"long name", ColumnType::UnicodeText, 20)
            .Build();
    }
    // The name in queries and the stored name differ here, so a test can tell which of the two was
    // used.
    if (name == u"item") return table.StoredAs(u"T_ITEM").Column(u"id", ColumnType::Int32).Build();
    // clang-format on
    return nullptr;
}

// {n} is 7, and {who} is O'B.
inline host::QueryValues SampleValues() {
    return {{u"n", CNatTypedValue::From(int32_t{7})}, {u"who", CNatTypedValue::FromText(u"O'B")}};
}

inline HostRef<host::Query> AnalyseSample(TextView text) {
    return host::Query::Analyse(text, FindSampleTable, SampleValues());
}

}  // namespace zdoldb
