#include "values/converters/converter_table.h"

#include <array>

#include "platform/automation.h"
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

using CNatModuleObjectConverter = SharedObjectConverter<CNatRefCounted, InsideCount>;
using CNatHostObjectConverter = InterfaceConverter<IHostSharedObject>;

constexpr ConverterClass kClasses[] = {
    Class<PlainConverter<sizeof(Bool32)>>(TypeCode::Boolean),
    Class<NumberConverter<uint8_t>>(TypeCode::UInt8),
    Class<NumberConverter<uint16_t>>(TypeCode::UInt16),
    Class<NumberConverter<uint32_t>>(TypeCode::UInt32),
    Class<NumberConverter<uint64_t>>(TypeCode::UInt64),
    Class<NumberConverter<int8_t>>(TypeCode::Int8),
    Class<NumberConverter<int16_t>>(TypeCode::Int16),
    Class<NumberConverter<int32_t>>(TypeCode::Int32),
    Class<NumberConverter<int64_t>>(TypeCode::Int64),
    Class<NumberConverter<Fixed80>>(TypeCode::FixedPoint),
    Class<NumberConverter<float>>(TypeCode::Float),
    Class<NumberConverter<double>>(TypeCode::Double),
    Class<CNatType14Converter>(TypeCode::Type14),
    Class<CNatDecimalConverter>(TypeCode::Decimal),

    Class<CNatAnsiCharConverter>(TypeCode::AnsiChar),
    Class<CNatWideCharConverter>(TypeCode::WideChar),
    Class<OwnedTextConverter<char>>(TypeCode::AnsiText),
    Class<CNatWideTextConverter>(TypeCode::WideText),
    Class<WithText<char, HostStringConverter<sizeof(char)>>>(TypeCode::VmAnsiString),
    Class<CNatVmStringConverter>(TypeCode::VmString),
    Class<CNatVmStringConverter>(TypeCode::VmString148),
    Class<CNatVmStringConverter>(TypeCode::VmString149),

    Class<DigitTextConverter<char, kDateDigits>>(TypeCode::AnsiDateText),
    Class<DigitTextConverter<char, kTimeDigits>>(TypeCode::AnsiTimeText),
    Class<DigitTextConverter<char16_t, kDateDigits>>(TypeCode::WideDateText),
    Class<DigitTextConverter<char16_t, kTimeDigits>>(TypeCode::WideTimeText),
    Class<PlainConverter<sizeof(CNatDateTime)>>(TypeCode::DateTime),

    Class<HostStringConverter<0>>(TypeCode::VmBuffer),
    Class<CNatByteRangeConverter>(TypeCode::ByteRange),
    Class<UuidConverter>(TypeCode::Uuid),
    Class<Uuid256Converter>(TypeCode::Uuid256),
    Class<PlainConverter<sizeof(uint64_t)>>(TypeCode::Type27),
    Class<PlainConverter<sizeof(uint64_t)>>(TypeCode::Type150),
    Class<PlainConverter<2 * sizeof(uint64_t)>>(TypeCode::Type151),

    Class<CNatModuleObjectConverter>(TypeCode::Object30),
    Class<CNatModuleObjectConverter>(TypeCode::Object50),
    Class<CNatModuleObjectConverter>(TypeCode::Object65),
    Class<InterfaceConverter<IUnknown>>(TypeCode::ComInterface),
    Class<CNatHostObjectConverter>(TypeCode::HostObject108),
    Class<CNatHostObjectConverter>(TypeCode::HostObject111),
    Class<CNatHostObjectConverter>(TypeCode::HostObject124),
    Class<CNatHostObjectConverter>(TypeCode::HostObject135),
    Class<CNatHostObjectConverter>(TypeCode::HostObject136),
    Class<CNatHostObjectConverter>(TypeCode::HostObject141),
    Class<CNatHostObjectConverter>(TypeCode::HostObject142),
    Class<CNatHostObjectConverter>(TypeCode::HostObject143),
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
