// Values as the SQL of each database kind writes them. `CNatConnection` chooses among these forms.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "core/text.h"
#include "sql/dbms_kind.h"
#include "sql/text_buffer.h"
#include "zdoldb/types.h"

namespace zdoldb {

inline constexpr TextView kNullLiteral = u"NULL";

// The column that a value is written for. Either type may be `None`.
struct ColumnTypes {
    ColumnType link = ColumnType::None;  // of the database's own column
    ColumnType item = ColumnType::None;  // of the item that stands for it
};

// Whether a quoted date or time is wrapped as {d '…'}, {t '…'} or {ts '…'} for the provider to translate.
enum class OdbcEscapes { Off, On };

// `type` is Uuid or Uuid256 for a value of that type, which some databases have a form for.
// No bytes are NULL, as they are when they are bound.
CNatString BinaryLiteral(std::span<const std::byte> bytes, TypeCode type, DbmsKind kind);

// `digits` is any start of YYYYMMDD, HHMMSSCCC or both, as `type` says. `column` may make a time of a
// date-time. Blanks alone are NULL; with anything but digits there is no literal.
std::optional<CNatString> DateTimeLiteral(TextView digits, TypeCode type, ColumnType column, DbmsKind kind,
                                          OdbcEscapes escapes);

// Appends a literal so that it cannot merge with the text before it, as -5 after 10- would into a comment.
void AppendLiteral(CNatTextBuffer& sql, const CNatTextBuffer& literal);

}  // namespace zdoldb
