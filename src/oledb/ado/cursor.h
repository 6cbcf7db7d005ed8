// The recordset that a browse reads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oledb/ado/recordset.h"
#include "platform/chunk_list.h"

namespace zdoldb {

class CNatRecordContext;

enum class Remember { No, Yes };

// Next and previous pass over deleted records, and a move that runs off an end comes back onto a record.
// It can remember the records that it reaches, to go back to them by number. Failures are thrown.
class CAdoCursor final : public CAdoRecordset {
public:
    static constexpr int64_t kNoPosition = -1;

    CAdoCursor(CAdoConnection& connection, int64_t cacheSize) : CAdoRecordset({}, connection, cacheSize) {}

    // Also forgets the place and the remembered records, and stops remembering.
    void CloseIfOpen() override;

    // In place of `BuildFieldList`: a descriptor for each field column of the record.
    void BindItemFields(const CNatRecordContext& record);

    // ---- Moving. Each answers whether it has reached a record. ----

    // Until the first move, next is first and previous is last.
    bool bHasMoved() const { return m_hasMoved; }

    bool bCursorFirst();
    bool bCursorLast();
    bool bCursorNext();
    bool bCursorPrevious();

    // Backwards for a negative count. When the records run out it stays where it was, and `reachable`
    // becomes the signed count that it could have moved.
    bool bCursorMove(int64_t count, int64_t& reachable);

    // From 1. Found by probing when the provider cannot tell.
    int64_t nGetAbsolutePosition();

    // ---- Remembered records, numbered from 0 in the order in which they were reached ----

    // From now on, where there are bookmarks: the first record once, and every record that next reaches.
    void StartRemembering() { m_remember = Remember::Yes; }
    // Forgets every record, and remembers no more.
    void StopRemembering() {
        m_remember = Remember::No;
        m_bookmarks.Clear();
    }
    size_t nGetRememberedCount() const { return m_bookmarks.size(); }

    // Both answer false, and do nothing, for a number that no record has. The second comes back to the
    // current record, also after a failure. Without bookmarks they are an error.
    bool bGoToRememberedRecord(int64_t number);
    bool bDeleteRememberedRecord(int64_t number);

    // Stores the pending edit, and remembers the record when it is asked to and there are bookmarks.
    void UpdateAndRemember(Remember remember);

private:
    bool bStepForward();
    bool bStepBack();
    int64_t nComputePosition();
    void RememberBookmark(Remember remember);

    bool m_hasMoved = false;
    Remember m_remember = Remember::No;
    CNatChunkList<Variant> m_bookmarks;
};

}  // namespace zdoldb
