/*
 * Builds two kinds of property collection for the other objects to hand out, and turns a caller's
 * index into a position. Both derive from CollectionObject, which asks them for a count, names and
 * items. An item is made anew at each lookup, so a change has to be stored outside it: a flag is
 * written straight into the object that owns it, while read-only values stay in the collection's
 * own list. Failures go to the log of the connection given at creation.
 */
#include "ado_on_odbc/objects/collection.h"

#include "platform/utf8.h"

namespace zdoldb::odbc {
namespace {

// The reference points into the object that `owner` counts, so the two must travel together: a
// property may outlive both its collection and the caller's own reference to that object.
struct Flag {
    bool& value;
    ComPtr<IUnknown> owner;
};

class FlagProperty final : public ConnectedObject<ado::Property> {
public:
    FlagProperty(ComPtr<OdbcConnection> connection, Flag flag)
        : ConnectedObject(std::move(connection)), m_flag(std::move(flag)) {}

    HRESULT get_Value(VARIANT* value) override {
        return Get(value, [&] { return Variant::Bool(m_flag.value); });
    }

    HRESULT put_Value(VARIANT value) override {
        return Do([&] {
            Variant flag;
            // The conversion goes into a separate Variant, and a value that cannot become a
            // boolean fails before the assignment, so the flag keeps its former state.
            const HRESULT result = VariantChangeType(&flag, &value, 0, VT_BOOL);
            if (FAILED(result)) Fail(result, "The property is true or false.");
            m_flag.value = flag.boolVal != VARIANT_FALSE;
        });
    }

private:
    Flag m_flag;
};

class FlagProperties final : public CollectionObject<ado::Property, ado::Properties> {
public:
    FlagProperties(ComPtr<OdbcConnection> connection, std::string_view name, Flag flag)
        : CollectionObject(std::move(connection)), m_name(name), m_flag(std::move(flag)) {}

private:
    size_t nCount() override { return 1; }
    std::string_view NameOf(size_t) override { return m_name; }
    // Properties from separate lookups write through the same reference, so a value put through
    // one is seen through the others.
    ComPtr<ado::Property> piItem(size_t) override { return piNew<FlagProperty>(m_connection, m_flag); }

    // Borrowed, not copied: the characters must outlive the collection, as those of a string
    // literal do.
    std::string_view m_name;
    Flag m_flag;
};

class ReadOnlyProperty final : public ConnectedObject<ado::Property> {
public:
    ReadOnlyProperty(ComPtr<OdbcConnection> connection, Variant value)
        : ConnectedObject(std::move(connection)), m_value(std::move(value)) {}

    HRESULT get_Value(VARIANT* value) override {
        return Get(value, [&] { return m_value; });
    }

    HRESULT put_Value(VARIANT) override {
        return Do([] { Fail(adErrIllegalOperation, "The property can only be read."); });
    }

private:
    Variant m_value;
};

class ReadOnlyProperties final : public CollectionObject<ado::Property, ado::Properties> {
public:
    ReadOnlyProperties(ComPtr<OdbcConnection> connection, std::vector<NamedValue> properties)
        : CollectionObject(std::move(connection)), m_properties(std::move(properties)) {}

private:
    size_t nCount() override { return m_properties.size(); }
    std::string_view NameOf(size_t position) override { return m_properties[position].name; }
    ComPtr<ado::Property> piItem(size_t position) override {
        return piNew<ReadOnlyProperty>(m_connection, m_properties[position].value);
    }

    std::vector<NamedValue> m_properties;
};

}  // namespace

void FailAsNotFound() { Fail(adErrItemNotFound, "The collection has no item of this name or position."); }

size_t nPositionOf(const VARIANT& index, size_t count,
                   const std::function<std::string_view(size_t)>& nameOf) {
    // The sign is tested before the cast, since -1 as a size_t would be huge. With a count of 3,
    // positions 0 to 2 pass, while 3 falls through to the failure. A position in another integer
    // type, such as VT_I2, is refused as well.
    if (index.vt == VT_I4 && index.lVal >= 0 && static_cast<size_t>(index.lVal) < count) return index.lVal;
    if (index.vt == VT_BSTR) {
        const std::string name = ToUtf8(BstrText(index.bstrVal));
        // The first match wins if two items share a name.
        for (size_t position = 0; position < count; ++position) {
            if (bSameName(nameOf(position), name)) return position;
        }
    }
    FailAsNotFound();
}

ComPtr<ado::Properties> piReadOnlyProperties(ComPtr<OdbcConnection> connection,
                                             std::vector<NamedValue> properties) {
    return piNew<ReadOnlyProperties>(std::move(connection), std::move(properties));
}

ComPtr<ado::Properties> piFlagProperty(ComPtr<OdbcConnection> connection, std::string_view name, bool& flag,
                                       ComPtr<IUnknown> owner) {
    return piNew<FlagProperties>(std::move(connection), name, Flag{flag, std::move(owner)});
}

}  // namespace zdoldb::odbc
