// One ODBC connection, and the statements that are prepared on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ado_on_odbc/data/cell.h"
#include "ado_on_odbc/failure.h"

namespace zdoldb::odbc {

class Link;
class Statement;

// An ODBC handle that frees itself.
class Handle {
public:
    Handle(short type, void* parent);
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Free(); }

    void* get() const { return m_handle; }
    std::vector<Diagnostic> Diagnostics() const;
    void Free();

private:
    short m_type;
    void* m_handle = nullptr;
};

// The use of a statement. At its end the statement goes back to its link, to be run again.
struct StatementReturn {
    std::shared_ptr<Link> link;
    void operator()(Statement* statement) const;
};
using StatementLease = std::unique_ptr<Statement, StatementReturn>;

// A row of a small result, as texts. Columns count from 0.
struct TextRow : std::vector<std::optional<std::string>> {
    std::string text(size_t column) const { return at(column).value_or(""); }
    int64_t number(size_t column) const;  // 0 for what is no number
};
using TextRows = std::vector<TextRow>;

// How a driver takes and gives values.
struct LinkTraits {
    // What the driver's own code for a failure means, where its SQLSTATE does not tell.
    std::optional<HRESULT> (*classify)(const Diagnostic&) = nullptr;

    bool isTypeless = false;  // a column may hold a value of any type
    bool takesDatesAsTexts = false;
};

struct Timeouts {
    LONG connect = 0;  // in seconds; 0 is none
    LONG command = 0;
};

class Link : public std::enable_shared_from_this<Link> {
public:
    Link(const std::string& connectionString, const LinkTraits& traits, const Timeouts& timeouts);
    ~Link();

    // Rolls back and disconnects. Statements that are still in use fail from then on.
    void Close();

    const LinkTraits& traits() const { return m_traits; }
    LONG commandTimeout() const { return m_commandTimeout; }
    bool bCanFetchBoundColumnAgain() const { return m_canFetchBoundColumnAgain; }

    // The statement of this text, which is prepared only when no idle one is.
    StatementLease Prepare(const std::string& sql);
    StatementLease PrepareOnce(const std::string& sql);  // not kept for another run
    void ForgetPreparedStatements();

    // Runs a statement once, without parameters, and answers it for its result.
    StatementLease Run(const std::string& sql);

    TextRows Query(const std::string& sql, std::initializer_list<std::string_view> parameters = {});

    // The rows of a catalog function, which `call` calls on the statement handle that it is given.
    TextRows QueryCatalog(const std::function<short(void*)>& call);

    // What `SQLGetInfo` answers. A number is nothing where the driver does not tell it.
    std::string InfoText(unsigned short what) const;
    std::optional<uint16_t> nInfoNumber16(unsigned short what) const;

    void SetAutoCommit(bool on);
    void SetReadOnly();
    void EndTransaction(short completion);

    // Set by a failure with which the database has undone the whole transaction, or lost its client.
    bool bHasLostTransaction() const { return m_hasLostTransaction; }
    void SetLostTransaction(bool lost) { m_hasLostTransaction = lost; }

    // Throws the failure that `handle` reports.
    [[noreturn]] void FailWith(const Handle& handle);

private:
    friend StatementReturn;

    void Check(short result);
    void Connect(const std::string& connectionString, LONG timeout);
    void AskAbilities();
    StatementLease NewStatement();
    void TakeBack(Statement* statement);

    Handle m_environment;
    std::optional<Handle> m_connection;
    LinkTraits m_traits;
    LONG m_commandTimeout;
    bool m_canFetchBoundColumnAgain = false;
    bool m_keepsPreparedStatements = false;
    bool m_hasLostTransaction = false;

    // The busy ones and the idle ones, the one that was last used at the end.
    std::vector<std::unique_ptr<Statement>> m_statements;
};

}  // namespace zdoldb::odbc
