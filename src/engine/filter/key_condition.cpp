/*
 * Builds the condition trees that place a column or a composite key before, at or after a value.
 * piKeyCondition joins the parts of a key by equality or in lexicographic order, and
 * piComponentLeaf turns each part into leaves, with NULL handled apart. piBoundCondition prepares
 * one end of a range first: a limit or padding in the value may open that end or shorten the value
 * to a prefix. Parts whose empty value should count as NULL must pass through MarkNullParts before
 * piKeyCondition. A null result means that there is nothing to restrict.
 */
#include "engine/filter/key_condition.h"

#include "core/tm_date_time.h"
#include "engine/filter/composite_key.h"
#include "sql/bound_value.h"
#include "sql/connection.h"
#include "values/factory.h"

namespace zdoldb {
namespace {

using enum ConditionOp;

// Databases limit how deep brackets nest, so a longer key is cut in halves instead of column by column.
constexpr size_t kMostNestedParts = 8;

// Up to 8 parts are taken one at a time; 9 are cut into 4 and 5. A single part would leave an
// empty rest, so the callers deal with that case before they cut.
size_t nHeadSize(KeyParts parts) { return parts.size() <= kMostNestedParts ? 1 : parts.size() / 2; }

Ref<CNatCondition> piLeaf(CNatColumnValue& column, ConditionOp op, const CNatTypedValue& value,
                          ConditionFlags flags) {
    // The value is held in its own type, without the column's.
    Ref<CNatValue> held = piNewValueObject(&column.Connection(), nullptr, value, nullptr);
    return CNatCondition::piNewLeaf(op, column, std::move(held), flags);
}

// Gives a limit in the form that the column holds: a date text, a time text or a date-time.
CNatTypedValue DateValueLike(const CNatColumnValue& column, const CNatTmDateTime& time) {
    const TypeCode type = column.nGetValueType();
    if (bIsDateTextType(type)) return CNatTypedValue::FromText(time.FormatDate(), TypeCode::WideDateText);
    if (bIsTimeTextType(type)) return CNatTypedValue::FromText(time.FormatTimeMs(), TypeCode::WideTimeText);
    return CNatTypedValue::From(time.ToDateTime());
}

// The start of a date or a time stands for a range, with whose ends the column is compared.
Ref<CNatCondition> piDatePrefixLeaf(const KeyPart& part, ConditionOp op, ConditionFlags flags) {
    CNatColumnValue& column = *part.item.column;
    const CNatString prefix = part.value.ToText().value_or(CNatString());
    const bool isTime = bIsTimeTextType(column.nGetValueType());

    CNatTmDateTime limit;
    // For the prefix of May 2024, `<` and `>=` compare with the start, 1 May. `>` and `<=` compare
    // with the end, as `>=` and `<` 1 June.
    if (op == Less || op == GreaterOrEqual) {
        isTime ? limit.ParseTime(prefix) : limit.ParseDate(prefix);
        return piLeaf(column, op, DateValueLike(column, limit), flags);
    }
    if (isTime ? limit.bParseTimePrefixUpperBound(prefix) : limit.bParseDatePrefixUpperBound(prefix)) {
        return piLeaf(column, op == Greater ? GreaterOrEqual : Less, DateValueLike(column, limit), flags);
    }
    // Nothing lies above this prefix.
    const Ref<CNatCondition> matches = piLeaf(column, Equal, part.value, flags | ConditionFlag::Generic);
    // A condition joined by AND with its own negation cannot hold, as `>` requires here; joined by
    // OR it holds for any value, as `<=` requires.
    return CNatCondition::piNewNode(op == Greater ? And : Or, matches, CNatCondition::piNewNot(matches));
}

// `op` is in the order of the column's values.
Ref<CNatCondition> piGenericRangeLeaf(const KeyPart& part, ConditionOp op, ConditionFlags flags) {
    CNatColumnValue& column = *part.item.column;
    const auto plain = [&](ConditionOp leaf) { return piLeaf(column, leaf, part.value, flags); };
    const auto generic = [&](ConditionOp leaf) {
        return piLeaf(column, leaf, part.value, flags | ConditionFlag::Generic);
    };

    // A prefix has a meaning only for a text; a number or a date-time value is compared as it
    // stands.
    if (!part.isPrefix || !bIsTextType(part.value.type())) return plain(op);
    if (op == Equal) return generic(Equal);
    if (bIsEmptyValue(part.value)) return plain(op);
    if (bIsDateOrTimeType(column.nGetValueType())) return piDatePrefixLeaf(part, op, flags);
    // For the prefix "ab", `<` finds "aa" but misses "abc", which the prefix match adds.
    if (op == LessOrEqual) return CNatCondition::piNewNode(Or, plain(Less), generic(Equal));
    // "abc" sorts after "ab" yet starts with it, so it has to be taken out again.
    if (op == Greater) return CNatCondition::piNewNode(And, plain(Greater), generic(NotEqual));
    // `<` and `>=` need no more: no text that starts with "ab" sorts before "ab".
    return plain(op);
}

// `op` is in the order of the column's values, in which NULL stands at one end.
Ref<CNatCondition> piNullPartLeaf(const KeyPart& part, ConditionOp op, ConditionFlags flags) {
    CNatColumnValue& column = *part.item.column;
    const TypeCode type = column.nGetValueType();
    Ref<CNatCondition> matches = piLeaf(column, Equal, CNatTypedValue::Null(type), flags);
    // An empty text counts as NULL here, in keeping with MarkNullParts, so both are matched.
    if (bIsTextType(type)) {
        matches = CNatCondition::piNewNode(Or, std::move(matches),
                                           piLeaf(column, Equal, CNatTypedValue(type), flags));
    }
    if (op == Equal) return matches;
    const bool nullsFirst = column.Connection().bNullsSortFirst();
    // Tells whether `op` leads from NULL to the other values. With NULL first, `>` gives all that
    // is not NULL and `<` gives nothing, while `>=` gives every row and `<=` only the NULLs. With
    // NULL last, the directions change places.
    const bool towardValues =
        nullsFirst ? bIsOneOf(op, Greater, GreaterOrEqual) : bIsOneOf(op, Less, LessOrEqual);
    if (bIsOneOf(op, Greater, Less)) {
        return towardValues ? CNatCondition::piNewNot(std::move(matches))
                            : CNatCondition::piNewConstant(false);
    }
    return towardValues ? CNatCondition::piNewConstant(true) : matches;
}

Ref<CNatCondition> piComponentLeaf(const KeyPart& part, ConditionOp op, ConditionFlags flags) {
    if (part.isRank) flags = flags | ConditionFlag::Rank;
    if (part.isWritten) flags = flags | ConditionFlag::AsWritten;
    // In a descending column the rows after 5 are those below 5, so `>` becomes `<` before the
    // leaf is made.
    const ConditionOp ordered = part.item.descending ? nMirrorOperator(op) : op;
    return (part.standsForNull ? piNullPartLeaf : piGenericRangeLeaf)(part, ordered, flags);
}

Ref<CNatCondition> piCompositeEquality(KeyParts parts, ConditionFlags flags) {
    if (parts.size() == 1) return piComponentLeaf(parts.front(), Equal, flags);
    // Cut as the ordering is, so that a long key does not nest too deep here either.
    const size_t head = nHeadSize(parts);
    return CNatCondition::piNewNode(And, piCompositeEquality(parts.first(head), flags),
                                    piCompositeEquality(parts.subspan(head), flags));
}

// Past the first part, a bound is one value of the order like any other: a NULL there stands where the
// database sorts NULL, so that the filter keeps what the browse puts between its bounds.
Ref<CNatCondition> piLexicographicCondition(KeyParts parts, ConditionOp op, ConditionFlags flags) {
    if (parts.size() == 1) return piComponentLeaf(parts.front(), op, flags);
    const KeyParts head = parts.first(nHeadSize(parts));
    // The head must differ strictly, as equal heads belong to the tie. For (a, b) >= (1, 2) this
    // gives a > 1 OR (a = 1 AND b >= 2); with a >= 1 on the left, the row (1, 0) would slip in.
    const ConditionOp strict = op == Less || op == LessOrEqual ? Less : Greater;
    // Only the head goes on as the bound of the range; the parts after it lose both marks.
    const ConditionFlags rest = flags.without(ConditionFlag::LowerBound | ConditionFlag::UpperBound);
    Ref<CNatCondition> tie =
        CNatCondition::piNewNode(And, piCompositeEquality(head, flags),
                                 piLexicographicCondition(parts.subspan(head.size()), op, rest));
    return CNatCondition::piNewNode(Or, piLexicographicCondition(head, strict, flags), std::move(tie));
}

// The limit of a narrow type is an ordinary value of a wider column.
BoundClass nClassifyFor(const CNatColumnValue& column, const CNatTypedValue& value) {
    CNatTypedValue converted;
    // 32767 is the maximum of a 16-bit integer but an ordinary value in a 32-bit column. When the
    // conversion fails, the value is judged in its own type.
    const bool fits = bIsNumericType(value.type()) && bIsNumericType(column.nGetValueType()) &&
                      !bFailed(value.nConvertInto(column.nGetValueType(), converted));
    return nClassifyBoundValue(fits ? converted : value);
}

Ref<CNatCondition> piSimpleBound(CNatColumnValue& key, const CNatTypedValue& value, ConditionOp op,
                                 ConditionFlags flags) {
    // piGenericRangeLeaf takes the operator in the order of the values and does not look at the
    // sort direction, so it is turned here.
    if (key.Owner().bQuerySortsDescending(key)) op = nMirrorOperator(op);
    KeyPart part{.item = {&key}, .value = value};
    const BoundClass bound = nClassifyFor(key, value);

    if (bound == BoundClass::Maximum && bIsTextType(value.type())) {
        // The last character only marks the maximum. Without it, "ab" is a prefix, and `<` becomes
        // `<=` so that the texts starting with "ab" stay inside the range.
        CutText(part.value, 1);
        // Nothing but the mark was there, so this end is open.
        if (bIsEmptyValue(part.value) && op != Equal) return nullptr;
        part.isPrefix = true;
        return piGenericRangeLeaf(part, op == Less ? LessOrEqual : op, flags);
    }
    // An inclusive bound at the limit of the column's type excludes nothing. A strict one still
    // excludes the limit itself, so it is not dropped on that ground.
    const bool open = (bound == BoundClass::Minimum && op == GreaterOrEqual) ||
                      (bound == BoundClass::Maximum && op == LessOrEqual) ||
                      bIsAlwaysTrue(op, key.Connection(), value);
    return open ? nullptr : piGenericRangeLeaf(part, op, flags);
}

Ref<CNatCondition> piCompositeBound(CNatColumnValue& key, const CNatTypedValue& value, ConditionOp op,
                                    ConditionFlags flags) {
    auto [parts, padding] = SplitCompositeKey(key, value.bytes(), KeyEnd::MayBePadding);
    if ((padding == BoundClass::Minimum && op == GreaterOrEqual) ||
        (padding == BoundClass::Maximum && op == LessOrEqual)) {
        // A last part of nothing but padding adds no restriction, so the parts before it carry the
        // bound. If none are left, piKeyCondition answers null and the end is open.
        parts.pop_back();
    } else if (op == LessOrEqual && !parts.empty()) {
        KeyPart& last = parts.back();
        const size_t padded = nPaddingLength(last.value);
        CutText(last.value, padded);
        // The value counts as a prefix only if padding was cut from it: "ab" with padding behind
        // it then lets "abc" through, while a plain "ab" stays whole.
        last.isPrefix = padded != 0;
    }
    const bool endsInPadding = padding != BoundClass::Ordinary && !parts.empty();
    MarkNullParts(std::span(parts).first(parts.size() - (endsInPadding ? 1 : 0)));
    return piKeyCondition(parts, op, flags | ConditionFlag::EmptyIsNoPrefix);
}

}  // namespace

Ref<CNatCondition> piKeyCondition(KeyParts parts, ConditionOp op, ConditionFlags flags) {
    if (parts.empty()) return nullptr;
    // `op` must be `Equal` or one of the four orderings, since the lexicographic branch takes any
    // operator but `<` and `<=` as going upward.
    return op == Equal ? piCompositeEquality(parts, flags) : piLexicographicCondition(parts, op, flags);
}

void MarkNullParts(std::span<KeyPart> parts) {
    // The first part is never marked and is compared as an ordinary value. The test for an empty
    // span is needed because subspan(1) is not allowed on one.
    for (KeyPart& part : parts.empty() ? parts : parts.subspan(1)) {
        const CNatTypedValue& value = part.value;
        // An empty text stands for NULL only in a column that allows duplicates; elsewhere it
        // remains a value of its own.
        const bool emptyText =
            bIsTextType(value.type()) && bIsEmptyValue(value) && part.item.column->bAllowsDuplicates();
        part.standsForNull = value.isNull() || emptyText;
    }
}

Ref<CNatCondition> piBoundCondition(CNatColumnValue& key, const CNatTypedValue& value, ConditionOp op,
                                    ConditionFlags flags) {
    // A composite value is read as the bytes of its components, so it must not reach the simple
    // path, which would classify it as one value.
    return (key.bIsCompositeKey() ? piCompositeBound : piSimpleBound)(key, value, op, flags);
}

}  // namespace zdoldb
