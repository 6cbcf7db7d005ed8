#include "engine/statement/saved_position.h"

#include "engine/statement/browse.h"

namespace zdoldb {
namespace {

void Follow(SavedRow& saved, const SavedRow& modified) {
    if (modified.id) {
        saved = modified;
    } else {
        saved.twin.gone = true;
    }
}

}  // namespace

void CNatSavedPosition::FollowChange(const RowChange& change, int32_t written, const SavedRow& modified) {
    if (row.id.nIndex() == written) {
        // Twins share an id. Among deferred rows their indexes tell them apart.
        const bool byTwins = change.bAdjust(row.twin);
        const bool hasIndex = statement->bIsOnDeferredRows() && statement->bHasResult(resultNumber);
        if (hasIndex ? cacheIndex == change.deferredRow && !row.twin.gone : byTwins) Follow(row, modified);
    }
    if (record.id.nIndex() != written || !change.bAdjust(record.twin)) return;
    Follow(record, modified);

    // The record has come back into the gap that it left.
    if (row.twin.gone && row.id.nIndex() == record.id.nIndex()) row.twin.gone = record.twin.gone;
}

}  // namespace zdoldb
