/*
 * Formats single entries as records of a list, separated by line breaks, with further fields
 * behind each record when Extended is set.
 */
#include "component/listing/list_text.h"

namespace zdoldb {

void AppendListEntry(CNatString& list, const TableEntry& table, ListFlags flags) {
    const bool qualified = !table.owner.empty() && !bEqualsNoCase(table.owner, u"PUBLIC");
    list.AppendSeparated(kRecordSeparator,
                         qualified ? Concat(table.owner, u'.', table.name) : CNatString(table.name));
    // The owner has its own field even when the name leaves it out: DUAL, an empty field, PUBLIC,
    // SYNONYM.
    if (flags.has(ListFlag::Extended)) list.AppendFormat(u"\t\t%s\t%s", table.owner, table.type);
}

void AppendForeignKeyEntry(CNatString& list, const ForeignKeyEntry& key, ListFlags flags) {
    list.AppendSeparated(kRecordSeparator,
                         FormatText(u"%s\t%s\t%s\t0,N\t%s\t%s\t0,1", key.name, key.parentTable,
                                    key.parentColumns, key.childTable, key.childColumns));
    if (flags.has(ListFlag::Extended)) list.AppendFormat(u"\t%u\t%u", key.onUpdate, key.onDelete);
}

}  // namespace zdoldb
