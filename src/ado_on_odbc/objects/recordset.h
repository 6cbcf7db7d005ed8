// The recordset and its fields: the COM face of a cursor.
#pragma once

#include "ado_on_odbc/objects/field.h"

namespace zdoldb::odbc {

class OdbcRecordset final : public ConnectedObject<ado::Recordset> {
public:
    explicit OdbcRecordset(ComPtr<OdbcConnection> connection = nullptr)
        : ConnectedObject(std::move(connection), ado::kRecordsetClass.interfaceId) {}

    // Rows are fetched in batches of the layer's own choice.
    HRESULT put_CacheSize(LONG) override { return S_OK; }

    HRESULT put_MaxRecords(ADO_LONGPTR rows) override;
    HRESULT put_CursorLocation(CursorLocationEnum location) override;
    HRESULT Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                 LONG options) override;
    HRESULT Close() override;

    HRESULT get_State(LONG* state) override;
    HRESULT get_CursorLocation(CursorLocationEnum* location) override;
    HRESULT get_CursorType(CursorTypeEnum* cursorType) override;
    HRESULT get_LockType(LockTypeEnum* lockType) override;
    HRESULT Supports(CursorOptionEnum options, VARIANT_BOOL* supported) override;
    HRESULT get_Fields(ado::Fields** fields) override;

    HRESULT MoveFirst() override;
    HRESULT MoveLast() override;
    HRESULT MoveNext() override;
    HRESULT MovePrevious() override;
    HRESULT Move(ADO_LONGPTR rows, VARIANT start) override;
    HRESULT get_BOF(VARIANT_BOOL* before) override;
    HRESULT get_EOF(VARIANT_BOOL* after) override;
    HRESULT get_RecordCount(ADO_LONGPTR* count) override;
    HRESULT get_AbsolutePosition(PositionEnum_Param* position) override;
    HRESULT get_Status(LONG* status) override;
    HRESULT get_Bookmark(VARIANT* bookmark) override;
    HRESULT put_Bookmark(VARIANT bookmark) override;

    HRESULT AddNew(VARIANT fields, VARIANT values) override;
    HRESULT Update(VARIANT fields, VARIANT values) override;
    HRESULT CancelUpdate() override;
    HRESULT Delete(AffectEnum records) override;

    // Opens it on a result. A null one leaves it closed.
    void Show(std::shared_ptr<Result> result, LockTypeEnum lockType);

private:
    ~OdbcRecordset() override;

    const std::shared_ptr<Cursor>& pCursor() const;
    void CheckClosed() const;
    ComPtr<FieldList> piFields();

    std::shared_ptr<Cursor> m_cursor;  // null while closed; the fields share it
    ComPtr<FieldList> m_fields;        // of the open result, or of the last one
    ADO_LONGPTR m_maxRows = 0;
    CursorLocationEnum m_location = adUseServer;
};

}  // namespace zdoldb::odbc
