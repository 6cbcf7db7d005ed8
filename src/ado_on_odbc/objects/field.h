// The fields of a recordset's result.
#pragma once

#include "ado_on_odbc/objects/collection.h"
#include "ado_on_odbc/session/cursor.h"

namespace zdoldb::odbc {

class OdbcField;

// Answers the same field object for a position each time, as long as it serves its cursor. A recordset
// keeps the one of its result.
class FieldList final : public CollectionObject<ado::Field, ado::Fields> {
public:
    // Without a cursor it has no fields.
    FieldList(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor);

    const std::shared_ptr<Cursor>& pCursor() const { return m_cursor; }

    // Serves another cursor, unless a caller holds the collection. A field that a caller holds goes on
    // answering for the cursor that it came from, and another takes its position here.
    bool bServe(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor);

private:
    ~FieldList() override;

    size_t nCount() override;
    std::string_view NameOf(size_t position) override;
    ComPtr<ado::Field> piItem(size_t position) override;

    std::shared_ptr<Cursor> m_cursor;
    std::vector<ComPtr<OdbcField>> m_fields;  // each made when it is first asked for
};

}  // namespace zdoldb::odbc
