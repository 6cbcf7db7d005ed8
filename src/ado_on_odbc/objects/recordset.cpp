/*
 * Carries ADO's recordset calls over to a single Cursor, whose presence is what makes the
 * recordset open. Open finds the connection, runs the command or text and passes the result to
 * Show, which makes the cursor; Close ends and drops it. Calls that need rows go through pCursor,
 * which fails on a closed recordset, while the settings that Open uses can change only when it is
 * closed. The fields share the cursor and may outlive its time here, so it is closed explicitly
 * and not just released.
 */
#include "ado_on_odbc/objects/recordset.h"

#include "ado_on_odbc/objects/command.h"

namespace zdoldb::odbc {
namespace {

// The library never calls Find, but takes a cursor without it for one that cannot be browsed.
constexpr LONG kReadingOptions = adHoldRecords | adMovePrevious | adBookmark | adApproxPosition | adFind;
constexpr LONG kWritingOptions = adAddNew | adUpdate | adDelete;

}  // namespace

OdbcRecordset::~OdbcRecordset() {
    // A field that a caller still holds keeps the cursor in memory, so letting go of the pointer
    // alone would not close it.
    if (m_cursor) m_cursor->Close();
}

const std::shared_ptr<Cursor>& OdbcRecordset::pCursor() const {
    if (!m_cursor) [[unlikely]] {
        Fail(adErrObjectClosed, "The recordset is closed.");
    }
    return m_cursor;
}

void OdbcRecordset::CheckClosed() const {
    if (m_cursor) Fail(adErrObjectOpen, "The recordset is open already.");
}

HRESULT OdbcRecordset::put_MaxRecords(ADO_LONGPTR rows) {
    return Do([&] {
        CheckClosed();
        // Read only by Open, which passes it on when it runs the source.
        m_maxRows = rows;
    });
}

HRESULT OdbcRecordset::put_CursorLocation(CursorLocationEnum location) {
    return Do([&] {
        CheckClosed();
        m_location = location;
    });
}

void OdbcRecordset::Show(std::shared_ptr<Result> result, LockTypeEnum lockType) {
    if (!result) return;
    // Writing needs both a lock type that asks for it and a session that allows it. With
    // adLockOptimistic on a read-only session the cursor gets no session of its own to write
    // through.
    const bool isReadOnly =
        lockType == adLockReadOnly || lockType == adLockUnspecified || session().bIsReadOnly();
    m_cursor = std::make_shared<Cursor>(std::move(result), isReadOnly ? nullptr : m_connection->pSession());
}

HRESULT OdbcRecordset::Open(VARIANT source, VARIANT connection, CursorTypeEnum, LockTypeEnum lockType, LONG) {
    // The connection is found first, so that it hears of a failure.
    ComPtr<OdbcCommand> command;
    // Runs without a log, as there may be no connection yet. CheckClosed comes before the
    // assignment, so a failed Open on an open recordset leaves its connection in place.
    const HRESULT result = CatchAsHResult(nullptr, [&] {
        CheckClosed();
        // Anything but a text has to be a command of this library. Its own connection is then
        // used, and the connection argument is not looked at.
        if (source.vt != VT_BSTR) command = piOwnObject<OdbcCommand>(source);
        m_connection = command ? command->piConnection() : piOwnObject<OdbcConnection>(connection);
    });
    if (FAILED(result)) return result;
    // From here on m_connection is the one that the source runs on. An outcome without a result
    // leaves the recordset closed, and Open still succeeds.
    return Do([&] {
        Outcome outcome =
            command ? command->Run(m_maxRows) : session().Execute(BstrText(source.bstrVal), {}, m_maxRows);
        Show(std::move(outcome.result), lockType);
    });
}

HRESULT OdbcRecordset::Close() {
    return Do([&] {
        // Closing a closed recordset fails in pCursor. The reset comes last, so a failure in
        // closing the cursor leaves the recordset open.
        pCursor()->Close();
        m_cursor.reset();
    });
}

HRESULT OdbcRecordset::get_State(LONG* state) {
    return GetValue(state, m_cursor ? adStateOpen : adStateClosed);
}
HRESULT OdbcRecordset::get_CursorLocation(CursorLocationEnum* location) {
    return GetValue(location, m_location);
}
HRESULT OdbcRecordset::get_CursorType(CursorTypeEnum* cursorType) {
    // The type passed to Open is not used, so the answer is the same for each recordset, open or
    // closed.
    return GetValue(cursorType, adOpenStatic);
}

HRESULT OdbcRecordset::get_LockType(LockTypeEnum* lockType) {
    // Tells what the cursor can do, not what was asked for: a writable one answers
    // adLockOptimistic for any writing lock type. A closed recordset answers adLockReadOnly and
    // does not fail.
    return GetValue(lockType, m_cursor && m_cursor->bIsWritable() ? adLockOptimistic : adLockReadOnly);
}

HRESULT OdbcRecordset::Supports(CursorOptionEnum options, VARIANT_BOOL* supported) {
    return Get(supported, [&] {
        const LONG offered = kReadingOptions | (pCursor()->bIsWritable() ? kWritingOptions : 0);
        // All the options asked for must be offered: adMovePrevious with adUpdate is false on a
        // read-only cursor, though the first alone is true.
        return (offered & options) == options;
    });
}

// A closed recordset has no fields, and keeps those of its last result for the next.
ComPtr<FieldList> OdbcRecordset::piFields() {
    // This empty list is not stored, so m_fields stays ready for the next result.
    if (!m_cursor) return piNew<FieldList>(m_connection, nullptr);
    if (m_fields && m_fields->pCursor() == m_cursor) return m_fields;
    // bServe refuses when a caller holds the list. That list then goes on with its old cursor, and
    // a new one takes its place here.
    if (!m_fields || !m_fields->bServe(m_connection, m_cursor)) {
        m_fields = piNew<FieldList>(m_connection, m_cursor);
    }
    return m_fields;
}

HRESULT OdbcRecordset::get_Fields(ado::Fields** fields) {
    return Get(fields, [&] { return piFields(); });
}

HRESULT OdbcRecordset::MoveFirst() {
    return Do([&] { pCursor()->MoveFirst(); });
}

HRESULT OdbcRecordset::MoveLast() {
    return Do([&] { pCursor()->MoveLast(); });
}

HRESULT OdbcRecordset::MoveNext() { return Move(1, {}); }
HRESULT OdbcRecordset::MovePrevious() { return Move(-1, {}); }

// The start is not used; the cursor gets only the signed number of rows, 1 from MoveNext and -1
// from MovePrevious.
HRESULT OdbcRecordset::Move(ADO_LONGPTR rows, VARIANT) {
    return Do([&] { pCursor()->Move(rows); });
}

HRESULT OdbcRecordset::get_BOF(VARIANT_BOOL* before) {
    return Get(before, [&] { return pCursor()->bIsBeforeFirst(); });
}

HRESULT OdbcRecordset::get_EOF(VARIANT_BOOL* after) {
    return Get(after, [&] { return pCursor()->bIsAfterLast(); });
}

HRESULT OdbcRecordset::get_RecordCount(ADO_LONGPTR* count) {
    return Get(count, [&] { return pCursor()->nRowCount(); });
}

HRESULT OdbcRecordset::get_AbsolutePosition(PositionEnum_Param* position) {
    return Get(position, [&] { return pCursor()->nPosition(); });
}

HRESULT OdbcRecordset::get_Status(LONG* status) {
    return Get(status, [&] { return pCursor()->nStatus(); });
}

HRESULT OdbcRecordset::get_Bookmark(VARIANT* bookmark) {
    return Get(bookmark, [&] {
        Variant value;
        value.ullVal = pCursor()->nBookmark();
        // put_Bookmark accepts only this type as a bookmark, so the two must change together.
        value.vt = VT_UI8;
        return value;
    });
}

HRESULT OdbcRecordset::put_Bookmark(VARIANT bookmark) {
    // A variant of any other type reaches the cursor as bookmark 0.
    return Do([&] { pCursor()->MoveToBookmark(bookmark.vt == VT_UI8 ? bookmark.ullVal : 0); });
}

HRESULT OdbcRecordset::AddNew(VARIANT, VARIANT) {
    return Do([&] { pCursor()->AddNew(); });
}

HRESULT OdbcRecordset::Update(VARIANT, VARIANT) {
    return Do([&] { pCursor()->Update(); });
}

HRESULT OdbcRecordset::CancelUpdate() {
    return Do([&] { pCursor()->CancelUpdate(); });
}

HRESULT OdbcRecordset::Delete(AffectEnum) {
    return Do([&] { pCursor()->Delete(); });
}

}  // namespace zdoldb::odbc
