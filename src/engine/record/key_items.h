// The choice of the columns by which a browse breaks ties.
#pragma once

#include <vector>

namespace zdoldb {

class CNatColumnValue;
class CNatRecordContext;

// The automatic identifier, or else a key that no two rows share. Without either: the items that a
// query sorts by, the unique keys, the other keys and the plain columns, as many as the connection
// can sort by. A composite key is listed as its components.
std::vector<CNatColumnValue*> ChooseKeyItems(const CNatRecordContext& record);

}  // namespace zdoldb
