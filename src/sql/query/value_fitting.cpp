#include "sql/query/value_fitting.h"

#include <algorithm>

#include "core/tm_date_time.h"
#include "values/item_traits.h"
#include "values/operators.h"

namespace zdoldb {
namespace {

constexpr size_t kDateDigits = 8;
constexpr size_t kDateTimeDigits = 17;

constexpr ArgumentRule kIndependent{.independent = true};

bool bSendsUnicode(const CNatConnection& connection) {
    return bIsOneOf(connection.nGetSqlCodePage(), CodePage::Utf8, CodePage::Wide);
}

ColumnType nTextType(bool unicode) { return unicode ? ColumnType::UnicodeText : ColumnType::Text; }

ColumnType nPatternType(const CNatConnection& connection, const IQueryNode& argument, ColumnType column) {
    const bool oldServer = connection.GetServerVersion().major < connection.Dbms().plainPatternsBefore;
    const bool unicode =
        bSendsUnicode(connection) || bIsUnicodeColumnType(nMapItemType(argument.nGetItemType()));
    return nTextType(bIsUnicodeColumnType(column) || (unicode && !oldServer));
}

// The arguments of CASE and DECODE are the value, pairs of a match and its result, and a default.
bool bIsResultOfChoice(const ArgumentPlace& place) {
    return place.index > 0 && (place.index % 2 == 0 || place.index + 1 == place.arguments.size());
}

ColumnType nTypeAsCompared(const ArgumentPlace& place, ColumnType type) {
    return bIsDatePartItem(place.clause, type, place.parent) ? ColumnType::Text : type;
}

ColumnType nTargetType(const ArgumentPlace& place, ArgumentRule rule, const IItemDesc* column) {
    if (rule.type != ColumnType::None || rule.independent) return rule.type;

    ColumnType type = ColumnType::None;
    if (!place.arguments.empty() && bIsOneOf(place.clause, ExpressionPlace::Where, ExpressionPlace::Having)) {
        type = nMapItemType(place.arguments.front()->nGetItemType());
    }
    if (type == ColumnType::None && column) type = column->nGetTypeCode();
    return nTypeAsCompared(place, type);
}

// The slot of a time holds its digits and a terminator.
size_t nTimeDigits(const IItemDesc& column) { return std::max<size_t>(column.nGetDataSize(0), 1) - 1; }

// '202403' equals the first instant of that month.
void CompletePartialDate(CNatTypedValue& value, const IItemDesc& column) {
    const std::optional<CNatString> digits = bIsTextType(value.type()) ? value.ToText() : std::nullopt;
    if (!digits || !std::ranges::all_of(*digits, bIsDigit)) return;

    const ColumnType type = column.nGetTypeCode();
    CNatTmDateTime instant;
    CNatString complete;
    if (type == ColumnType::Time && digits->nLength() <= nTimeDigits(column)) {
        instant.ParseTime(*digits);
        complete = instant.FormatTimeMs().Left(nTimeDigits(column));
    } else if (type == ColumnType::DateTime && digits->nLength() < kDateTimeDigits) {
        instant.ParseDate(*digits);
        if (instant.bIsValid()) complete = instant.FormatDateTimeMs();
    } else if (bIsDateColumn(type) && digits->nLength() < kDateDigits) {
        instant.ParseDate(*digits);
        complete = instant.FormatDate();
    }
    if (!complete.empty()) value.SetText(complete, TypeCode::WideText);
}

// A time column is compared as its digits, so the value needs just as many.
bool bFitTimeDigits(CNatTypedValue& value, const IItemDesc& column) {
    std::optional<CNatString> digits = value.ToText();
    if (!digits) return false;

    const size_t length = nTimeDigits(column);
    if (digits->nLength() < length && digits->Right(1) != u"%") *digits += CNatString(length, u'0');
    value.SetText(digits->Left(length), TypeCode::WideText);
    return true;
}

bool bIsNumberOrText(TypeCode type) { return bIsNumericType(type) || bIsPlainTextType(type); }

bool bSurvivesConversion(const CNatTypedValue& value, TypeCode target) {
    if (value.type() == target || !bIsNumberOrText(value.type()) || !bIsNumberOrText(target)) return true;
    CNatTypedValue copy = value;
    return !bFailed(copy.nConvert(target)) && !bFailed(copy.nConvert(value.type())) &&
           bTypedValuesEqual(copy, value);
}

// What is added to a date is a number of days.
bool bIsDateOffset(const CNatTypedValue& value, NodeKind parent, TypeCode target) {
    return bIsOneOf(parent, NodeKind::Add, NodeKind::Subtract) && bIsNumericType(value.type()) &&
           bIsDateOrTimeType(target);
}

}  // namespace

ArgumentRule RuleOfArgument(const CNatConnection& connection, const ArgumentPlace& place,
                            ColumnType inherited, const IItemDesc* column) {
    const ColumnType met = column ? column->nGetTypeCode() : ColumnType::None;
    const bool first = place.index == 0;

    switch (place.parent) {
        case NodeKind::Negate:
        case NodeKind::Brackets: return {first ? inherited : ColumnType::None};
        case NodeKind::Like: return {nPatternType(connection, *place.arguments[place.index], met), true};
        case NodeKind::Concat: return {nTextType(bSendsUnicode(connection)), true};
        case NodeKind::Round:
        case NodeKind::Truncate: return {.independent = place.index == 1};
        case NodeKind::Cast:
        case NodeKind::SearchedCase: return kIndependent;
        case NodeKind::Decode:
        case NodeKind::Case: return {.independent = bIsResultOfChoice(place)};
        case NodeKind::AddMonths:
            if (first) return {bIsDateColumn(met) ? ColumnType::None : ColumnType::DateTime};
            return {ColumnType::Int32, true};
        case NodeKind::LastDay: return {first ? ColumnType::Date : ColumnType::None};
        case NodeKind::MonthsBetween: return {ColumnType::Date};
        case NodeKind::NextDay: return first ? ArgumentRule{ColumnType::Date} : kIndependent;
        case NodeKind::NewTime: return {first ? ColumnType::DateTime : ColumnType::Text, !first};
        default:
            return {bIsDatePartItem(place.clause, met, place.parent) ? ColumnType::Text : ColumnType::None};
    }
}

bool bFitParameterToColumn(const CNatConnection& connection, const ArgumentPlace& place, ArgumentRule rule,
                           const IItemDesc* column, CNatTypedValue& value) {
    const ColumnType type = nTargetType(place, rule, column);
    if (type == ColumnType::None || !value.hasValue()) return true;

    if (column && bIsOneOf(place.parent, NodeKind::Equal, NodeKind::NotEqual))
        CompletePartialDate(value, *column);

    const bool meetsTimeDigits =
        type == ColumnType::Text && column && column->nGetTypeCode() == ColumnType::Time;
    const bool givesTime =
        bIsTimeTextType(value.type()) || bIsOneOf(value.type(), TypeCode::Int32, TypeCode::Int64);
    if (meetsTimeDigits && givesTime && !bIsFunctionNodeKind(place.parent))
        return bFitTimeDigits(value, *column);

    const TypeCode target = nValueTypeOfColumnType(type);
    if (bIsDateOffset(value, place.parent, target) || !bSurvivesConversion(value, target)) return false;

    CNatTypedValue fitted = value;
    if (!connection.bFitValueToColumn(fitted, {type, type}, Fit::Loose, nullptr)) return false;
    value = std::move(fitted);
    return true;
}

}  // namespace zdoldb
