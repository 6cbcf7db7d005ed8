/*
 * Works out the type and byte size of columns and of expression nodes. For a node it goes by the
 * kind, the value and the shapes that the arguments already carry, so a tree has to be shaped from
 * its leaves up. Where no rule fits, the result is the default shape, Unknown with size 0.
 */
#include "host/query/shapes.h"

#include <algorithm>

#include "sql/value_family.h"
#include "values/item_traits.h"

namespace zdoldb::host {
namespace {

HostItemType nHostTypeOf(ColumnType type) {
    // Where the two numberings agree, the others that map to the type are only stand-ins for it.
    if (const auto same = static_cast<HostItemType>(type); nMapItemType(same) == type) return same;
    // Several host types can map to one column type, and the lowest number wins.
    for (int32_t number = 0; number <= nValueOf(HostItemType::TextMemo48); ++number) {
        if (nMapItemType(HostItemType{number}) == type) return HostItemType{number};
    }
    return HostItemType::LongBinary;
}

ValueFamilies FamilyOf(ItemShape shape) {
    return nValueTypeFamily(nValueTypeOfColumnType(nMapItemType(shape.type)));
}

ItemShape ShapeOfValue(const CNatTypedValue& value) {
    const ValueFamilies family = nValueTypeFamily(value.type());
    if (family.hasAny(ValueFamily::Integer | ValueFamily::Boolean)) return kIntegerShape;
    if (family.has(ValueFamily::Real)) return kRealShape;
    if (family.has(ValueFamily::Text)) return kTextShape;
    return {};
}

// An integer beside a real fails the first test and passes the second, so 1 + 2.5 becomes a Double
// of 8 bytes. One text operand fails both and leaves the type unknown.
ItemShape ShapeOfArithmetic(const Node& node) {
    const auto allAre = [&](ValueFamilies families) {
        return std::ranges::all_of(node.arguments, [&](const NodePtr& operand) {
            return FamilyOf(operand->shape).hasAny(families);
        });
    };
    if (allAre(ValueFamily::Integer)) return kIntegerShape;
    return allAre(ValueFamily::Integer | ValueFamily::Real | ValueFamily::Decimal) ? kRealShape : ItemShape();
}

ItemShape ShapeOfArgument(const Node& node, size_t index) {
    return index < node.arguments.size() ? node.arguments[index]->shape : ItemShape();
}

}  // namespace

ItemShape ShapeOf(const IItemDesc& item) {
    return {nHostTypeOf(item.nGetTypeCode()), item.nGetElementSize()};
}

ItemShape ShapeOf(const Node& node) {
    using enum NodeKind;
    switch (node.kind) {
        case Value: return ShapeOfValue(*node.value);
        case Subquery:
            // Without arguments it takes the shape of its first select item, so `select` must not
            // be empty and that item must have its shape already.
            return node.arguments.empty() ? node.nested->select.front()->node->shape : kIntegerShape;

        case Add:
        case Subtract:
        case Multiply:
        case Negate:
        case Abs:
        case Sum: return ShapeOfArithmetic(node);

        case Divide:
        case Average:
        case Round:
        case Truncate:
        case Ceiling: return kRealShape;

        case Count:
        case Length:
        case Len:
        case CharLength:
        case CharacterLength:
        case OctetLength:
        case Position: return kIntegerShape;

        // The size comes along with the type: the minimum of a 40-byte text stays at 40 bytes.
        case Brackets:
        case Minimum:
        case Maximum:
        case IfNull:
        case IsNullThen: return ShapeOfArgument(node, 0);

        case Left:
        case Right:
        case Mid:
        case Upper:
        case Lower:
        case Substr:
        case Substring:
        case SubstrFrom:
        case SubstringFrom:
        case LeftTrim:
        case RightTrim:
        case Trim:
        case Concat:
        case Hex:
        case Soundex: return kTextShape;

        // A Column node ends up here too, so its shape cannot come from this function.
        default: return {};
    }
}

}  // namespace zdoldb::host
