// A query that the library runs for itself.
#pragma once

#include <cstddef>

#include "core/ref.h"
#include "core/text.h"
#include "engine/file/data_file.h"
#include "engine/statement/browse.h"

namespace zdoldb {

// Reads the rows of a text once, forwards, in a data file of its own.
class CNatInternalQuery final : public CNatRefCounted {
public:
    // Runs the text, which must give rows. Null on failure.
    static Ref<CNatInternalQuery> piCreate(TextView sql, CNatConnection& connection, CNatErrorInfo* error);

    bool bRunAgain(CNatErrorInfo* error);

    // Reads the first row after a run, and then each of the others.
    bool bFetch(bool& endReached, CNatErrorInfo* error);

    // Gives up the rows that are left.
    void CloseRows() { m_statement->Reset(); }

    // A column, counted from 0, with its value in the row read last. Null when there is no such one.
    CNatColumnValue* pGetColumn(size_t index) const { return m_file->Record().pGetColumn(index); }

    // The value of a column that the text has. NULL reads as the empty text.
    bool bReadText(size_t index, CNatString& text, CNatErrorInfo* error) const {
        CNatTypedValue value;
        if (!pGetColumn(index)->bReadValue(value, error)) return false;
        text = value.ToText().value_or(CNatString());
        return true;
    }

private:
    CNatInternalQuery(Ref<CNatDataFile> file, CNatBrowse& statement)
        : m_file(std::move(file)), m_statement(&statement) {}

    Ref<CNatDataFile> m_file;
    CNatBrowse* m_statement;  // kept by the file
};

}  // namespace zdoldb
