// A failure as the thread's error information, and as the errors of a connection.
#include <new>

#include "ado_on_odbc/objects/collection.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {
namespace {

constexpr std::string_view kSource = "ADO on ODBC";

HRESULT AnswerText(BSTR* out, std::string_view text) {
    return Answer(nullptr, out, [&] { return text; });
}

template <class Out, class Value>
HRESULT AnswerNumber(Out* out, Value value) {
    return Answer(nullptr, out, [&] { return value; });
}

class ErrorInformation final : public ComObject<::IErrorInfo> {
public:
    explicit ErrorInformation(std::string description) : m_description(std::move(description)) {}

    HRESULT GetGUID(GUID* id) override {
        *id = {};
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return AnswerText(source, kSource); }
    HRESULT GetDescription(BSTR* description) override { return AnswerText(description, m_description); }
    HRESULT GetHelpFile(BSTR* path) override { return AnswerText(path, {}); }
    HRESULT GetHelpContext(DWORD* context) override { return AnswerNumber(context, 0); }

private:
    std::string m_description;
};

class ErrorRecord final : public ComObject<ado::Error> {
public:
    ErrorRecord(HRESULT result, Diagnostic record) : m_result(result), m_record(std::move(record)) {}

    HRESULT get_Number(LONG* number) override { return AnswerNumber(number, m_result); }
    HRESULT get_Source(BSTR* source) override { return AnswerText(source, kSource); }
    HRESULT get_Description(BSTR* description) override { return AnswerText(description, m_record.message); }
    HRESULT get_HelpFile(BSTR* path) override { return AnswerText(path, {}); }
    HRESULT get_HelpContext(LONG* context) override { return AnswerNumber(context, 0); }
    HRESULT get_SQLState(BSTR* state) override { return AnswerText(state, m_record.state); }
    HRESULT get_NativeError(LONG* number) override { return AnswerNumber(number, m_record.native); }

private:
    HRESULT m_result;
    Diagnostic m_record;
};

// It is not connected, so that a failure in reading the errors does not replace them.
class ErrorRecords final : public CollectionObject<ado::Error, ado::Errors> {
public:
    explicit ErrorRecords(ComPtr<OdbcConnection> owner)
        : CollectionObject(nullptr), m_owner(std::move(owner)) {}

private:
    // Count and items are read from the connection's log at each call, so a collection that a
    // caller still holds shows the records of a later failure.
    size_t nCount() override { return m_owner->log().records.size(); }
    ComPtr<ado::Error> piItem(size_t position) override {
        // The record is copied into a new object each time, so an error object stays as it was
        // when the log is cleared. All records of one failure share its result as their number.
        return piNew<ErrorRecord>(m_owner->log().result, m_owner->log().records[position]);
    }

    ComPtr<OdbcConnection> m_owner;
};

// Rethrows the exception being handled to sort it by type, so it may be called only from inside a
// catch block: with no exception in flight, `throw;` ends the program. The order of the handlers
// matters, because std::bad_alloc is a std::exception too and would otherwise be taken by the last
// one. It is passed on for ReportFailure to answer without building any texts.
ProviderError CurrentFailure() {
    try {
        throw;
    } catch (ProviderError& error) {
        return std::move(error);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // One record is made even here, since ReportFailure reads the first one. It has an empty
        // state and the native number 0.
        return {E_UNEXPECTED, {{error.what(), {}, 0}}};
    }
}

}  // namespace

void Give(BSTR* out, std::string_view text) { Give(out, Bstr(FromUtf8(text))); }

// Call it from a catch block, as CurrentFailure needs. The old error information and records go
// first, so that running out of memory halfway does not leave an earlier failure to be read as
// this one.
HRESULT ReportFailure(ErrorLog* log) noexcept {
    SetErrorInfo(0, nullptr);
    if (log) log->records.clear();
    try {
        ProviderError failure = CurrentFailure();
        // Copied now, because the failure is moved into the log before the return.
        const HRESULT result = failure.result;
        // Only the first record's message goes to the thread, and there must be at least one; the
        // rest are reached through the connection's errors. SetErrorInfo takes a reference of its
        // own, so the temporary pointer may go.
        SetErrorInfo(0, piNew<ErrorInformation>(failure.records.front().message).get());
        if (log) *log = std::move(failure);
        return result;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT OdbcConnection::get_Errors(ado::Errors** errors) {
    return Answer(nullptr, errors, [&] { return piNew<ErrorRecords>(this); });
}

}  // namespace zdoldb::odbc
