// The collections of ADO and ADOX.
#pragma once

#include <functional>

#include "ado_on_odbc/objects/connection.h"

namespace zdoldb::odbc {

[[noreturn]] void FailAsNotFound();

// The position that an index stands for, in a collection of `count` items with these names.
size_t nPositionOf(const VARIANT& index, size_t count, const std::function<std::string_view(size_t)>& nameOf);

template <class Item, class Interface>
class CollectionObject : public ConnectedObject<Interface> {
public:
    using ConnectedObject<Interface>::ConnectedObject;

    HRESULT get_Count(LONG* count) override {
        return this->Get(count, [&] { return nCount(); });
    }

    HRESULT get_Item(VARIANT index, Item** item) override {
        return this->Get(item, [&] { return piFind(index); });
    }

protected:
    virtual size_t nCount() = 0;
    virtual ComPtr<Item> piItem(size_t position) = 0;
    virtual std::string_view NameOf(size_t /*position*/) { return {}; }
    virtual ComPtr<Item> piFind(const VARIANT& index) { return piItem(nPosition(index)); }

    size_t nPosition(const VARIANT& index) {
        return nPositionOf(index, nCount(), [this](size_t position) { return NameOf(position); });
    }
};

struct NamedValue {
    std::string_view name;
    Variant value;
};

// A collection of properties that can only be read.
ComPtr<ado::Properties> piReadOnlyProperties(ComPtr<OdbcConnection> connection,
                                             std::vector<NamedValue> properties);

// A collection of one property, which is true or false. `owner` keeps `flag` alive.
ComPtr<ado::Properties> piFlagProperty(ComPtr<OdbcConnection> connection, std::string_view name, bool& flag,
                                       ComPtr<IUnknown> owner);

}  // namespace zdoldb::odbc
