// What a test of the wrappers starts from: a connection whose provider it scripts.
#pragma once

#include <gmock/gmock.h>

#include <functional>

#include "host/connection_desc.h"
#include "oledb/component.h"
#include "oledb/connection.h"
#include "oledb/sql_result.h"
#include "tests/support/posix/scripted_provider.h"
#include "tests/support/values.h"

namespace zdoldb::test {

// Keeps one scripted provider and at most one connection, which Connect() opens and Describe()
// merely sets up. Tests add rules to `provider`, send statements through Run(), Sql() or Open(),
// and then read what it has recorded. The default connection opens at the first use of Db(), so a
// test that needs other parameters calls Connect() itself; this replaces the connection but keeps
// the rules.
class ScriptedConnection : public testing::Test {
protected:
    explicit ScriptedConnection(std::u16string_view target = ScriptedProvider::kScratchDatabase)
        : provider(target) {}

    // Replaces the connection by one that is not open yet.
    CNatOleDbConnection& Describe(host::ConnectionParameters parameters) {
        m_connection = MakeRef<CNatOleDbConnection>(u"key", *host::MakeConnectionDesc(std::move(parameters)));
        return *m_connection;
    }

    CNatOleDbConnection& Connect(host::ConnectionParameters parameters = {.provider = u"Scripted"}) {
        EXPECT_TRUE(Describe(std::move(parameters)).bOpen(nullptr));
        return *m_connection;
    }

    // Returns the connection as it stands: after Describe() alone it is still closed.
    CNatOleDbConnection& Db() { return m_connection ? *m_connection : Connect(); }
    CAdoConnection& Ado() { return Db().AdoConnection(); }
    void Run(TextView sql) { EXPECT_TRUE(Db().bExecuteSql(sql, nullptr)) << ToUtf8(sql); }

    // Each value takes the place of a "?".
    Ref<CNatOleDbSqlText> Sql(TextView sql, const std::vector<CNatTypedValue>& values = {}) {
        auto text = MakeRef<CNatOleDbSqlText>(Db());
        // Value i follows piece i: "DO ?,?" gives "DO ", the first value, ",", the second value. A
        // "?" without a value is dropped from the text.
        for (size_t i = 0; const auto piece = GetPart(sql, i, u"?"); ++i) {
            text->AppendSqlText(*piece);
            if (i < values.size()) text->pAddValueParameter(values[i], {}, nullptr);
        }
        return text;
    }

    Ref<CAdoCursor> Open(TextView sql, const OpenRequest& request = {}) {
        auto cursor = MakeRef<CAdoCursor>(Ado(), kNoCacheSize);
        // Fields exist only if the statement gave rows. The cursor is returned either way, so
        // callers can check that it is closed.
        if (cursor->bOpenTableRecordset(*Sql(sql), request)) cursor->BuildFieldList();
        return cursor;
    }

    // The error that `action` throws. Without one the test fails.
    static _CXErrorModule17 Thrown(const std::function<void()>& action) {
        try {
            action();
        } catch (const _CXErrorModule17& error) {
            return error;
        }
        ADD_FAILURE() << "nothing was thrown";
        return {};
    }

    static std::string Dump(const CXError& error) { return ToUtf8(error.Dump(DumpOption::AllSections)); }

    // Declared before the component and the connection, and so destroyed after them.
    ScriptedProvider provider;

private:
    HostRef<IComponent> m_component = HostRef<IComponent>::Adopt(CNatOleDbComponent::piCreate());
    Ref<CNatOleDbConnection> m_connection;
};

}  // namespace zdoldb::test
