// The expression trees of a query, as the runtime's analysis hands them over. See query.h.
#pragma once

#include <cstdint>

#include "zdoldb/base.h"

namespace zdoldb {

class CNatTypedValue;
struct IQueryAnalysis;

// A piece of the query's text: UTF-16 offsets from 0 into the outermost text, `end` being the last
// unit of the piece. A piece that the text does not have is 0 to 0.
struct QuerySpan {
    int64_t start = 0;
    int64_t end = 0;

    bool bIsAbsent() const { return start == 0 && end == 0; }
    friend bool operator==(const QuerySpan&, const QuerySpan&) = default;
};

// Where a walk through one of the runtime's lists stands. A walk starts at 0, and each step moves it.
using QueryCursor = uint64_t;

// The type of an item or of an expression in the runtime's own numbering, which is not `ColumnType`.
// The library takes any number without a name here for a text memo.
enum class HostItemType : int32_t {
    Unknown = 0,
    Text = 2,
    Int16 = 3,
    Int8 = 4,
    Int32 = 5,
    Float = 6,
    Double = 7,
    Int16Alias = 8,
    UInt16 = 9,
    DateText = 10,
    Time = 11,
    Character = 12,
    Double13 = 13,
    Date = 14,
    TextMemo = 15,
    Memo16 = 16,
    Currency = 17,
    BinaryMemo = 18,
    FixedText = 23,
    AutoId64 = 24,
    Int64 = 25,
    UInt32 = 26,
    UInt64 = 27,
    CountedBinary = 28,
    LongText = 29,
    LongBinary = 30,
    Int32Alias = 33,
    DateTime = 34,
    Type35 = 35,
    UInt8 = 36,
    Boolean = 37,
    AutoId32 = 38,
    UnicodeText = 39,
    UnicodeMemo = 40,
    Decimal = 41,
    Int32Alias42 = 42,
    CountedBinaryAlias = 43,
    Uuid = 44,
    Uuid256 = 45,
    AutoUuid = 46,
    AutoUuid256 = 47,
    TextMemo48 = 48,
};

// What a node of an expression does. The runtime has more kinds, up to 204; the library writes those
// as they stand in the text. The numbers are the runtime's. Which operator or function a number
// stands for is our choice wherever the library's handling of it does not tell.
enum class NodeKind : int32_t {
    None = -1,  // in place of the parent of a root

    Add = 0,
    Negate = 1,
    Subtract = 2,
    Brackets = 3,
    Multiply = 4,
    Divide = 5,
    Abs = 6,
    IsNullThen = 7,  // ISNULL(value, replacement)
    IfNull = 8,

    Equal = 9,
    NotEqual = 10,
    Less = 11,
    LessOrEqual = 12,
    Greater = 13,
    GreaterOrEqual = 14,
    Between = 22,
    In = 23,  // with a list of values
    And = 24,
    Or = 25,
    Not = 26,

    Sum = 27,
    Average = 28,
    Minimum = 29,
    Maximum = 30,
    Count = 31,

    Like = 32,
    IsNull = 33,  // with or without NOT

    Left = 42,
    Right = 43,
    Mid = 44,
    Upper = 45,
    Lower = 46,

    Column = 47,
    Value = 48,
    Other = 49,  // an operator or a function that has no kind of its own

    Substr = 50,
    Substring = 51,
    LeftTrim = 52,
    RightTrim = 53,
    Length = 54,
    Len = 55,
    Subquery = 58,  // (SELECT ...), EXISTS (SELECT ...), or a first operand and IN (SELECT ...)
    Round = 59,
    Truncate = 70,
    Ceiling = 72,
    Refused = 73,  // works on the runtime's own files only, such as a full-text match
    Cast = 74,
    SubstringFrom = 75,  // SUBSTRING(text FROM start FOR length)
    SubstrFrom = 76,
    CharLength = 77,
    CharacterLength = 78,
    OctetLength = 79,
    Trim = 80,  // TRIM(text, characters)
    Concat = 88,
    Position = 89,  // POSITION(sought IN text)
    Hex = 92,
    Decode = 94,
    Soundex = 95,  // 95 and 96 give an 8-bit text whatever their argument
    Soundex2 = 96,
    AddMonths = 98,
    LastDay = 99,
    MonthsBetween = 100,
    NextDay = 101,
    NewTime = 102,
    Case = 106,          // CASE value WHEN ... THEN ... ELSE ... END
    SearchedCase = 107,  // CASE WHEN condition THEN ... ELSE ... END
};

// One node of an expression. It does not begin with the common header. Kind, item type and arguments
// have fixed positions; the others are our choice. Every node that it answers comes with a reference.
struct IQueryNode {
    // 0, 1
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    // 2
    virtual NodeKind nGetKind() const = 0;
    // 3, 4: the first two arguments, or null.
    virtual IQueryNode* piGetFirstOperand() const = 0;
    virtual IQueryNode* piGetSecondOperand() const = 0;
    // 5: the node's text, without the name of a function.
    virtual void GetSpan(QuerySpan* span) const = 0;
    // 6: the text of a function from its name to its closing bracket; absent for other nodes.
    virtual void GetFullSpan(QuerySpan* span) const = 0;
    // 7: the literal or the parameter of a Value node. False when it cannot be read.
    virtual Bool32 bGetValue(CNatTypedValue* value) const = 0;
    // 8, 9: the names of a Column node. The table is named by its alias when it has one, and is null
    // for the name of a computed item.
    virtual const char16_t* pszGetColumnName() const = 0;
    virtual const char16_t* pszGetTableName() const = 0;
    // 10: the Column node's span ends in "(+)".
    virtual Bool32 bIsOuterJoined() const = 0;
    // 11: the ESCAPE character of a Like node, or 0.
    virtual char16_t nGetEscapeCharacter() const = 0;
    // 12: the query of a Subquery node, with a reference. `text` is the outermost text.
    virtual IQueryAnalysis* piGetNestedQuery(const char16_t* text) const = 0;
    // 13: a constant count that the runtime keeps in a function's node in place of a second argument.
    virtual int32_t nGetIntegerArgument() const = 0;

    // 14 to 33: the library does not call these.
    virtual void NodeSlot14() {}
    virtual void NodeSlot15() {}
    virtual void NodeSlot16() {}
    virtual void NodeSlot17() {}
    virtual void NodeSlot18() {}
    virtual void NodeSlot19() {}
    virtual void NodeSlot20() {}
    virtual void NodeSlot21() {}
    virtual void NodeSlot22() {}
    virtual void NodeSlot23() {}
    virtual void NodeSlot24() {}
    virtual void NodeSlot25() {}
    virtual void NodeSlot26() {}
    virtual void NodeSlot27() {}
    virtual void NodeSlot28() {}
    virtual void NodeSlot29() {}
    virtual void NodeSlot30() {}
    virtual void NodeSlot31() {}
    virtual void NodeSlot32() {}
    virtual void NodeSlot33() {}

    // 34: the type of the node's result.
    virtual HostItemType nGetItemType() const = 0;
    // 35, 36: not called.
    virtual void NodeSlot35() {}
    virtual void NodeSlot36() {}
    // 37: the operands or arguments in the order of the text; null after the last.
    virtual IQueryNode* piNextArgument(QueryCursor* cursor) const = 0;

protected:
    ~IQueryNode() = default;
};

}  // namespace zdoldb
