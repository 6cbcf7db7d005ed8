#include "values/item_traits.h"

#include "core/ref.h"

namespace zdoldb {

bool bItemMayBeNull(const IItemDesc& item) {
    if (item.bIsCompositeKey()) {
        for (uint32_t number = 1; number <= item.nGetComponentCount(); ++number) {
            const auto component = HostRef<IItemDesc>::Adopt(item.pGetComponent(number));
            if (!component || bItemMayBeNull(*component)) return true;
        }
        return false;
    }
    if (item.nInterfaceVersion() >= IItemDesc::kVersionWithNullability) return item.bAllowsDuplicates();
    // An older description cannot say, so only what identifies a row is sure to have a value.
    return !item.bIsPrimaryKey() && !bIsAutoIdType(item.nGetTypeCode());
}

bool bIsUniqueKeyItem(const IItemDesc& item) {
    return item.bIsPrimaryKey() || (item.bIsUniqueKey() && !bItemMayBeNull(item));
}

ColumnType nMapItemType(HostItemType type) {
    switch (type) {
        case HostItemType::Unknown: return ColumnType::None;
        case HostItemType::Text: return ColumnType::Text;
        case HostItemType::Int16:
        case HostItemType::Int16Alias: return ColumnType::Int16;
        case HostItemType::Int8: return ColumnType::Int8;
        case HostItemType::Int32:
        case HostItemType::Int32Alias:
        case HostItemType::Int32Alias42: return ColumnType::Int32;
        case HostItemType::Float: return ColumnType::Float;
        case HostItemType::Double: return ColumnType::Double;
        case HostItemType::UInt16: return ColumnType::UInt16;
        case HostItemType::DateText: return ColumnType::DateText;
        case HostItemType::Time: return ColumnType::Time;
        case HostItemType::Character: return ColumnType::Character;
        case HostItemType::Double13: return ColumnType::Double13;
        case HostItemType::Date: return ColumnType::Date;
        case HostItemType::Currency: return ColumnType::Currency;
        case HostItemType::BinaryMemo:
        case HostItemType::LongBinary: return ColumnType::BinaryMemo;
        case HostItemType::FixedText: return ColumnType::FixedText;
        case HostItemType::AutoId64: return ColumnType::AutoId64;
        case HostItemType::Int64: return ColumnType::Int64;
        case HostItemType::UInt32: return ColumnType::UInt32;
        case HostItemType::UInt64: return ColumnType::UInt64;
        case HostItemType::CountedBinary:
        case HostItemType::CountedBinaryAlias: return ColumnType::CountedBinary;
        case HostItemType::DateTime: return ColumnType::DateTime;
        case HostItemType::Type35: return ColumnType::Type25;
        case HostItemType::UInt8: return ColumnType::UInt8;
        case HostItemType::Boolean: return ColumnType::Boolean;
        case HostItemType::AutoId32: return ColumnType::AutoId32;
        case HostItemType::UnicodeText: return ColumnType::UnicodeText;
        case HostItemType::UnicodeMemo: return ColumnType::UnicodeMemo;
        case HostItemType::Decimal: return ColumnType::Decimal;
        case HostItemType::Uuid: return ColumnType::Uuid;
        case HostItemType::Uuid256: return ColumnType::Uuid256;
        case HostItemType::AutoUuid: return ColumnType::AutoUuid;
        case HostItemType::AutoUuid256: return ColumnType::AutoUuid256;
        case HostItemType::TextMemo48: return ColumnType::TextMemo38;
        case HostItemType::TextMemo:
        case HostItemType::Memo16:
        case HostItemType::LongText: break;
    }
    return ColumnType::TextMemo;
}

CNatString BuildExprAlias(uint32_t index) {
    constexpr uint64_t kFirstNumber = 1000;
    return FormatText(u"Expr%u", index + kFirstNumber);
}

}  // namespace zdoldb
