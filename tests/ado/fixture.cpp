#include "tests/ado/fixture.h"

#include <cstdio>
#include <stdexcept>

namespace zdoldb::test {

// A program prepares its thread for COM before it creates an object. The tests run on this one.
const bool kIsComReady = bCoInitialize();

void Must(HRESULT result) {
    if (SUCCEEDED(result)) return;
    const ComPtr<::IErrorInfo> info = piTakeComErrorInfo();
    throw std::runtime_error(info ? Get(info, &::IErrorInfo::GetDescription)
                                  : "HRESULT " + std::to_string(result));
}

Bstr B(std::string_view utf8) { return Bstr(FromUtf8(utf8)); }
Variant Text(std::string_view utf8) { return Variant::Text(B(utf8)); }
Variant Int(int32_t number) { return Variant::Int32(number); }
Variant Bytes(std::string_view bytes) { return Variant::Bytes(std::as_bytes(std::span(bytes))); }

Variant Decimal(std::string_view digits) {
    DECIMAL number{};
    Must(VarDecFromStr(B(digits).get(), 0, 0, &number));
    return Variant::Decimal(number);
}

Variant Date(std::string_view text) {
    const std::string whole = (text[2] == ':' ? "2000-01-01 " : "") + std::string(text);
    SYSTEMTIME time{};
    std::sscanf(whole.c_str(), "%hu-%hu-%hu %hu:%hu:%hu.%hu", &time.wYear, &time.wMonth, &time.wDay,
                &time.wHour, &time.wMinute, &time.wSecond, &time.wMilliseconds);
    return Variant::Date(JoinVariantDate(time).value());
}

ComPtr<ado::Field> Records::piField(std::string_view name) const {
    return piItem(*Get(*this, &ado::Recordset::get_Fields), Text(name));
}

std::string Records::Shown(std::string_view field) const {
    return Show(Get(piField(field), &ado::Field::get_Value));
}

Row Records::FirstColumn() const {
    const ComPtr<ado::Field> field = piItem(*Get(*this, &ado::Recordset::get_Fields), Int(0));
    Row values;
    for (Must(get()->MoveFirst()); !bIsAt(&ado::Recordset::get_EOF); Must(get()->MoveNext())) {
        values.push_back(Show(Get(field, &ado::Field::get_Value)));
    }
    return values;
}

HRESULT Records::Change(const Values& values) const {
    HRESULT result = S_OK;
    for (const auto& [name, value] : values) {
        if (SUCCEEDED(result)) result = piField(name)->put_Value(value);
    }
    if (SUCCEEDED(result)) result = get()->Update(Variant::Missing(), Variant::Missing());
    if (FAILED(result)) get()->CancelUpdate();
    return result;
}

HRESULT Records::Add(const Values& values) const {
    const HRESULT result = get()->AddNew(Variant::Missing(), Variant::Missing());
    return FAILED(result) ? result : Change(values);
}

HRESULT Client::Open(std::u16string_view connectionString) const {
    return get()->Open(Bstr(connectionString).get(), nullptr, nullptr, adOptionUnspecified);
}

ComPtr<ado::Command> Client::piCommand(std::string_view sql, const Parameters& parameters) const {
    ComPtr<ado::Command> command = piCreate(ado::kCommandClass);
    Must(command->putref_ActiveConnection(get()));
    for (const Variant& value : parameters) {
        ComPtr<ado::Parameter> parameter;
        Must(command->CreateParameter(nullptr, adVariant, adParamInput, 0, value, parameter.put()));
        Must(Get(command, &ado::Command::get_Parameters)->Append(parameter.get()));
    }
    Must(command->put_CommandText(B(sql).get()));
    return command;
}

HRESULT Client::TryRun(std::string_view sql, const Parameters& parameters) const {
    return piCommand(sql, parameters)->Execute(nullptr, nullptr, adOptionUnspecified, nullptr);
}

Records Client::Select(std::string_view sql, const Parameters& parameters, ADO_LONGPTR maxRecords) const {
    Records records{piCreate(ado::kRecordsetClass)};
    Must(records->put_MaxRecords(maxRecords));
    const bool isText = parameters.empty();
    Must(records->Open(isText ? Text(sql) : Variant::Object(piCommand(sql, parameters).get()),
                       isText ? Variant::Object(get()) : Variant::Missing(), adOpenKeyset, adLockOptimistic,
                       adCmdText));
    return records;
}

std::string Client::ErrorText() const {
    std::string text;
    for (const auto& error : Items(*Get(*this, &ado::Connection::get_Errors)))
        text += Get(error, &ado::Error::get_Description);
    return text;
}

std::string Client::Quoted(std::string_view name) const {
    Records literals;
    Must(get()->OpenSchema(adSchemaDBInfoLiterals, Variant::Missing(), Variant::Missing(), literals.put()));
    while (literals.Shown("Literal") != Show(Int(DBLITERAL_QUOTE))) Must(literals->MoveNext());

    const char quote = literals.Shown("LiteralValue").back();
    std::string quoted(1, quote);
    for (const char c : name) quoted.append(c == quote ? 2 : 1, c);
    return quoted + quote;
}

}  // namespace zdoldb::test
