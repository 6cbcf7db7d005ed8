// The one way to raise an error.
//
//     return Failure(Err::UnknownBrowse, name).On(table).At(Unit::DataFile, Site{17}).bReport(error);
//     Failure(Err::MoveFailed, name).At(Unit::AdoCursor, Site{15}).WithDetail(Msg::MoveDirection,
//     way).Throw();
#pragma once

#include "core/error.h"
#include "core/error_info.h"
#include "core/text.h"

namespace zdoldb {

// Builds an error, then stores or throws it. The lines of the extra text come in the order of the calls.
class [[nodiscard]] Failure {
public:
    template <class... Inserts>
    explicit Failure(Err id, const Inserts&... inserts) : m_needsNativeCode(true) {
        m_error.SetErrorKeep(id, inserts...);
    }

    // An error that was caught, or that another object holds, to be passed on as it is.
    explicit Failure(const CXError& error) : m_error(error) {}

    // A value that did not convert, in the runtime's own words.
    static Failure BuildModuleError(Status status, TypeCode source, TypeCode target);

    // The table and the item that the failure is about.
    Failure& On(TextView tableName, TextView itemName = {}) {
        m_error.SetFileItem(tableName, itemName);
        return *this;
    }

    // Adds the debug line.
    Failure& At(Unit unit, Site site) {
        error().AppendModuleDebugLine(unit, site);
        return *this;
    }

    // What describes itself into the error, when `bReport` stores it as the first one.
    Failure& In(const IErrorContext* context) {
        m_context = context;
        return *this;
    }

    // The code that `bReport` stores, in place of `ErrorCode::Failure`.
    Failure& WithCode(ErrorCode code) {
        m_code = code;
        return *this;
    }

    // One more line of the main message.
    template <class... Inserts>
    Failure& WithMessage(Msg message, const Inserts&... inserts) {
        m_error.AddMessage(message, inserts...);
        return *this;
    }

    // One more line of the extra text.
    template <class... Inserts>
    Failure& WithDetail(Msg message, const Inserts&... inserts) {
        m_error.AppendMessage(message, inserts...);
        return *this;
    }
    Failure& WithDetail(TextView text) {
        m_error.AppendExtraText(text);
        return *this;
    }

    // An error carries its own id as EIT_NATIVECODE, unless this is called first.
    Failure& WithoutNativeCode() {
        m_needsNativeCode = false;
        return *this;
    }

    // The error so far, for what has no method here.
    CXError& error();

    // Stores the error, or drops it when `info` is null. Answers false, for the caller to pass on.
    bool bReport(CNatErrorInfo* info);

    // Throws it as a `_CXErrorModule17`.
    [[noreturn]] void Throw();

private:
    Failure() = default;

    _CXErrorModule17 m_error;
    ErrorCode m_code = ErrorCode::Failure;
    const IErrorContext* m_context = nullptr;
    bool m_needsNativeCode = false;
};

}  // namespace zdoldb
