// The browses of one data file.
#pragma once

#include "core/containers.h"
#include "core/ref.h"
#include "core/text.h"
#include "engine/statement/requests.h"
#include "engine/statement/statement.h"

namespace zdoldb {

class CNatDataFile;

// A statement for each browse, under the name of the item that it goes along; the empty name is the
// browse in the order of the rows. Names compare as the runtime compares them. One browse is the
// current one: the one used last, whose filter a read may carry on to another. The set holds each
// statement until it is cleared, so a position or a record that names a browse may borrow it so long.
class CNatBrowses {
public:
    bool bIsEmpty() const { return m_statements.empty(); }

    // The entries as pairs of a name and a statement, in an order of their own that stays the same
    // until a browse is added or renamed. Adding or renaming one ends a walk.
    auto begin() const { return m_statements.begin(); }
    auto end() const { return m_statements.end(); }

    // Null before the first browse is chosen, and after `Clear`.
    CNatStatement* pCurrent() const { return m_current; }
    void SetCurrent(CNatStatement& browse) { m_current = &browse; }

    // Null when there is no browse of that name.
    CNatStatement* pFind(TextView name) const;

    // A new browse is a statement that the factory makes for `file`. Neither becomes the current one.
    CNatStatement& GetOrCreate(TextView name, CNatDataFile& file);

    // The browse that a read, a search or a filter goes through, which becomes the current one. With
    // `CarryFilter` it takes on the active filter of the one that was current.
    CNatStatement& Choose(TextView name, ReadOptions options, CNatDataFile& file);

    // The browse keeps its result, its place and its filter under the new name, which no other has.
    void Rename(CNatStatement& browse, TextView name);

    void Clear();

private:
    CNoCaseStringMap<CNatStatement> m_statements;
    CNatStatement* m_current = nullptr;
};

}  // namespace zdoldb
