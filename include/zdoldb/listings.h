// The lists of schemas, tables, columns and foreign keys.
//
// A list is one text: records separated by "\r\n", fields by "\t".
//
//   tables        the name; extended: the name, an empty field, the owner, the type
//   columns       the name
//   schemas       one record of all names; with a kind of table, a record for each: the schema, its tables
//   foreign keys  the key, the parent table, its columns, "0,N", the child table, its columns, "0,1";
//                 extended: then the update rule and the delete rule
#pragma once

#include <cstdint>

#include "zdoldb/flags.h"

namespace zdoldb {

enum class ListFlag : uint32_t {
    Tables = 0x01,
    Views = 0x02,
    SystemTables = 0x04,
    Procedures = 0x08,
    // Ascending, ignoring case.
    Sorted = 0x10,
    Extended = 0x20,
};
ZDOLDB_FLAGS(ListFlags, ListFlag)

// What a foreign key does to the child's rows when the parent's row changes. Lists give it in decimal.
enum class ReferentialRule : uint32_t {
    NoAction = 2020,
    Default = 2021,
    Cascade = 2022,
    SetNull = 2023,
};

}  // namespace zdoldb
