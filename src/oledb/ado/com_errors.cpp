/*
 * Turns a failed COM or ADO call into the texts and items of a CXError. The two functions that
 * take a ComError store its HRESULT first and then ask the connection for its error records; the
 * error info of the failing object or of the thread is used when there are none. The formatting
 * helpers build lines of label and value and leave out what is empty or zero, so a property that
 * cannot be read drops out of the text and does not fail the report. The version diagnostics read
 * the registry and do not depend on that path.
 */
#include "oledb/ado/com_errors.h"

#include "core/guid.h"
#include "oledb/ado/connection.h"
#include "platform/registry.h"

namespace zdoldb {
namespace {

constexpr size_t kMaxVersionBytes = 100;
constexpr TextView kNoVersionText = u"0";
constexpr TextView kOldestVersion = u"2.6";

// A property of a COM object, or its empty value when it cannot be read.
template <class Object, class Getter>
CNatString ReadText(Object& object, Getter getter) {
    // The result is constructed before `text` is destroyed, so the view is still valid when it is
    // read.
    Bstr text;
    return SUCCEEDED((object.*getter)(text.put())) ? text.view() : TextView();
}

template <class Value, class Object, class Getter>
Value Read(Object& object, Getter getter) {
    // A getter that fails may have written something already, so the failure branch answers a
    // fresh empty value and not `value`.
    Value value{};
    return SUCCEEDED((object.*getter)(&value)) ? value : Value{};
}

// An empty text and a zero have no line.
void AddLine(CNatString& lines, TextView label, TextView text) {
    if (!text.empty()) lines += Concat(u"\t", label, u" = ", text, kNewLine);
}

// A number shows in decimal and in hexadecimal: 17 under "Error Number" gives "Error Number = 17
// (0x11)".
void AddLine(CNatString& lines, TextView label, int32_t number) {
    if (number != 0) AddLine(lines, label, FormatText(u"%d (0x%x)", number, number));
}

CNatString FormatAdoError(ado::Error& record) {
    CNatString lines;
    AddLine(lines, u"Description", ReadText(record, &ado::Error::get_Description));
    AddLine(lines, u"Source", ReadText(record, &ado::Error::get_Source));
    AddLine(lines, u"Help File", ReadText(record, &ado::Error::get_HelpFile));
    AddLine(lines, u"Help Context", Read<LONG>(record, &ado::Error::get_HelpContext));
    AddLine(lines, u"SQL State", ReadText(record, &ado::Error::get_SQLState));
    AddLine(lines, u"Error Number", Read<LONG>(record, &ado::Error::get_Number));
    AddLine(lines, u"Native Error Number", Read<LONG>(record, &ado::Error::get_NativeError));
    return lines;
}

CNatString FormatErrorInfo(::IErrorInfo& info) {
    CNatString lines;
    AddLine(lines, u"Description", ReadText(info, &::IErrorInfo::GetDescription));
    AddLine(lines, u"Source", ReadText(info, &::IErrorInfo::GetSource));
    AddLine(lines, u"Help File", ReadText(info, &::IErrorInfo::GetHelpFile));
    AddLine(lines, u"Help Context", static_cast<int32_t>(Read<DWORD>(info, &::IErrorInfo::GetHelpContext)));
    return lines;
}

CNatString ComErrorText(const ComError& cause) {
    // Without error info the text is just the number line, and with S_OK as well it is empty.
    CNatString lines = cause.info ? FormatErrorInfo(*cause.info) : CNatString();
    AddLine(lines, u"Error Number", cause.result);
    return lines;
}

CNatString ThreadErrorInfoText(const ComPtr<::IErrorInfo>& info) {
    if (!info) return {};
    CNatString lines;
    const auto id = Read<GUID>(*info, &::IErrorInfo::GetGUID);
    // A zero GUID stands both for a failed read and for info that names no interface, so neither
    // gets a line.
    if (id != GUID{}) AddLine(lines, u"GUID", FormatGuidHex(id));
    return lines += FormatErrorInfo(*info);
}

// Answers whether the connection has any record.
bool bCollectAdoErrors(CXError& error, const CAdoConnection* connection) {
    // No connection and no records are treated alike: false tells the caller to describe the
    // failure from COM instead.
    const auto records = connection ? connection->GetAdoErrors() : std::vector<ComPtr<ado::Error>>();
    if (records.empty()) return false;

    CNatString text;
    LONG nativeCode = 0;
    for (const ComPtr<ado::Error>& record : records) {
        text.AppendSeparated(u"\r\n\r\n", FormatAdoError(*record));
        // The first native code that is not zero is kept: records with 0, 208 and 5701 give 208.
        // The description and the SQL state below come from the first record, whatever its native
        // code.
        if (nativeCode == 0) nativeCode = Read<LONG>(*record, &ado::Error::get_NativeError);
    }
    error.SetSystemText(text);
    error.SetInfoItem(EIT_BASECODE, nativeCode);
    error.SetInfoItem(EIT_ODBCDESCRIPTION, ReadText(*records.front(), &ado::Error::get_Description).view());
    error.SetInfoItem(EIT_ODBCCODE, ReadText(*records.front(), &ado::Error::get_SQLState).view());
    return true;
}

// Empty when the registry has no key for it.
CNatString ReadMdacVersion() {
    const RegistryText version = ReadRegistryText(RegistryRoot::LocalMachine, kDataAccessKey,
                                                  kDataAccessVersionValue, kMaxVersionBytes);
    // A missing value becomes "0", which AddMdacDiagnostics recognises as no installed version.
    return version.status == RegistryText::Status::NoValue ? kNoVersionText : TextView(version.text);
}

}  // namespace

void AddComErrorToError(CXError& error, const ComError& cause, const CAdoConnection* connection) {
    error.SetInfoItem(EIT_ADOCODE, cause.result);
    if (bCollectAdoErrors(error, connection)) return;
    // The thread's error info is taken only on this path, in addition to the info that came with
    // the cause.
    error.SetSystemText(ComErrorText(cause) + ThreadErrorInfoText(piTakeComErrorInfo()));
}

void AddHResultErrorToError(CXError& error, const ComError& cause, const CAdoConnection* connection) {
    error.SetInfoItem(EIT_ADOCODE, cause.result);
    if (bCollectAdoErrors(error, connection)) return;
    const CNatString text = ThreadErrorInfoText(cause.info);
    // SetHResultError writes EIT_ADOCODE again, with the same value as above.
    text.empty() ? SetHResultError(error, cause.result) : error.SetSystemText(text);
}

void SetHResultError(CXError& error, HRESULT result) {
    // The cast keeps the bits: -2147467259 becomes 0x80004005.
    error.SetSystemError(static_cast<uint32_t>(result));
    error.SetInfoItem(EIT_ADOCODE, result);
    if (result == S_OK) error.SetSystemMessage(Msg::UnknownHResult, result);
}

void AddProviderMessages(CXError& error, TextView first, TextView second) {
    // When the first text is empty or equals the second, only the second is added, without the
    // introducing message.
    if (!first.empty() && first != second) {
        error.AppendMessage(Msg::ProviderTextsFollow);
        error.AppendExtraText(first);
    }
    error.AppendExtraText(second);
}

void AddMdacDiagnostics(CXError& error) {
    const CNatString version = ReadMdacVersion();
    // This test comes first because "0" also sorts below "2.6" and would otherwise be reported as
    // too old.
    if (version == kNoVersionText) {
        error.PrependMessage(Msg::DataAccessMissing);
    } else if (version.view() < kOldestVersion) {
        error.PrependMessage(Msg::DataAccessTooOld, version);
    }
    error.AppendMessage(Msg::DataAccessVersion, version);
}

}  // namespace zdoldb
