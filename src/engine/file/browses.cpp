#include "engine/file/browses.h"

#include "engine/factory.h"

namespace zdoldb {

CNatStatement* CNatBrowses::pFind(TextView name) const {
    return m_current && m_current->pszGetName() == name ? m_current : m_statements.pFind(name);
}

CNatStatement& CNatBrowses::GetOrCreate(TextView name, CNatDataFile& file) {
    if (CNatStatement* known = pFind(name)) return *known;
    const Ref<CNatStatement> statement = gpEngineFactory->piCreateStatement(file);
    statement->SetName(name);
    m_statements.Set(name, statement);
    return *statement;
}

CNatStatement& CNatBrowses::Choose(TextView name, ReadOptions options, CNatDataFile& file) {
    CNatStatement& statement = GetOrCreate(name, file);
    if (options.has(ReadOption::CarryFilter) && m_current && m_current->pGetActiveFilter()) {
        statement.SetCurrentFilter(m_current->pGetActiveFilter());
    }
    m_current = &statement;
    return statement;
}

void CNatBrowses::Rename(CNatStatement& browse, TextView name) {
    m_statements.Set(name, &browse);
    m_statements.bRemove(browse.pszGetName().view());
    browse.SetName(name);
}

void CNatBrowses::Clear() {
    m_current = nullptr;
    m_statements.Clear();
}

}  // namespace zdoldb
