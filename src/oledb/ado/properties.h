// Reading an ADO or ADOX object. All of it is for use inside a guarded call.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/text.h"
#include "oledb/ado/guard.h"

namespace zdoldb {

// What a getter gives: a text as a `CNatString`, an object as a `ComPtr`, a truth value as a `bool`.
//
//     GetProperty(table, &adox::Table::get_Name)
template <class Object, class Interface, class Value>
auto GetProperty(const ComPtr<Object>& object, HRESULT (Interface::*getter)(Value*)) {
    const auto read = [&](Value* value) { CheckCom((RequireCom(object).*getter)(value)); };
    if constexpr (std::is_same_v<Value, BSTR>) {
        Bstr text;
        read(text.put());
        return CNatString(text.view());
    } else if constexpr (std::is_pointer_v<Value>) {
        ComPtr<std::remove_pointer_t<Value>> part;
        read(part.put());
        return part;
    } else {
        Value value{};
        read(&value);
        return std::conditional_t<std::is_same_v<Value, VARIANT_BOOL>, bool, Value>(value);
    }
}

template <class Collection>
uint32_t nGetCount(const ComPtr<Collection>& collection) {
    return static_cast<uint32_t>(GetProperty(collection, &Collection::get_Count));
}

// A position in a collection.
inline Variant ItemAt(uint32_t index) { return Variant::Int32(static_cast<int32_t>(index)); }

// ADO's own failures come as an HRESULT or as the bare number, so only that is compared.
constexpr bool bIsAdoError(HRESULT result, ErrorValueEnum error) {
    return static_cast<uint16_t>(result) == static_cast<uint16_t>(error);
}

}  // namespace zdoldb
