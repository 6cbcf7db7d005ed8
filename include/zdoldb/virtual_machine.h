// The entry points of the runtime's virtual machine, which knows how values convert, compare and
// combine. The library takes them by name from the runtime's module.
//
// A value is passed as the address of its value area, aligned to 4 bytes only. The arguments
// without a name are always 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zdoldb/base.h"
#include "zdoldb/types.h"

namespace zdoldb {

// The only version of these entry points.
inline constexpr int32_t kVirtualMachineVersion = 2;

// The bytes of a typed value that hold the value itself.
inline constexpr size_t kValueAreaSize = 20;

// A result, laid out as the value area of its type. An operator fills kValueAreaSize bytes.
struct alignas(8) ResultCell {
    std::array<std::byte, 24> bytes{};
};

// What a conversion puts into the cell stays the runtime's, and is released by ending the conversion.
using ConvertEntry = Status (*)(const void* value, TypeCode type, ResultCell* result, TypeCode resultType,
                                Bool32 refuseOverflow, Word);
using EndConversionEntry = void (*)(ResultCell* result, TypeCode resultType);

// `result` is the value area of a fresh value of the operand's type.
using UnaryEntry = Status (*)(const void* value, TypeCode type, void* result, TypeCode* resultType, Word,
                              Word);

// What the operator puts into the cell becomes the caller's.
using BinaryEntry = Status (*)(const void* a, TypeCode aType, const void* b, TypeCode bType,
                               ResultCell* result, TypeCode* resultType, Word, Word);

// Neither operand is NULL.
using ComparisonEntry = Status (*)(const void* a, TypeWord aWord, const void* b, TypeWord bWord,
                                   int32_t* answer, Word, Word);

// The names of the entry points, in the order in which they are bound.
inline constexpr std::array kConversionEntryNames = {"nConversionDepassementExt", "FinConversion"};
inline constexpr std::array kOperatorEntryNames = {
    "bCanCompareEx",
    "wAjouteEx",
    "wSoustraitEx",
    "wMultiplieEx",
    "wDiviseEx",
    "wModuloEx",
    "nComparaisonEx",
    "nEgaliteEx",
    "nSuperieurEx",
    "nInferieurEx",
    "nPresqueEgalEx",
    "nSoupleEgalEx",
    "nCommenceParEx",
    "nCommenceParSoupleEx",
    "nCommenceParTresSoupleEx",
    "nContientEx",
    "nContientSoupleEx",
    "nContientTresSoupleEx",
    "nTermineParEx",
    "nTermineParSoupleEx",
    "nTermineParTresSoupleEx",
    "nETLogiqueEx",
    "nOULogiqueEx",
    "nNONLogiqueEx",
    "nNegationEx",
    "nAdditionEx",
    "nSoustractionEx",
    "nMultiplicationEx",
    "nDivisionEx",
    "nModuloEx",
};

}  // namespace zdoldb
