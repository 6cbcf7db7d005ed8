#include "sql/statement_kind.h"

#include <algorithm>

namespace zdoldb {
namespace {

// What follows the first word, which may be empty and ends at white space or at `stop`.
TextView AfterWord(TextView text, char16_t stop = u' ') {
    text = TrimmedLeft(text);
    const auto end =
        std::ranges::find_if(text, [&](char16_t unit) { return bIsSpace(unit) || unit == stop; });
    return TextView(end, text.end());
}

}  // namespace

StatementKind nStatementKind(HostStatementCode code) {
    switch (code) {
        case HostStatementCode::Select:
        case HostStatementCode::CompoundSelect: return StatementKind::Select;
        case HostStatementCode::Update: return StatementKind::Update;
        case HostStatementCode::Insert: return StatementKind::Insert;
        case HostStatementCode::Delete: return StatementKind::Delete;
        case HostStatementCode::CreateTable: return StatementKind::CreateTable;
        case HostStatementCode::DropTable: return StatementKind::DropTable;
        case HostStatementCode::Code12: return StatementKind::Kind11;
        default: return StatementKind::NoRows;
    }
}

StatementKind nStatementKind(QueryKind kind) {
    return kind > QueryKind::Delete ? StatementKind::NoRows
                                    : nStatementKind(HostStatementCode{nValueOf(kind)});
}

bool bIsSetStatement(TextView text) {
    constexpr TextView kSet = u"SET";
    text = TrimmedLeft(text);
    if (!bStartsWithNoCase(text, kSet)) return false;

    const TextView afterName = AfterWord(text.substr(kSet.size()), u'=');
    return std::ranges::all_of(AfterWord(afterName),
                               [](char16_t unit) { return bIsSpace(unit) || unit == u';'; });
}

}  // namespace zdoldb
