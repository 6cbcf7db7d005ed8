#include "values/operators.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zdoldb {
namespace {

// The entry points with these names. The runtime binds them before any value is used.
template <const auto& kNames>
class EntryPoints {
public:
    bool bBind(const EntryFinder& find, int32_t lowest, int32_t highest) {
        if (lowest < kVirtualMachineVersion || highest > kVirtualMachineVersion) return false;
        for (size_t i = 0; i < kNames.size(); ++i) {
            m_entries[i] = find(kNames[i]);
            if (!m_entries[i]) return false;
        }
        return true;
    }

    // The place of a name, found when the program is compiled.
    struct Name {
        consteval Name(const char* name) {
            while (std::string_view(kNames.at(index)) != name) ++index;
        }
        size_t index = 0;
    };

    template <class Entry>
    Entry get(Name name) const {
        return reinterpret_cast<Entry>(m_entries[name.index]);
    }

private:
    std::array<void*, kNames.size()> m_entries{};
};

using Operators = EntryPoints<kOperatorEntryNames>;

EntryPoints<kConversionEntryNames> gConversions;
Operators gOperators;

EntryFinder ExportsOf(ModuleHandle module) {
    return [module](const char* name) { return pFindEntryAddress(module, name); };
}

Status nCall(auto entry, auto... arguments) {
    const Status status = entry(arguments...);
    if (status == Status::TooLarge) throw std::bad_alloc();
    return status;
}

// Has a comparison answer for two values, and hands what `interpret` makes of that to `answer`.
template <class Answer>
Status nAsk(Operators::Name name, const CNatTypedValue& a, const CNatTypedValue& b, Answer& answer,
            auto interpret) {
    if (a.isNull() || b.isNull()) return Status::NullOperand;
    int32_t given = 0;
    const Status status =
        nCall(gOperators.get<ComparisonEntry>(name), a.area(), a.word(), b.area(), b.word(), &given, 0, 0);
    if (!bFailed(status)) answer = interpret(given);
    return status;
}

}  // namespace

bool bBindConversions(const EntryFinder& find, int32_t lowest, int32_t highest) {
    return gConversions.bBind(find, lowest, highest);
}

bool bBindOperators(const EntryFinder& find, int32_t lowest, int32_t highest) {
    return gOperators.bBind(find, lowest, highest);
}

Bool32 bBindConversionsOf(ModuleHandle runtime, int32_t lowest, int32_t highest) {
    return bBindConversions(ExportsOf(runtime), lowest, highest);
}

Bool32 bBindOperatorsOf(ModuleHandle runtime, int32_t lowest, int32_t highest) {
    return bBindOperators(ExportsOf(runtime), lowest, highest);
}

HostConversion::HostConversion(const CNatTypedValue& value, TypeCode type) : m_type(type) {
    const auto convert = gConversions.get<ConvertEntry>("nConversionDepassementExt");
    m_status = nCall(convert, value.area(), value.type(), &m_cell, type, true, 0);
}

HostConversion::~HostConversion() {
    if (!bFailed(m_status)) gConversions.get<EndConversionEntry>("FinConversion")(&m_cell, m_type);
}

Status nNegateValue(const CNatTypedValue& operand, CNatTypedValue& result) {
    CNatTypedValue negated(operand.type());
    TypeCode type = operand.type();
    const Status status = nCall(gOperators.get<UnaryEntry>("nNegationEx"), operand.area(), operand.type(),
                                negated.area(), &type, 0, 0);
    if (bFailed(status)) return status;

    negated.SetType(type, Content::Keep);
    negated.SetNullFlag(operand.isNull());
    result = std::move(negated);
    return status;
}

Status nMultiplyValues(const CNatTypedValue& a, const CNatTypedValue& b, CNatTypedValue& result) {
    ResultCell cell;
    TypeCode type = TypeCode::None;
    const Status status = nCall(gOperators.get<BinaryEntry>("nMultiplicationEx"), a.area(), a.type(),
                                b.area(), b.type(), &cell, &type, 0, 0);
    if (bFailed(status)) return status;

    const bool null = a.isNull() || b.isNull();
    result.SetFromResultCell(type, cell);
    result.SetNullFlag(null);
    return status;
}

Status nCompareValues(const CNatTypedValue& a, const CNatTypedValue& b, int& order) {
    return nAsk("nComparaisonEx", a, b, order, std::identity());
}

Status nValueEquals(const CNatTypedValue& a, const CNatTypedValue& b, bool& equal) {
    return nAsk("nEgaliteEx", a, b, equal, std::identity());
}

Status nValuesDiffer(const CNatTypedValue& a, const CNatTypedValue& b, bool& differ) {
    return nAsk("nEgaliteEx", a, b, differ, std::logical_not());
}

Status nValueNotLess(const CNatTypedValue& a, const CNatTypedValue& b, bool& notLess) {
    return nAsk("nInferieurEx", a, b, notLess, std::logical_not());
}

bool bTypedValuesEqual(const CNatTypedValue& a, const CNatTypedValue& b) {
    if (!a.hasValue() || !b.hasValue()) return a.hasValue() == b.hasValue();
    bool equal = false;
    nValueEquals(a, b, equal);
    return equal;
}

}  // namespace zdoldb
