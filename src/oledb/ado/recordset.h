// An ADO Recordset: the one place where the library opens rows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ref.h"
#include "core/text.h"
#include "oledb/ado/connection.h"
#include "oledb/ado/cursor_settings.h"
#include "oledb/ado/field_info.h"
#include "oledb/ado/guard.h"
#include "oledb/sql_text.h"

namespace zdoldb {

enum class CursorNeed {
    Browsable,  // it can find, keep bookmarks and move backwards
    Any,        // the provider is not even asked what it supports
};

struct OpenRequest {
    LockTypeEnum lock = adLockOptimistic;
    CursorNeed need = CursorNeed::Browsable;
    int64_t maxRecords = 0;  // 0 is all
};

// Failures are thrown, and a provider's ends with the cursor settings that were wanted and got.
class CAdoRecordset : public CNatRefCounted, public AdoCaller {
public:
    // `name` is what errors call it. A negative `cacheSize` stands for the default.
    CAdoRecordset(TextView name, CAdoConnection& connection, int64_t cacheSize);
    ~CAdoRecordset() override;

    const CNatString& pszGetName() const { return m_name; }
    CAdoConnection* pGetConnection() const final { return m_connection.get(); }

    // ---- Opening. Each closes first, and answers whether the statement gave rows to read. ----
    //
    // Values that the provider refuses to bind are sent again as literals.

    // Tries cursor locations and types until one meets the need. The connection remembers that one for
    // the lock type. A refused open is not tried again with another cursor.
    bool bOpenTableRecordset(CNatOleDbSqlText& text, const OpenRequest& request);

    // One optimistic open, with whatever the provider makes of these settings.
    bool bOpenRecordsetWith(CNatOleDbSqlText& text, CursorLocationEnum location, CursorTypeEnum type);

    // The table's fields without any row. It does not count as open, and only its fields may be read.
    void OpenStructureOnly(TextView table);

    bool bIsOpen() const { return m_isOpen; }
    bool bIsEmpty() const { return m_isEmpty; }

    // It stays as it is when that fails.
    virtual void CloseIfOpen();

    // ---- What it supports ----

    // The provider is asked once. The second answers none instead of failing, and for `CursorNeed::Any`.
    Capabilities nGetCapabilities();
    Capabilities nGetCapabilitiesSafe();
    bool bSupportsBookmarks() { return nGetCapabilitiesSafe().has(adBookmark); }
    bool bSupportsMovePrevious() { return nGetCapabilitiesSafe().has(adMovePrevious); }

    // ---- Fields ----

    uint32_t nGetFieldCount() const;
    Ref<CAdoFieldInfo> piNewFieldInfo(uint32_t index) const;

    // Keeps a descriptor for each field until the recordset is closed, and answers how many.
    uint32_t BuildFieldList();

    // One of those. An index beyond them is an error.
    CAdoFieldInfo& GetFieldInfo(uint32_t index) const {
        if (index >= m_fieldCount) RaiseMissingField();
        return *m_fields[index];
    }

    // ---- The current record ----

    bool bIsBOF() const;
    bool bIsEOF() const;
    bool bIsOnRecord() const { return !bIsBOF() && !bIsEOF(); }
    bool bIsRecordDeleted() const;

    void MoveFirstRecord();
    void MoveLastRecord();
    void MoveNextRecord();
    void MovePreviousRecord();
    void MoveRecords(int64_t count);

    // A provider that cannot tell is an error.
    int64_t nGetRecordCount() const;

    Variant GetBookmark() const;
    void SetBookmark(const VARIANT& bookmark);

    // ---- Writing ----

    void AddNewRecord();
    void UpdateRecord();
    void CancelRecordUpdate();  // never fails
    void DeleteRecord();

protected:
    AdoOrigin Origin() const final { return {Unit::AdoRecordset, m_name}; }
    void AddContextToError(CXError& error) const final;

    // For use inside a guarded call.
    ado::Recordset& Rows() const { return RequireCom(m_recordset); }

    // `fields` starts empty and keeps the collection for the next field of the same list.
    void AddFieldInfo(uint32_t index, ComPtr<ado::Fields>& fields);

private:
    // recordset_open.cpp
    void PrepareToOpen(CursorNeed need, int64_t maxRecords);
    void OpenAsSettled(CNatOleDbSqlText& text, CursorSettings& settled);
    void OpenByLadder(CNatOleDbSqlText& text, LockTypeEnum lock);
    bool bTryOpen(CNatOleDbSqlText& text, const CursorSettings& wanted);
    void OpenRecordset(CNatOleDbSqlText& text, const CursorSettings& wanted);
    void OpenWithText(CNatOleDbSqlText& text);
    void OpenThroughCommand(CNatOleDbSqlText& text);
    void OpenCommandWithFamilies(CNatOleDbSqlText& text, ValueFamilies inlined);
    void ReadOpenState(CNatOleDbSqlText& text);
    Failure OpenFailure(const CNatOleDbSqlText& text, TextView sent = {}) const;
    Capabilities ProbeCapabilities() const;
    bool bIsBrowsable();

    // recordset.cpp
    void CloseRecordset();
    void MarkClosed();
    void Discard();
    ComPtr<ado::Fields> piGetFields() const;
    // Keeps the collection in `fields`, for the fields that are found next.
    uint32_t nGetFieldCount(ComPtr<ado::Fields>& fields) const;
    ComPtr<ado::Field> piFindField(uint32_t index, ComPtr<ado::Fields>& fields) const;
    Ref<CAdoFieldInfo> piNewFieldInfo(uint32_t index, ComPtr<ado::Fields>& fields) const;
    void ReleaseFields() noexcept;
    [[noreturn]] void RaiseMissingField() const;
    Failure WriteFailure(const FailedCall& failed, Err id, Err constraintId, Site constraintSite) const;

    CNatString m_name;
    Ref<CAdoConnection> m_connection;
    int32_t m_cacheSize;
    ComPtr<ado::Recordset> m_recordset;
    // The first `m_fieldCount` describe the fields of the open result. The others wait to describe those
    // of a later one, since a recordset opens one result after another.
    std::vector<Ref<CAdoFieldInfo>> m_fields;
    size_t m_fieldCount = 0;
    Ref<CAdoCommand> m_lastCommand;  // of the last open that succeeded through a command

    CursorNeed m_need = CursorNeed::Browsable;
    CursorSettings m_wanted;
    CursorSettings m_got;
    bool m_isOpen = false;
    bool m_isEmpty = true;
    bool m_holdsStructure = false;
};

}  // namespace zdoldb
