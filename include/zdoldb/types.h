// The numbers by which the runtime and the library name the types of values and of columns.
#pragma once

#include <cstdint>

namespace zdoldb {

// The type of a value of the host language. Where the name is only a number, the library stores,
// copies and releases such a value without knowing what the language means by it.
enum class TypeCode : uint16_t {
    None = 0,
    Boolean = 1,  // 32 bits; true when not 0
    UInt8 = 2,
    UInt16 = 3,
    UInt32 = 4,
    UInt64 = 5,
    Int8 = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    FixedPoint = 10,  // 80 bits, six decimals
    Float = 11,
    Double = 12,
    Decimal = 13,       // a decimal object of the runtime
    Type14 = 14,        // a 64-bit integer
    Int64Alias = 15,    // stored as Int64
    VmString = 16,      // a UTF-16 host string
    AnsiChar = 17,      // one 8-bit character
    AnsiText = 18,      // an 8-bit text that the value owns
    VmAnsiString = 19,  // an 8-bit host string
    WideText20 = 20,    // 20 to 23 and 134 count as texts, but no typed value holds one
    AnsiText21 = 21,
    AnsiText22 = 22,
    AnsiText23 = 23,
    WideDateText = 24,  // YYYYMMDD
    WideTimeText = 25,  // HHMMSSCCC
    DateTime = 26,
    Type27 = 27,     // 8 bytes, which the virtual machine makes from a 64-bit integer
    VmBuffer = 28,   // a host byte buffer
    ByteRange = 29,  // bytes that the value does not own
    Object30 = 30,   // 30, 50 and 65 hold a counted object of the library
    Object50 = 50,
    Object65 = 65,
    WideChar = 81,  // one UTF-16 unit
    ComInterface = 83,
    HostObject108 = 108,  // the host objects hold a counted object of the runtime
    WideText = 110,       // a UTF-16 text that the value owns
    HostObject111 = 111,
    HostObject124 = 124,
    AnsiDateText = 128,  // YYYYMMDD
    AnsiTimeText = 129,  // HHMMSSCCC
    AnsiText134 = 134,
    HostObject135 = 135,
    HostObject136 = 136,
    HostObject141 = 141,
    HostObject142 = 142,
    HostObject143 = 143,
    VmString148 = 148,  // 148 and 149 are held as VmString, and a copy of one is a VmString
    VmString149 = 149,
    Type150 = 150,  // 8 bytes
    Type151 = 151,  // 16 bytes
    Uuid = 154,     // 16 bytes
    Uuid256 = 155,  // a host byte buffer of 32 bytes
    Type160 = 160,  // an object of the runtime that is copied, not shared
};

// The bytes of a TypeCode::Uuid256.
constexpr uint32_t kUuid256Size = 32;

// A typed value's type word: the type code in the low byte, and these two flags.
using TypeWord = uint16_t;
constexpr TypeWord kTypeCodeMask = 0x00FF;
constexpr TypeWord kTypeNullFlag = 0x0100;
constexpr TypeWord kTypeHostFlag = 0x0400;  // set by the runtime alone; copies carry it along

// The type of an item of a description.
enum class ColumnType : uint32_t {
    None = 0,
    AutoId64 = 1,  // an automatic identifier of 8 bytes
    Text = 2,      // 8-bit, 0-terminated in its slot
    Int16 = 3,
    Int8 = 4,
    Int32 = 5,
    Float = 6,
    Double = 7,
    Type8 = 8,  // has no value type
    UInt16 = 9,
    DateText = 10,
    Time = 11,  // the 8-bit digits HHMMSSCCC
    UInt8 = 12,
    Double13 = 13,
    Date = 14,  // the 8-bit digits YYYYMMDD
    TextMemo = 15,
    Binary = 16,
    Currency = 17,
    BinaryMemo = 18,
    Int64 = 19,
    UInt64 = 20,
    FixedText = 21,
    UInt32 = 22,
    CountedBinary = 23,  // a 16-bit length, then the bytes
    DateTime = 24,
    Type25 = 25,  // holds a TypeCode::Type27
    Character = 26,
    Boolean = 27,
    AutoId32 = 28,  // an automatic identifier of 4 bytes
    UnicodeText = 29,
    UnicodeMemo = 30,
    Decimal = 31,
    Converted32 = 32,  // 4 bytes made by the item's first value converter
    Converted33 = 33,  // bytes made by the item's second value converter
    Uuid = 34,
    AutoUuid = 35,  // given a new random value at each add
    Uuid256 = 36,
    AutoUuid256 = 37,
    TextMemo38 = 38,
    Type39 = 39,  // holds a TypeCode::Type160
};

// What an operation on a value answers. The runtime has numbers of its own, which are passed on.
enum class Status : int32_t {
    Ok = 0,
    Overflow = 1,  // counting up or down left the type's range; the value has changed all the same
    TextNotConvertible = 100,
    NoSuchForm = 102,
    NullOperand = 103,
    NotSupported = 105,
    DateNotRepresentable = 106,
    TooLarge = 108,
    VariantNotSupported = 109,
};

constexpr int32_t kFirstFailingStatus = 100;

constexpr bool bFailed(Status status) { return static_cast<int32_t>(status) >= kFirstFailingStatus; }

}  // namespace zdoldb
