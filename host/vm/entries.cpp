#include "host/vm/entries.h"

#include "host/vm/conversion.h"
#include "host/vm/operators.h"
#include "platform/modules.h"
#include "values/converters/typed_converter.h"
#include "values/operators.h"
#include "zdoldb/flags.h"

namespace zdoldb::host {
namespace {

Operand OperandOf(const void* area, TypeWord word) { return {area, nPlainType(word)}; }
Operand OperandOf(const void* area, TypeCode type) { return OperandOf(area, nValueOf(type)); }

// Answers what `interpret` makes of the order of two values.
Status nAnswer(const Operand& a, const Operand& b, int32_t* answer,
               int32_t (*interpret)(std::partial_ordering)) {
    return nWithoutThrowing([&] {
        auto order = std::partial_ordering::unordered;
        const Status status = nCompare(a, b, order);
        if (!bFailed(status)) *answer = interpret(order);
        return status;
    });
}

}  // namespace

void BindLinkedValues() {
    bBindConversionsOf(GetProgramModule(), kVirtualMachineVersion, kVirtualMachineVersion);
    bBindOperatorsOf(GetProgramModule(), kVirtualMachineVersion, kVirtualMachineVersion);
}

ZDOLDB_EXPORT Status nConversionDepassementExt(const void* value, TypeCode type, ResultCell* result,
                                               TypeCode resultType, Bool32, Word) {
    *result = {};
    return nWithoutThrowing(
        [&] { return nConvert(OperandOf(value, type), nPlainType(nValueOf(resultType)), *result); });
}

ZDOLDB_EXPORT void FinConversion(ResultCell* result, TypeCode resultType) {
    ReleaseCell(*result, nPlainType(nValueOf(resultType)));
}

ZDOLDB_EXPORT Status nNegationEx(const void* value, TypeCode type, void* result, TypeCode* resultType, Word,
                                 Word) {
    return nWithoutThrowing([&] { return nNegate(OperandOf(value, type), result, *resultType); });
}

ZDOLDB_EXPORT Status nMultiplicationEx(const void* a, TypeCode aType, const void* b, TypeCode bType,
                                       ResultCell* result, TypeCode* resultType, Word, Word) {
    return nWithoutThrowing(
        [&] { return nMultiply(OperandOf(a, aType), OperandOf(b, bType), *result, *resultType); });
}

ZDOLDB_EXPORT Status nComparaisonEx(const void* a, TypeWord aWord, const void* b, TypeWord bWord,
                                    int32_t* answer, Word, Word) {
    return nAnswer(OperandOf(a, aWord), OperandOf(b, bWord), answer,
                   [](auto order) -> int32_t { return order < 0 ? -1 : order != 0; });
}

ZDOLDB_EXPORT Status nEgaliteEx(const void* a, TypeWord aWord, const void* b, TypeWord bWord, int32_t* answer,
                                Word, Word) {
    return nAnswer(OperandOf(a, aWord), OperandOf(b, bWord), answer,
                   [](auto order) -> int32_t { return order == 0; });
}

ZDOLDB_EXPORT Status nInferieurEx(const void* a, TypeWord aWord, const void* b, TypeWord bWord,
                                  int32_t* answer, Word, Word) {
    return nAnswer(OperandOf(a, aWord), OperandOf(b, bWord), answer,
                   [](auto order) -> int32_t { return order < 0; });
}

// The library wants these to exist and never calls them.
#define ZDOLDB_REFUSING_ENTRY(name) \
    ZDOLDB_EXPORT Status name() { return Status::NotSupported; }

ZDOLDB_REFUSING_ENTRY(bCanCompareEx)
ZDOLDB_REFUSING_ENTRY(wAjouteEx)
ZDOLDB_REFUSING_ENTRY(wSoustraitEx)
ZDOLDB_REFUSING_ENTRY(wMultiplieEx)
ZDOLDB_REFUSING_ENTRY(wDiviseEx)
ZDOLDB_REFUSING_ENTRY(wModuloEx)
ZDOLDB_REFUSING_ENTRY(nSuperieurEx)
ZDOLDB_REFUSING_ENTRY(nPresqueEgalEx)
ZDOLDB_REFUSING_ENTRY(nSoupleEgalEx)
ZDOLDB_REFUSING_ENTRY(nCommenceParEx)
ZDOLDB_REFUSING_ENTRY(nCommenceParSoupleEx)
ZDOLDB_REFUSING_ENTRY(nCommenceParTresSoupleEx)
ZDOLDB_REFUSING_ENTRY(nContientEx)
ZDOLDB_REFUSING_ENTRY(nContientSoupleEx)
ZDOLDB_REFUSING_ENTRY(nContientTresSoupleEx)
ZDOLDB_REFUSING_ENTRY(nTermineParEx)
ZDOLDB_REFUSING_ENTRY(nTermineParSoupleEx)
ZDOLDB_REFUSING_ENTRY(nTermineParTresSoupleEx)
ZDOLDB_REFUSING_ENTRY(nETLogiqueEx)
ZDOLDB_REFUSING_ENTRY(nOULogiqueEx)
ZDOLDB_REFUSING_ENTRY(nNONLogiqueEx)
ZDOLDB_REFUSING_ENTRY(nAdditionEx)
ZDOLDB_REFUSING_ENTRY(nSoustractionEx)
ZDOLDB_REFUSING_ENTRY(nDivisionEx)
ZDOLDB_REFUSING_ENTRY(nModuloEx)

}  // namespace zdoldb::host
