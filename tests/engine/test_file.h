// A data file without a database, for testing the SQL that it sends.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/file/data_file.h"
#include "engine/file/sql_file.h"
#include "engine/provider.h"
#include "sql/factory.h"
#include "tests/engine/test_record.h"

namespace zdoldb {

// Sends each text to the fake connection, whose rows it reads forwards.
class TestResult final : public IProviderResult {
public:
    // One result object is created per browse, and each statement that the browse executes runs
    // through the same m_rows.
    explicit TestResult(CNatBrowse& browse) : m_rows(gpSqlFactory->piCreateResult(browse.Connection())) {}

    // The read options are ignored and the int64_t reference keeps the caller's value. A text that
    // cannot be translated gives null, and the && then stops before bExecute, so nothing is sent
    // and the cause is in `error`.
    bool bPrepareAndExecute(CNatSqlText& text, ReadOptions, int64_t&, CNatErrorInfo* error) override {
        const char16_t* sql = text.pszGetTranslatedSql(kAllValueFamilies, error);
        return sql && m_rows->bExecute(sql, nullptr, error);
    }

    CNatSqlResult* pGetOpenResult() const override { return m_rows->bIsOpen() ? m_rows.get() : nullptr; }

    // Direction and distance are ignored: whatever is asked for, the result steps one row
    // forwards. The outcome depends on whether there is a row afterwards, so a step that fails
    // without a row also counts as RanOff.
    ReadOutcome nMove(Direction, int64_t, CNatErrorInfo* error) override {
        m_rows->bMoveNext(error);
        return m_rows->bHasRow() ? ReadOutcome::Reached : ReadOutcome::RanOff;
    }

    void CloseResult() override {}

    bool bReadRowValues(CNatValue& value, uint32_t ordinal, CNatErrorInfo* error) override {
        return m_rows->bReadColumnValue(value, ordinal, error);
    }

    EmptyValues nGetEmptyValues() const override { return EmptyValues::AreValues; }

    bool bSaveItemValueToFile(CNatColumnValue& column, TextView path, CNatErrorInfo* error) override {
        return column.bSaveValueToFile(path, error);
    }

    // Rows come forwards only, so no position can be found again: bSavePosition succeeds without
    // storing anything, and nRestorePosition answers RanOff.
    bool bCanMovePrevious() const override { return false; }
    void EnableRowBookmarks() override {}
    void DisableRowBookmarks() override {}
    bool bSavePosition(CNatSavedPosition&, CNatErrorInfo*) override { return true; }
    ReadOutcome nRestorePosition(const CNatSavedPosition&, CNatErrorInfo*) override {
        return ReadOutcome::RanOff;
    }

private:
    Ref<CNatSqlResult> m_rows;
};

// Stands for the engine's factory while it lives. The database has each table as it is described.
class TestFile final : private IEngineFactory {
public:
    // Without a table the file is created but not opened.
    explicit TestFile(DbmsKind kind, HostRef<ITableDesc> table = nullptr,
                      host::ConnectionParameters parameters = {})
        : connection(MakeRef<FakeConnection>(kind, std::move(parameters))),
          m_table(std::move(table)),
          m_file(MakeRef<CNatDataFile>(m_table.get(), *connection)) {
        if (m_table) {
            EXPECT_TRUE(m_file->bOpen(nullptr));
        }
    }

    // The file has to go while this object is still the engine's factory, and the former factory
    // comes back only afterwards. Two of these in one test nest like a stack: the later one is
    // destroyed first and puts the earlier one back.
    ~TestFile() {
        m_file = nullptr;
        gpEngineFactory = m_formerFactory;
    }

    CNatDataFile* operator->() const { return m_file.get(); }
    CNatDataFile& operator*() const { return *m_file; }

    // Reads a row whose first columns hold `values`, and the others NULL. Later SELECTs give no row.
    void ReadRow(TextView browse, std::vector<CNatTypedValue> values) {
        // A row needs a value for each field column. With three columns, {3, 'a'} becomes {3, 'a',
        // NULL}.
        values.resize(m_file->Record().FieldColumns().size(), Null());
        connection->rows = {std::move(values)};
        EXPECT_TRUE(m_file->bRead({.browse = browse}, nullptr));
        // Both lists are emptied, so that later reads find no row and the next Sent() does not
        // begin with the SELECT of this read.
        connection->rows.clear();
        connection->sent.clear();
    }

    // Assigning the value is not enough: the current record also keeps whether an item is present,
    // and a NULL has to be marked as absent there.
    void Set(TextView item, const CNatTypedValue& value) {
        EXPECT_TRUE(m_file->pFindColumn(item, nullptr)->bAssignValue(value, nullptr));
        m_file->Record().CurrentRecord().SetPresent(m_file->pFindColumn(item, nullptr)->Item(),
                                                    !value.isNull());
    }

    // The texts since the last call, with one blank wherever they have any white space.
    std::vector<CNatString> Sent() {
        std::vector<CNatString> texts;
        // The exchange empties the connection's list while it is read, so a second call returns
        // only what was sent in between.
        for (const CNatString& sql : std::exchange(connection->sent, {})) {
            CNatString& text = texts.emplace_back();
            for (const char16_t unit : Trimmed(sql)) {
                // The first unit of a run of white space becomes a blank, and the rest are dropped
                // because the text already ends in one: a line break followed by four blanks gives
                // one blank. Trimmed has removed the ends, so the text cannot begin with a blank.
                if (!bIsSpace(unit) || text.Right(1) != u" ") text += bIsSpace(unit) ? u' ' : unit;
            }
        }
        return texts;
    }

    Ref<FakeConnection> connection;

private:
    // Plays the table as the database would describe it, by cloning the items of the model that
    // the test passed in.
    class StoredTable final : public CNatTableDesc {
    public:
        StoredTable(CNatConnection& on, ITableDesc* model) : CNatTableDesc(&on), m_model(model) {}

    private:
        bool bReadNamedTable(Describe, CNatErrorInfo*) override {
            for (const Ref<CNatColumnDesc>& item : static_cast<CNatTableDesc*>(m_model)->Items()) {
                // Composite keys are left out, so the description that is read back holds only
                // single columns.
                if (!item->bIsCompositeKey()) AddItem(item->piClone(*this));
            }
            return true;
        }

        // Not owned: the m_table of the TestFile holds the model.
        ITableDesc* m_model;
    };

    Ref<CNatTableDesc> piCreateTableDesc(CNatConnection& on) override {
        return MakeRef<StoredTable>(on, m_table.get());
    }
    Ref<CNatColumnValue> piCreateColumnValue(IItemDesc& item) override {
        return MakeRef<CNatColumnValue>(item);
    }
    std::unique_ptr<IProviderFile> piCreateProviderFile(CNatDataFile& file) override {
        return std::make_unique<CNatSqlFile>(file);
    }
    std::unique_ptr<IProviderResult> piCreateProviderResult(CNatBrowse& browse) override {
        return std::make_unique<TestResult>(browse);
    }
    void ReleaseConnection(Ref<CNatConnection>& used) noexcept override { used = nullptr; }

    // Members are initialised in the order of their declaration, so this object is already the
    // factory when m_file below is constructed. Moving this line below m_file would create the
    // data file under the former factory.
    IEngineFactory* m_formerFactory = std::exchange(gpEngineFactory, static_cast<IEngineFactory*>(this));
    HostRef<ITableDesc> m_table;
    Ref<CNatDataFile> m_file;
};

}  // namespace zdoldb
