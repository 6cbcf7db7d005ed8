/*
 * Recognises the tokens that are literals and makes typed values of them.
 */
#include "host/query/literals.h"

#include <algorithm>
#include <limits>

namespace zdoldb::host {

bool bIsLiteral(const Token& token) {
    return token.kind == Token::Kind::Number || token.kind == Token::Kind::Text || token.bIs(u"NULL") ||
           token.bIs(u"TRUE") || token.bIs(u"FALSE");
}

CNatTypedValue LiteralOf(const Token& token) {
    if (token.kind == Token::Kind::Number) return NumberOf(token.text);
    if (token.kind == Token::Kind::Text) return CNatTypedValue::FromText(token.Content());
    if (token.bIs(u"NULL")) return CNatTypedValue::Null();
    // Only TRUE and FALSE should be left here: for a token that bIsLiteral does not accept, the
    // answer would be FALSE too.
    return CNatTypedValue::FromBool(token.bIs(u"TRUE"));
}

CNatTypedValue NumberOf(TextView text) {
    CNatTypedValue number = CNatTypedValue::FromText(text);
    const bool hasExponent = text.find_first_of(u"Ee") != kNotFound;
    const bool isInteger = !hasExponent && text.find(u'.') == kNotFound;
    // A double keeps 15 decimal digits. So 12 becomes an Int64, 0.5 and 1e3 become doubles, and
    // 0.1234567890123456, with its 17 digits, becomes a Decimal if it converts.
    const bool isLong = std::ranges::count_if(text, bIsDigit) > std::numeric_limits<double>::digits10;

    if (isInteger && !bFailed(number.nConvert(TypeCode::Int64))) return number;
    if (isLong && !hasExponent && !bFailed(number.nConvert(TypeCode::Decimal))) return number;
    return CNatTypedValue::From(dTextToDouble(text));
}

}  // namespace zdoldb::host
