// ADO as a test likes to call it: a call that must succeed throws when it does not.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/adox.h"
#include "platform/utf8.h"
#include "tests/support/databases.h"
#include "tests/support/show_variant.h"

namespace zdoldb::test {

// Throws the description that a failed call has left on the thread.
void Must(HRESULT result);

Bstr B(std::string_view utf8);
Variant Text(std::string_view utf8);
Variant Int(int32_t number);
Variant Decimal(std::string_view digits);
Variant Date(std::string_view text);  // "2024-03-01 10:11:12.345", or a part of that
Variant Bytes(std::string_view bytes);

template <class Interface>
ComPtr<Interface> piCreate(const ComClass<Interface>& kind) {
    ComPtr<Interface> object;
    Must(CreateComObject(kind, object));
    return object;
}

// The value of a member that answers one: a text as UTF-8, an object in its guard.
template <class Object, class Owner, class Value>
auto Get(const ComPtr<Object>& object, HRESULT (Owner::*member)(Value*)) {
    if constexpr (std::is_same_v<Value, BSTR>) {
        Bstr text;
        Must((*object.*member)(text.put()));
        return ToUtf8(text.view());
    } else if constexpr (std::is_same_v<Value, VARIANT>) {
        Variant value;
        Must((*object.*member)(value.put()));
        return value;
    } else if constexpr (std::is_pointer_v<Value>) {
        ComPtr<std::remove_pointer_t<Value>> answer;
        Must((*object.*member)(answer.put()));
        return answer;
    } else {
        Value value{};
        Must((*object.*member)(&value));
        return value;
    }
}

// The type of a collection's items, which each platform names differently.
template <class Collection, class Item>
Item ItemOfMember(HRESULT (Collection::*)(VARIANT, Item**));
template <class Collection>
using ItemOf = decltype(ItemOfMember(&Collection::get_Item));

template <class Collection>
ComPtr<ItemOf<Collection>> piItem(Collection& collection, const Variant& index) {
    ComPtr<ItemOf<Collection>> item;
    Must(collection.get_Item(index, item.put()));
    return item;
}

template <class Collection>
std::vector<ComPtr<ItemOf<Collection>>> Items(Collection& collection) {
    LONG count = 0;
    Must(collection.get_Count(&count));
    std::vector<ComPtr<ItemOf<Collection>>> items;
    for (LONG i = 0; i < count; ++i) items.push_back(piItem(collection, Int(i)));
    return items;
}

using Parameters = std::vector<Variant>;
using Values = std::vector<std::pair<std::string, Variant>>;

struct Records : ComPtr<ado::Recordset> {
    ComPtr<ado::Field> piField(std::string_view name) const;
    std::string Shown(std::string_view field) const;  // `Show` of its value
    bool bIsAt(HRESULT (ado::Recordset::*end)(VARIANT_BOOL*)) const { return Get(*this, end); }

    // The shown values of the first field, from the first row to the last.
    Row FirstColumn() const;

    // Each answers the first failure, after which the edit is cancelled.
    HRESULT Change(const Values& values) const;
    HRESULT Add(const Values& values) const;
};

struct Client : ComPtr<ado::Connection> {
    Client() : ComPtr(piCreate(ado::kConnectionClass)) {}
    explicit Client(const TestDatabase& database) : Client() { Must(Open(database.settings())); }

    HRESULT Open(std::u16string_view connectionString) const;
    HRESULT Open(const ConnectionSettings& settings) const { return Open(settings.AdoConnectionString()); }

    ComPtr<ado::Command> piCommand(std::string_view sql, const Parameters& parameters = {}) const;
    HRESULT TryRun(std::string_view sql, const Parameters& parameters = {}) const;
    void Run(std::string_view sql, const Parameters& parameters = {}) const { Must(TryRun(sql, parameters)); }
    Records Select(std::string_view sql, const Parameters& parameters = {}, ADO_LONGPTR maxRecords = 0) const;

    LONG nBegin() const { return Get(*this, &ado::Connection::BeginTrans); }

    // The descriptions of its errors.
    std::string ErrorText() const;

    // A name in the provider's quotes.
    std::string Quoted(std::string_view name) const;
};

class AdoTest : public testing::TestWithParam<Route> {
protected:
    TestDatabase db{GetParam()};
    Client ado{db};
};

#define ON_ROUTES(Suite, routes) \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(routes), testing::PrintToStringParamName())

}  // namespace zdoldb::test
