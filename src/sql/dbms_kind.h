// The dialects of SQL that the library writes.
#pragma once

#include <cstdint>

namespace zdoldb {

// Opening a connection sets its kind from the provider. No provider leads to the kinds that have only
// a number, nor to Informix, but their texts are written all the same.
enum class DbmsKind : uint32_t {
    Generic = 0,
    Oracle = 1,
    SqlServer = 2,
    Jet = 3,  // also ACE, Pervasive, dBase and Paradox
    Kind4 = 4,
    MySql = 5,
    Kind6 = 6,
    Db2 = 7,
    Kind8 = 8,
    Kind9 = 9,
    Kind10 = 10,
    Informix = 11,
    QbSql = 12,
    Kind13 = 13,
};

}  // namespace zdoldb
