// The browses of one data file.
#pragma once

#include "core/containers.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/statement/browse.h"
#include "engine/statement/requests.h"

namespace zdoldb {

class CNatDataFile;

// The browses of a data file, each under the name of the item that it goes along; the empty name is the
// browse in the order of the rows. Names compare as the runtime compares them. One browse is the
// current one: the one used last, whose filter a read may carry on to another. The set holds each
// browse until it is cleared, so a position or a record that names a browse may borrow it so long.
class CNatBrowses {
public:
    bool bIsEmpty() const { return m_entries.empty(); }

    // The entries as pairs of a name and a browse, in an order of their own that stays the same
    // until a browse is added or renamed. Adding or renaming one ends a walk.
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

    // Null before the first browse is chosen, and after `Clear`.
    CNatBrowse* pCurrent() const { return m_current; }
    void SetCurrent(CNatBrowse& browse) { m_current = &browse; }

    // Null when there is no browse of that name.
    CNatBrowse* pFind(TextView name) const;

    // A new browse is one that the factory makes for `file`. Neither becomes the current one.
    CNatBrowse& GetOrCreate(TextView name, CNatDataFile& file);

    // The browse that a read, a search or a filter goes through, which becomes the current one. With
    // `CarryFilter` it takes on the active filter of the one that was current.
    CNatBrowse& Choose(TextView name, ReadOptions options, CNatDataFile& file);

    // The browse keeps its result, its place and its filter under the new name, which no other has.
    void Rename(CNatBrowse& browse, TextView name);

    void Clear();

private:
    CNoCaseStringMap<CNatBrowse> m_entries;
    CNatBrowse* m_current = nullptr;
};

}  // namespace zdoldb
