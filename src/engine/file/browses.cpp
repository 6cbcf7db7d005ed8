/*
 * Keeps a file's browses in a map by name and tracks the current one by a borrowed pointer, which
 * `Choose` moves after carrying over a filter.
 */
#include "engine/file/browses.h"

namespace zdoldb {

CNatBrowse* CNatBrowses::pFind(TextView name) const {
    return m_current && m_current->pszGetName() == name ? m_current : m_entries.pFind(name);
}

CNatBrowse& CNatBrowses::GetOrCreate(TextView name, CNatDataFile& file) {
    if (CNatBrowse* known = pFind(name)) return *known;
    const Ref<CNatBrowse> statement = MakeRef<CNatBrowse>(file);
    statement->SetName(name);
    m_entries.Set(name, statement);
    return *statement;
}

CNatBrowse& CNatBrowses::Choose(TextView name, ReadOptions options, CNatDataFile& file) {
    CNatBrowse& statement = GetOrCreate(name, file);
    if (options.has(ReadOption::CarryFilter) && m_current && m_current->pGetActiveFilter()) {
        statement.SetCurrentFilter(m_current->pGetActiveFilter());
    }
    m_current = &statement;
    return statement;
}

void CNatBrowses::Rename(CNatBrowse& browse, TextView name) {
    // The new entry goes in first, so the set holds the browse throughout. `SetName` comes last,
    // because the removal reads the old name from the browse.
    m_entries.Set(name, &browse);
    m_entries.bRemove(browse.pszGetName().view());
    browse.SetName(name);
}

void CNatBrowses::Clear() {
    m_current = nullptr;
    m_entries.Clear();
}

}  // namespace zdoldb
