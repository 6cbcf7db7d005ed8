#include "sql/type_name_map.h"

#include <algorithm>

namespace zdoldb {
namespace {

// The size of a time item without a fraction: HHMMSS and a terminator.
constexpr uint32_t kWholeSecondsSize = 7;

uint32_t nFractionDigits(const IItemDesc& time) {
    return std::max(time.nGetElementSize(), kWholeSecondsSize) - kWholeSecondsSize;
}

}  // namespace

void CNatTypeNameMap::FillDefaultTypeNames(DbmsKind kind) {
    using enum ColumnType;
    SetTypeName({AutoId64, Int64, Type25}, u"NUMERIC(19,0)");
    SetTypeName({Int32, UInt32, AutoId32, Converted32}, u"INTEGER");
    SetTypeName({Int16, Int8, UInt16, UInt8, Boolean}, u"SMALLINT");
    SetTypeName({UInt64}, u"NUMERIC(20,0)");
    SetTypeName({Currency}, u"NUMERIC(24,6)");
    SetTypeName({Decimal}, u"NUMERIC(%d,%d)");
    SetTypeName({Float}, u"REAL");
    SetTypeName({Double, Double13}, TraitsOf(kind).doubleType);
    SetTypeName({Character}, u"CHARACTER");
    SetTypeName({FixedText}, u"CHARACTER(%d)");
    SetTypeName({Text}, u"VARCHAR(%d)");
    SetTypeName({TextMemo, TextMemo38}, u"TEXT");
    SetTypeName({UnicodeText}, u"NVARCHAR(%d)");
    SetTypeName({UnicodeMemo}, u"NTEXT");
    SetTypeName({CountedBinary, Converted33}, u"VARBINARY(%d)");
    SetTypeName({DateText, Date}, u"DATE");
    SetTypeName({Time}, u"TIME");
    SetTypeName({DateTime}, u"TIMESTAMP");
    SetTypeName({Uuid, AutoUuid}, u"VARBINARY(16)");
    SetTypeName({Uuid256, AutoUuid256}, u"VARBINARY(32)");
}

void CNatTypeNameMap::SetTypeName(std::initializer_list<ColumnType> types, TextView name) {
    for (const ColumnType type : types) m_names[type] = name;
}

std::optional<CNatString> CNatTypeNameMap::pszColumnTypeSql(const IItemDesc& column) const {
    const auto entry = m_names.find(column.nGetTypeCode());
    if (entry == m_names.end()) return std::nullopt;

    const TextView name = entry->second;
    switch (column.nGetTypeCode()) {
        using enum ColumnType;
        case Time: return FormatText(name, nFractionDigits(column));
        case Decimal:
            return FormatText(name, column.nGetDigits() + column.nGetDecimals(), column.nGetDecimals());
        // clang-format off
        case None: case AutoId64: case Text: case Int16: case Int8: case Int32: case Float: case Double:
        case Type8: case UInt16: case DateText: case UInt8: case Double13: case Date: case TextMemo:
        case Binary: case Currency: case BinaryMemo: case Int64: case UInt64: case FixedText: case UInt32:
        case CountedBinary: case DateTime: case Type25: case Character: case Boolean: case AutoId32:
        case UnicodeText: case UnicodeMemo: case Converted32: case Converted33: case Uuid: case AutoUuid:
        case Uuid256: case AutoUuid256: case TextMemo38: case Type39:
            break;
    }
    // clang-format on
    return FormatText(name, column.nGetDataSize(0));
}

}  // namespace zdoldb
