// How the client reports what the library refuses.
#pragma once

#include <stdexcept>
#include <string>

#include "core/error_ids.h"
#include "zdoldb/error_info.h"

namespace zdoldb::host {

// A copy of an error information. `what` is its main message; every text is UTF-8.
struct Error : std::runtime_error {
    // `info` is null when the operation gave no reason.
    explicit Error(IErrorInfo* info);

    Err id = Err::None;
    ErrorCode code = ErrorCode::NotSet;
    uint32_t level = 0;
    std::string table;
    std::string item;
    std::string fullText;
};

// The last argument of an operation. It releases what the operation leaves in it.
class ErrorOut {
public:
    ErrorOut() = default;
    ErrorOut(const ErrorOut&) = delete;
    ErrorOut& operator=(const ErrorOut&) = delete;
    ~ErrorOut() {
        if (m_info) m_info->Release();
    }

    operator IErrorInfo**() { return &m_info; }
    IErrorInfo* get() const { return m_info; }

private:
    IErrorInfo* m_info = nullptr;
};

// Calls an operation with an error information after the given arguments, and answers what it answers.
// Throws an `Error` when that is 0 or null.
//
//     Call(table, &ITable::bEmptyTable, &context);
template <class Object, class Operation, class... Arguments>
auto Call(Object& object, Operation operation, Arguments... arguments) {
    ErrorOut error;
    const auto answer = (object.*operation)(arguments..., error);
    if (!answer) throw Error(error.get());
    return answer;
}

// For an argument that the library does not read.
inline constexpr uint32_t kUnused = 0;

}  // namespace zdoldb::host
