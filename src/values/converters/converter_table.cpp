#include "values/converters/converter_table.h"

#include <array>

#include "values/converters/number_converters.h"
#include "values/converters/object_converters.h"
#include "values/converters/string_converters.h"
#include "values/converters/text_converters.h"
#include "zdoldb/flags.h"

namespace zdoldb {
namespace {

template <class Converter>
constexpr ConverterClass Class(TypeCode type) {
    static_assert(sizeof(Converter) == sizeof(CNatValueConverter) &&
                  alignof(Converter) <= alignof(CNatTypedValue));
    return {type, [](void* memory) { new (memory) Converter; }, &Converter::Initialise};
}

constexpr ConverterClass kClasses[] = {
    Class<CNatBooleanConverter>(TypeCode::Boolean),
    Class<CNatUInt8Converter>(TypeCode::UInt8),
    Class<CNatUInt16Converter>(TypeCode::UInt16),
    Class<CNatUInt32Converter>(TypeCode::UInt32),
    Class<CNatUInt64Converter>(TypeCode::UInt64),
    Class<CNatInt8Converter>(TypeCode::Int8),
    Class<CNatInt16Converter>(TypeCode::Int16),
    Class<CNatInt32Converter>(TypeCode::Int32),
    Class<CNatInt64Converter>(TypeCode::Int64),
    Class<CNatFixedPointConverter>(TypeCode::FixedPoint),
    Class<CNatFloatConverter>(TypeCode::Float),
    Class<CNatDoubleConverter>(TypeCode::Double),
    Class<CNatType14Converter>(TypeCode::Type14),
    Class<CNatDecimalConverter>(TypeCode::Decimal),

    Class<CNatAnsiCharConverter>(TypeCode::AnsiChar),
    Class<CNatWideCharConverter>(TypeCode::WideChar),
    Class<CNatAnsiTextConverter>(TypeCode::AnsiText),
    Class<CNatWideTextConverter>(TypeCode::WideText),
    Class<CNatVmAnsiStringConverter>(TypeCode::VmAnsiString),
    Class<CNatVmStringConverter>(TypeCode::VmString),
    Class<CNatVmStringConverter>(TypeCode::VmString148),
    Class<CNatVmStringConverter>(TypeCode::VmString149),

    Class<CNatAnsiDateTextConverter>(TypeCode::AnsiDateText),
    Class<CNatAnsiTimeTextConverter>(TypeCode::AnsiTimeText),
    Class<CNatWideDateTextConverter>(TypeCode::WideDateText),
    Class<CNatWideTimeTextConverter>(TypeCode::WideTimeText),
    Class<CNatDateTimeConverter>(TypeCode::DateTime),

    Class<CNatVmBufferConverter>(TypeCode::VmBuffer),
    Class<CNatByteRangeConverter>(TypeCode::ByteRange),
    Class<CNatType154Converter>(TypeCode::Uuid),
    Class<CNatType155Converter>(TypeCode::Uuid256),
    Class<CNatType27Converter>(TypeCode::Type27),
    Class<CNatType150Converter>(TypeCode::Type150),
    Class<CNatType151Converter>(TypeCode::Type151),

    Class<CNatObject30Converter>(TypeCode::Object30),
    Class<CNatObject50Converter>(TypeCode::Object50),
    Class<CNatObject65Converter>(TypeCode::Object65),
    Class<CNatComInterfaceConverter>(TypeCode::ComInterface),
    Class<CNatHostObjectConverter>(TypeCode::HostObject108),
    Class<CNatHostObject111Converter>(TypeCode::HostObject111),
    Class<CNatHostObject124Converter>(TypeCode::HostObject124),
    Class<CNatHostObjectConverter>(TypeCode::HostObject135),
    Class<CNatHostObjectConverter>(TypeCode::HostObject136),
    Class<CNatHostObjectConverter>(TypeCode::HostObject141),
    Class<CNatHostObjectConverter>(TypeCode::HostObject142),
    Class<CNatHostObject143Converter>(TypeCode::HostObject143),
    Class<CNatType160Converter>(TypeCode::Type160),
};

constexpr auto kClassOfCode = [] {
    std::array<const ConverterClass*, kTypeCodeMask + 1> classes{};
    for (const ConverterClass& entry : kClasses) classes[nValueOf(entry.type)] = &entry;
    classes[nValueOf(TypeCode::Int64Alias)] = classes[nValueOf(TypeCode::Int64)];
    return classes;
}();

}  // namespace

const ConverterClass* pFindConverterClass(TypeCode type) {
    return kClassOfCode[nValueOf(type) & kTypeCodeMask];
}

}  // namespace zdoldb
