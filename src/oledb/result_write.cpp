// Adding, updating and deleting the records of a recordset, and explaining a refusal.
#include <algorithm>
#include <vector>

#include "core/host_locale.h"
#include "engine/file/data_file.h"
#include "oledb/column_value.h"
#include "oledb/connection.h"
#include "oledb/result.h"

namespace zdoldb {
namespace {

// Pairs the internal message id with the public error code, so that Restate sets both from one
// value and the two cannot drift apart.
struct Refusal {
    Err id;
    ErrorCode code;
};

constexpr Refusal kDuplicate{Err::DuplicateKey, ErrorCode::DuplicateKey};
constexpr Refusal kMandatory{Err::MandatoryValueMissing, ErrorCode::MandatoryValueMissing};
constexpr Refusal kConstraint{Err::UpdateViolatesConstraint, ErrorCode::ConstraintViolated};

const ProviderTraits& ProviderOf(CNatConnection& connection) {
    return CNatOleDbConnection::Of(connection).Provider().Provider();
}

// The return after the switch catches a value outside the three cases, which then counts as a
// plain constraint violation.
constexpr Refusal RefusalOf(RefusalMeaning meaning) {
    switch (meaning) {
        case RefusalMeaning::DuplicateKey: return kDuplicate;
        case RefusalMeaning::ViolatedConstraint: return kConstraint;
        case RefusalMeaning::MissingValue: return kMandatory;
    }
    return kConstraint;
}

// For a destructor.
bool bSucceedsQuietly(auto step) noexcept {
    // An exception that leaves a destructor ends the program, so whatever the step throws is
    // swallowed here and told by the return value alone.
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// Stores the file's record in the current record of a recordset, and reads back what that then holds.
class RecordWriter final : public IRowSource {
public:
    RecordWriter(CNatDataFile& file, CAdoCursor& recordset, FieldWrite write, WriteOptions options)
        : m_file(file), m_recordset(recordset), m_write(write), m_options(options) {}

    // Storing and reading back are separate steps with separate ways out. A failed store has
    // already been cancelled by bStore, so what is left is to explain it. If the reading back
    // fails, the row is already in the database: an insert is then deleted again, while an update
    // stays stored although the call returns false.
    bool bWrite(Remember remember, CNatErrorInfo* error) {
        if (!bStore(remember, error)) {
            if (error) ExplainRefusal(*error);
            return false;
        }
        // The writer passes itself as the row source, so the record is filled from the recordset's
        // current record, the one just stored. Defaults and other values set by the database thus
        // replace what was sent.
        if (m_file.Record().bReadRow(*this, error)) return bCompleteIdentifier(error);
        if (m_write == FieldWrite::Insert) TakeBackInsert();
        return false;
    }

    bool bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) override {
        return bFetchRowValues(m_recordset, value, ordinal, error);
    }

    bool bReadColumns(std::span<CNatColumnValue* const> columns, CNatErrorInfo* error) override {
        return bFetchRow(m_recordset, columns, *this, error);
    }

private:
    // An edit that is left pending would be stored by the recordset's next move.
    bool bStore(Remember remember, CNatErrorInfo* error) {
        // Cancels the edit on each way out but the successful one: a column that cannot be
        // written, or an exception from the recordset. It stands outside the guarded step, so the
        // failure has been caught and reported before the cancel runs.
        struct PendingEdit {
            CAdoCursor* recordset;
            ~PendingEdit() {
                if (recordset) recordset->CancelRecordUpdate();
            }
        } edit{&m_recordset};

        return bCatchErrors(&m_file.Connection(), error, [&] {
            // An insert needs its empty record before fields can be written. An update adds
            // nothing and writes to the record the recordset stands on, so the caller must have
            // moved it there.
            if (m_write == FieldWrite::Insert) m_recordset.AddNewRecord();
            for (CNatColumnValue* column : m_file.Record().FieldColumns()) {
                if (bIsSent(*column) && !bWriteColumn(*column, error)) return false;
            }
            m_recordset.UpdateAndRemember(remember);
            // Reached when the update did not throw. The edit is no longer pending, and the guard
            // has nothing left to cancel.
            edit.recordset = nullptr;
            return true;
        });
    }

    // A new row that the record cannot hold, such as one whose default is beyond the item's range, is
    // deleted again: an add that fails leaves nothing behind.
    void TakeBackInsert() {
        // The null error keeps the caller's report about the reading that failed; a failing delete
        // must not replace it.
        bCatchErrors(nullptr, nullptr, [&] { m_recordset.DeleteRecord(); });
    }

    // A provider that cannot find a new row again leaves its identifier unknown, so the database is asked.
    bool bCompleteIdentifier(CNatErrorInfo* error) {
        // The database is asked when four things hold: the write is an insert, the caller gave no
        // identifier of its own, the record has an identity column, and that column is still empty
        // after the reading back. In any other case this succeeds at once.
        const CNatColumnValue* identity = m_file.Record().pGetIdentityColumn();
        const bool isGiven = m_write != FieldWrite::Insert || m_options.hasAny(kOwnIdentifier);
        return isGiven || !identity || identity->bHasValue() || m_file.bReadNewIdentity(error);
    }

    const CAdoFieldInfo& FieldOf(const CNatColumnValue& column) const {
        return m_recordset.GetFieldInfo(column.nGetOrdinal());
    }

    // An identifier of the caller's own is sent even if its field is marked as not updatable.
    // Otherwise the mark decides, and a field whose state is anything but No is tried.
    bool bIsSent(const CNatColumnValue& column) const {
        if (column.bIsAutoIncrement() && m_options.hasAny(kOwnIdentifier)) return true;
        return FieldOf(column).nGetColumnUpdatable() != Updatable::No;
    }

    bool bWriteColumn(CNatColumnValue& column, CNatErrorInfo* error) {
        // An insert without an own identifier needs a number in each auto-increment column; an
        // update needs one just when the column was modified. With an own identifier the column is
        // written like any other.
        const bool needsIdentifier = column.bIsAutoIncrement() && !m_options.hasAny(kOwnIdentifier) &&
                                     (m_write == FieldWrite::Insert || column.bIsModified());
        if (needsIdentifier) {
            // If the provider has already put a number into the new record, the column is left
            // alone and counts as done. With ComputeIdentifier the provider is not asked, and the
            // number comes from bReadInsertedIdentity and is written below.
            if (!m_options.has(WriteOption::ComputeIdentifier) && bProviderGivesIdentifier(column))
                return true;
            if (!m_file.bReadInsertedIdentity(error)) return false;
        }
        if (CNatOleDbColumnValue::Of(column).bWriteToField(m_recordset, m_write, error)) return true;
        if (error) error->SetFileItem(m_file.pszGetTableName(), column.pszGetItemName());
        return false;
    }

    // Looks into the edited record for a number. A field that holds 57 gives true; one that holds
    // 0, is empty or cannot be read gives false. The errors go nowhere, since not finding a number
    // is an answer here and no failure of the write.
    bool bProviderGivesIdentifier(CNatColumnValue& column) {
        CNatTypedValue value;
        return column.bReadFromRow(*this, nullptr) && column.bReadValue(value, nullptr) &&
               value.ToInt64().value_or(0) != 0;
    }

    // A provider says only that a constraint was violated, so the record is examined for which.
    void ExplainRefusal(CNatErrorInfo& error) {
        // These three are the errors behind which a constraint may stand. Others keep their own
        // code and text.
        if (!bIsOneOf(error.nGetLastErrorId(), Err::FieldWriteFailed, Err::UpdateFailed,
                      Err::UpdateViolatesConstraint)) {
            return;
        }
        std::vector<CNatColumnValue*> unsent;
        const CNatColumnValue* missing = nullptr;
        // Looking up a field can itself throw. The search then goes on with the columns gathered
        // so far, and the error being explained stays as it is.
        bCatchErrors(nullptr, nullptr, [&] {
            for (CNatColumnValue* column : m_file.Record().FieldColumns()) {
                if (!bIsSent(*column)) {
                    unsent.push_back(column);
                } else if (!missing && !column->bHasValue() && !FieldOf(*column).bIsNullableColumn()) {
                    missing = column;
                }
            }
        });
        // The missing value goes first because the record alone proves it, whereas the search for
        // a duplicate key may have to ask the database. If several columns lack a value, the first
        // in field order is named.
        if (missing) return Restate(error, kMandatory, missing->pszGetItemName());

        const StatementKind kind =
            m_write == FieldWrite::Insert ? StatementKind::Insert : StatementKind::Update;
        const DbmsTraits& dbms = m_file.Connection().Dbms();
        // Where the provider calls a duplicate key only a violated constraint, the database may say more.
        const bool isReported = bMeansRefusal(dbms, error.nGetBaseCode(), RefusalMeaning::DuplicateKey);
        const auto duplicate =
            isReported ? CNatDataFile::Duplicate::Reported : CNatDataFile::Duplicate::Suspected;
        // The unsent columns go along because the record's values for them never reached the
        // database.
        if (const CNatColumnValue* key = m_file.pFindDuplicateKey(kind, unsent, duplicate)) {
            return Restate(error, kDuplicate, key->pszGetItemName());
        }
        // The provider was sure of a duplicate though no key was found for it, so the code stays
        // that of a duplicate and the item is left empty.
        if (isReported) return Restate(error, kDuplicate, {});
        if (!dbms.refusalTexts.empty()) ExplainByText(error, dbms.refusalTexts);
    }

    void ExplainByText(CNatErrorInfo& error, std::span<const RefusalText> refusals) const {
        // The message is put into upper case before the search, so the texts in the table must be
        // in upper case to match. The first entry found wins; a narrower text has to stand before
        // a broader one that the same message may contain.
        const CNatString text = UpperCaseHost(TextOf(error.pszGetLastSystemText()));
        const auto known = std::ranges::find_if(
            refusals, [&](const RefusalText& entry) { return text.nFind(entry.text) != kNotFound; });
        if (known != refusals.end()) Restate(error, RefusalOf(known->meaning), {});
    }

    // An empty item leaves the error naming the table alone.
    void Restate(CNatErrorInfo& error, Refusal refusal, TextView item) const {
        error.SetCode(refusal.code);
        error.error().SetErrorKeep(refusal.id, m_file.pszGetTableName(), item);
        error.SetFileItem(m_file.pszGetTableName(), item);
    }

    // File and recordset are borrowed. A writer serves a single write, and both must outlive it.
    CNatDataFile& m_file;
    CAdoCursor& m_recordset;
    FieldWrite m_write;
    WriteOptions m_options;
};

}  // namespace

bool CNatOleDbResult::bCheckOwnIdentifier(StatementKind write, WriteOptions options,
                                          CNatErrorInfo* error) const {
    // Most databases take any identifier, so the record is searched for one only where it may be refused.
    const bool isInsert = write == StatementKind::Insert;
    const bool byDatabase = Connection().Dbms().refusesOwnIdentity;
    // A database that refuses own identifiers does so for inserts and updates alike, a provider
    // for updates alone. An insert through such a provider therefore passes if the database allows
    // it.
    const bool refuses = byDatabase || (!isInsert && ProviderOf(Connection()).refusesOwnIdentityOnUpdate);
    if (!options.hasAny(kOwnIdentifier) || !refuses || !m_browse.Record().pFindAutoIdColumn()) return true;
    const auto refuse = [&](Err id, Site site) {
        const TextView table = File().pszGetTableName();
        return Failure(id, table).On(table).At(Unit::OleDbCursor, site).In(&Connection()).bReport(error);
    };
    // The database is tested first, so its message is the one given where database and provider
    // both refuse.
    if (byDatabase) return refuse(Err::ForcedIdentityOnSqlServer, isInsert ? Site{4} : Site{6});
    return refuse(Err::ForcedIdentityOnJet, Site{5});
}

bool CNatOleDbResult::bInsertRecord(CAdoCursor* deferredRows, WriteOptions options, CNatErrorInfo* error) {
    // The result's own recordset is reopened just when it is needed and closed. With deferred rows
    // it may stay closed.
    if (!deferredRows && !pGetRecordset() && !bReopenForWriting(error)) return false;
    CAdoCursor* recordset = deferredRows ? deferredRows : pGetRecordset();
    if (!recordset) return bReportNotOpen(Site{2}, error);
    // Adding a record moves the recordset off the row fetched last. The mark is cleared before the
    // write, so it is gone even if the write fails.
    m_isOnFetchedRow = false;
    return RecordWriter(File(), *recordset, FieldWrite::Insert, options)
        .bWrite(deferredRows ? Remember::Yes : Remember::No, error);
}

bool CNatOleDbResult::bUpdateRecord(const std::optional<RecordsetRow>& row, WriteOptions options,
                                    CNatErrorInfo* error) {
    if (!row) return bReportNotOpen(Site{1}, error);
    CAdoCursor& recordset = *row->recordset;
    RecordWriter writer(File(), recordset, FieldWrite::Update, options);
    // Without a remembered number the row is the current record, and no place has to be kept.
    if (!row->remembered) return writer.bWrite(Remember::No, error);

    // The recordset fetches on from where it stands. One that has lost that place is closed.
    struct Return {
        CAdoCursor& recordset;
        Variant bookmark;
        ~Return() {
            if (bSucceedsQuietly([&] { recordset.SetBookmark(bookmark); })) return;
            bSucceedsQuietly([&] { recordset.CloseIfOpen(); });
        }
    };
    return bCatchErrors(&Connection(), error, [&] {
        // The bookmark must be taken before the move. The guard goes back when this step ends,
        // after the write and its reading back are complete, whether they succeeded or not. If
        // taking the bookmark throws, nothing has moved and no guard exists yet.
        const Return back{recordset, recordset.GetBookmark()};
        return recordset.bGoToRememberedRecord(*row->remembered) ? writer.bWrite(Remember::No, error)
                                                                 : bReportNotOpen(Site{1}, error);
    });
}

bool CNatOleDbResult::bDeleteRecord(const std::optional<RecordsetRow>& row, CNatErrorInfo* error) {
    if (!row) return bReportNotOpen(Site{3}, error);
    return bCatchErrors(&Connection(), error, [&] {
        if (row->remembered) {
            // A remembered record that can no longer be deleted by its number is reported just
            // like a missing row.
            return row->recordset->bDeleteRememberedRecord(*row->remembered) ||
                   bReportNotOpen(Site{3}, error);
        }
        row->recordset->DeleteRecord();
        return true;
    });
}

}  // namespace zdoldb
