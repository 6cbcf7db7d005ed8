// The named directions, modes and option bits that the runtime passes to a table's operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zdoldb/flags.h"

namespace zdoldb {

// Where a read goes, in the order of its browse.
enum class Direction : uint32_t { First = 0, Last = 1, Next = 2, Previous = 3 };

// How the rows that a read or a write reaches are locked. The two locking modes open a result
// pessimistically, the others optimistically.
enum class LockMode : uint32_t { Unchanged = 0, None = 1, Write = 2, ReadWrite = 3 };

enum class ReadOption : uint32_t {
    // SELECT DISTINCT, when the table has no unique key.
    Distinct = 0x800,
    // First, last and a search use the rows already read or deferred instead of a new SELECT.
    ThroughDeferredResult = 0x2000,
    // The browse stays as it is: added records join its rows and a count keeps its filter. The rows
    // of a query are read once and then ordered on the client.
    KeepBrowse = 0x4000,
    // The browse takes over the active filter of the browse that was read before it.
    CarryFilter = 0x8000,
    // The provider is not asked for a result that can move backwards and keep bookmarks.
    AnyCursor = 0x10000,
    // A query is read in its own order, whatever the browse is named.
    QueryOrder = 0x20000,
    // A read that runs out of the rows of a search does not go on to the rows beyond them.
    StayOnKey = 0x40000,
    // The rows are read once, forwards. With `AnyCursor` they are not cached either.
    ForwardOnly = 0x100000,
};
ZDOLDB_FLAGS(ReadOptions, ReadOption)

enum class WriteOption : uint32_t {
    // The browse moves to the record that is written.
    MoveBrowse = 0x40,
    // The record's automatic identifier and UUIDs are written as they stand.
    ForceIdentifier = 0x100,
    // The library computes the automatic identifier: the largest in the table plus one.
    ComputeIdentifier = 0x200,
    // As `ForceIdentifier`.
    FixIdentifier = 0x400,
};
ZDOLDB_FLAGS(WriteOptions, WriteOption)

// How the component opens a table or a query.
enum class QueryMode : uint32_t {
    // The text goes to the database as it is written. Only its parameters are bound.
    RawText = 0x4,
    // The statement is prepared and described, but not run.
    PrepareOnly = 0x10,
    // The rows are read once, forwards, and not cached.
    NoRowCache = 0x80,
    // Set by the library when the query joins tables.
    HasJoin = 0x80000000,
};
ZDOLDB_FLAGS(QueryModes, QueryMode)

// The state of the record.
enum class RowFlag : uint32_t {
    // The record is not in the database: it was deleted, or a re-read did not find it.
    NotStored = 0x80,
};
ZDOLDB_FLAGS(RowFlags, RowFlag)

// Which records are counted.
enum class CountFlag : uint32_t {
    // The records that are stored. A database has no other kind, so without this bit a count is 0.
    Stored = 0x10,
};
ZDOLDB_FLAGS(CountFlags, CountFlag)

enum class RestoreOption : uint32_t {
    // The filter that was in force at the save comes back, switched on or off as it was.
    WithFilter = 0x1,
};
ZDOLDB_FLAGS(RestoreOptions, RestoreOption)

// When the rows of a query's deferred result are fetched.
enum class FetchMode : uint32_t {
    OnDemand = 0,
    // Now. It is an error when they cannot all be fetched.
    Complete = 1,
    // Now.
    Immediate = 2,
    // As `Complete`.
    Detached = 3,
};

// The characters of a buffer that receives an item's name, the terminator included.
inline constexpr size_t kItemNameCapacity = 256;

}  // namespace zdoldb
