// A recordset's fields, moves and writes. How it is opened is in recordset_open.cpp.
#include "oledb/ado/recordset.h"

#include <algorithm>
#include <span>

#include "oledb/ado/com_errors.h"
#include "oledb/ado/properties.h"

namespace zdoldb {
namespace {

constexpr int32_t kDefaultCacheSize = 100;
constexpr ADO_LONGPTR kUnknownCount = -1;

}  // namespace

CAdoRecordset::CAdoRecordset(TextView name, CAdoConnection& connection, int64_t cacheSize)
    : m_name(name),
      m_connection(&connection),
      m_cacheSize(cacheSize < 0 ? kDefaultCacheSize
                                : static_cast<int32_t>(std::min<int64_t>(cacheSize, INT32_MAX))) {}

CAdoRecordset::~CAdoRecordset() {
    if (m_isOpen && !m_connection->bIsLost()) bSucceeds([&] { return m_recordset->Close(); });
}

void CAdoRecordset::AddContextToError(CXError& error) const {
    error.AddTraceText(u"\r\n[Current Recordset parameters]\r\nWanted = %s\r\nGot = %s",
                       FormatCursorSettings(m_wanted), FormatCursorSettings(m_got));
}

// ---- Closing ----

void CAdoRecordset::CloseIfOpen() {
    if (m_holdsStructure) Discard();
    if (m_isOpen) CloseRecordset();
}

void CAdoRecordset::CloseRecordset() {
    if (m_connection->bIsLost()) return Discard();
    Guard(Err::RecordsetCloseFailed, Site{1}, [&] { return Rows().Close(); });
    MarkClosed();
}

// Gives up the ADO object in whatever state it is. The next open makes a new one.
void CAdoRecordset::Discard() {
    MarkClosed();
    m_recordset.Reset();
    m_lastCommand = nullptr;
}

void CAdoRecordset::MarkClosed() {
    ReleaseFields();
    m_wanted = m_got = {};
    m_isOpen = m_holdsStructure = false;
    m_isEmpty = true;
}

// ---- Fields ----

ComPtr<ado::Fields> CAdoRecordset::piGetFields() const {
    return GetProperty(m_recordset, &ado::Recordset::get_Fields);
}

uint32_t CAdoRecordset::nGetFieldCount() const {
    ComPtr<ado::Fields> fields;
    return nGetFieldCount(fields);
}

uint32_t CAdoRecordset::nGetFieldCount(ComPtr<ado::Fields>& fields) const {
    return GuardRead(Err::StructureReadFailed, Site{30}, [&] { return nGetCount(fields = piGetFields()); });
}

Ref<CAdoFieldInfo> CAdoRecordset::piNewFieldInfo(uint32_t index) const {
    ComPtr<ado::Fields> fields;
    return piNewFieldInfo(index, fields);
}

// The collection is asked for inside the guard of the field, so that its failure is the field's.
ComPtr<ado::Field> CAdoRecordset::piFindField(uint32_t index, ComPtr<ado::Fields>& fields) const {
    const auto find = [&] {
        if (!fields) fields = piGetFields();
        return piGetItem<ado::Field>(fields, ItemAt(index));
    };
    return GuardRead(Err::StructureReadFailed, Site{31}, find);
}

Ref<CAdoFieldInfo> CAdoRecordset::piNewFieldInfo(uint32_t index, ComPtr<ado::Fields>& fields) const {
    return MakeRef<CAdoFieldInfo>(*this, piFindField(index, fields));
}

void CAdoRecordset::AddFieldInfo(uint32_t index, ComPtr<ado::Fields>& fields) {
    ComPtr<ado::Field> field = piFindField(index, fields);
    if (m_fieldCount == m_fields.size()) {
        m_fields.push_back(MakeRef<CAdoFieldInfo>(*this, std::move(field)));
    } else if (!m_fields[m_fieldCount]) {
        m_fields[m_fieldCount] = MakeRef<CAdoFieldInfo>(*this, std::move(field));
    } else {
        m_fields[m_fieldCount]->Rebind(std::move(field));
    }
    ++m_fieldCount;
}

// Lets go of the fields of the result. An object that another holder keeps stays as it is for that
// holder, and the next result gets a new one in its place.
void CAdoRecordset::ReleaseFields() noexcept {
    for (Ref<CAdoFieldInfo>& field : std::span(m_fields).first(m_fieldCount)) {
        if (field->bHeldOnlyOnce()) {
            field->Rebind({});
        } else {
            field = nullptr;
        }
    }
    m_fieldCount = 0;
}

uint32_t CAdoRecordset::BuildFieldList() {
    ComPtr<ado::Fields> fields;
    const uint32_t count = nGetFieldCount(fields);
    ReleaseFields();
    m_fields.reserve(count);
    for (uint32_t i = 0; i < count; ++i) AddFieldInfo(i, fields);
    return count;
}

void CAdoRecordset::RaiseMissingField() const {
    Failure failure = Locate(FailureOf(Err::StructureReadFailed), Site{31});
    SetHResultError(failure.error(), static_cast<HRESULT>(adErrItemNotFound));
    failure.Throw();
}

// ---- The current record ----

bool CAdoRecordset::bIsBOF() const {
    return GuardRead(Err::MoveFailed, Site{11},
                     [&] { return GetProperty(m_recordset, &ado::Recordset::get_BOF); });
}

bool CAdoRecordset::bIsEOF() const {
    return GuardRead(Err::MoveFailed, Site{12},
                     [&] { return GetProperty(m_recordset, &ado::Recordset::get_EOF); });
}

bool CAdoRecordset::bIsRecordDeleted() const {
    LONG status = adRecOK;
    Guard(Err::RecordStatusFailed, Site{39}, [&] { return Rows().get_Status(&status); });
    return (status & (adRecDeleted | adRecDBDeleted)) != 0;
}

void CAdoRecordset::MoveFirstRecord() {
    Guard(Err::MoveFailed, Site{13}, Detail{Msg::MoveDirection, u"FIRST"},
          [&] { return Rows().MoveFirst(); });
}

void CAdoRecordset::MoveLastRecord() {
    Guard(Err::MoveFailed, Site{14}, Detail{Msg::MoveDirection, u"LAST"}, [&] { return Rows().MoveLast(); });
}

void CAdoRecordset::MoveNextRecord() {
    Guard(Err::MoveFailed, Site{15}, Detail{Msg::MoveDirection, u"NEXT"}, [&] { return Rows().MoveNext(); });
}

void CAdoRecordset::MovePreviousRecord() {
    Guard(Err::MoveFailed, Site{16}, Detail{Msg::MoveDirection, u"PREVIOUS"},
          [&] { return Rows().MovePrevious(); });
}

void CAdoRecordset::MoveRecords(int64_t count) {
    Guard(Err::MoveFailed, Site{17}, Detail{Msg::MoveCount, count},
          [&] { return Rows().Move(count, Variant::Missing()); });
}

int64_t CAdoRecordset::nGetRecordCount() const {
    ADO_LONGPTR count = kUnknownCount;
    Guard(Err::RecordCountFailed, Site{9}, [&] { return Rows().get_RecordCount(&count); });
    if (count == kUnknownCount) Locate(FailureOf(Err::RecordCountUnknown), Site{10}).Throw();
    return count;
}

Variant CAdoRecordset::GetBookmark() const {
    Variant bookmark;
    Guard(Err::GetBookmarkFailed, Site{23}, [&] { return Rows().get_Bookmark(bookmark.put()); });
    return bookmark;
}

void CAdoRecordset::SetBookmark(const VARIANT& bookmark) {
    Guard(Err::SetBookmarkFailed, Site{24}, [&] { return Rows().put_Bookmark(bookmark); });
}

// ---- Writing ----

Failure CAdoRecordset::WriteFailure(const FailedCall& failed, Err id, Err constraintId,
                                    Site constraintSite) const {
    return failed.result() == DB_E_INTEGRITYVIOLATION ? failed.As(FailureOf(constraintId), constraintSite)
                                                      : failed.As(FailureOf(id));
}

void CAdoRecordset::AddNewRecord() {
    const auto describe = [&](const FailedCall& failed) {
        return WriteFailure(failed, Err::AddNewFailed, Err::AddViolatesConstraint, Site{35});
    };
    GuardDescribed(
        Site{25}, [&] { return Rows().AddNew(Variant::Missing(), Variant::Missing()); }, describe);
}

void CAdoRecordset::UpdateRecord() {
    const auto describe = [&](const FailedCall& failed) {
        Failure failure = WriteFailure(failed, Err::UpdateFailed, Err::UpdateViolatesConstraint, Site{34});
        if (failed.result() == DB_E_INTEGRITYVIOLATION)
            return failure.WithDetail(Msg::UpdateConstraintResult, failed.result());

        CXError& error = failure.error();
        const std::optional<int64_t> number = error.GetInfoNumber(EIT_BASECODE);
        if (number &&
            bMeansRefusal(m_connection->Provider().Dbms(), *number, RefusalMeaning::ViolatedConstraint)) {
            error.SetErrorKeep(Err::UpdateViolatesConstraint, m_name);
        }
        return failure.WithDetail(Msg::UpdateResult, failed.result());
    };
    GuardWithFaultSite(
        Site{27}, Site{28}, [&] { return Rows().Update(Variant::Missing(), Variant::Missing()); }, describe);
    m_isEmpty = false;
}

void CAdoRecordset::CancelRecordUpdate() {
    bSucceeds([&] { return Rows().CancelUpdate(); });
}

// The refusal is put into words before the cancellation, which may replace the provider's records.
void CAdoRecordset::DeleteRecord() {
    const auto describe = [&](const FailedCall& failed) {
        Failure failure = WriteFailure(failed, Err::DeleteFailed, Err::DeleteViolatesConstraint, Site{36});
        CancelRecordUpdate();
        return failure;
    };
    GuardDescribed(
        Site{26}, [&] { return Rows().Delete(adAffectCurrent); }, describe);
    m_isEmpty = bIsBOF() && bIsEOF();
}

}  // namespace zdoldb
