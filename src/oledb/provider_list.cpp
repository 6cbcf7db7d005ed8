#include "oledb/provider_list.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "component/listing/list_text.h"
#include "core/host_locale.h"
#include "platform/oledb.h"

namespace zdoldb {
namespace {

struct CNatProviderEntry {
    CNatString id;
    CNatString description;
};

using CNatProviderList = std::vector<CNatProviderEntry>;

// ---- The enumerator's rowset ----

template <class Value>
struct alignas(8) BoundColumn {
    DBSTATUS status;
    DBLENGTH length;
    Value value;
};

// The enumerator cuts what is longer.
using SourceText = char[64];

struct SourceRow {
    BoundColumn<SourceText> name;
    BoundColumn<SourceText> parseName;
    BoundColumn<SourceText> description;
    BoundColumn<uint32_t> type;
    BoundColumn<uint32_t> isParent;
    BoundColumn<GUID> classId;
};

template <class Value>
DBBINDING Bind(oledb::SourceColumn column, DBTYPEENUM type, size_t offset) {
    DBBINDING binding = {};
    binding.iOrdinal = static_cast<DBORDINAL>(column);
    binding.obStatus = offset + offsetof(BoundColumn<Value>, status);
    binding.obLength = offset + offsetof(BoundColumn<Value>, length);
    binding.obValue = offset + offsetof(BoundColumn<Value>, value);
    binding.dwPart = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
    binding.dwMemOwner = DBMEMOWNER_CLIENTOWNED;
    binding.eParamIO = DBPARAMIO_NOTPARAM;
    binding.cbMaxLen = sizeof(Value);
    binding.wType = static_cast<DBTYPE>(type);
    return binding;
}

CNatString TextOf(const BoundColumn<SourceText>& column) {
    return CNatString::FromAnsi(std::string_view(column.value, std::ranges::find(column.value, '\0')));
}

// The sources that the root enumerator knows: none when it cannot be had.
class SourcesRowset {
public:
    SourcesRowset();
    SourcesRowset(const SourcesRowset&) = delete;
    SourcesRowset& operator=(const SourcesRowset&) = delete;
    ~SourcesRowset() {
        if (m_accessor) m_accessor->ReleaseAccessor(m_binding, nullptr);
    }

    // Passes over a row that cannot be read.
    bool bReadNext(SourceRow& row);

private:
    void CreateAccessor();

    ComPtr<ISourcesRowset> m_enumerator;
    ComPtr<IRowset> m_rows;
    ComPtr<IAccessor> m_accessor;  // null unless `m_binding` has been made
    HACCESSOR m_binding = 0;
};

SourcesRowset::SourcesRowset() {
    bCoInitialize();
    CoCreateInstance(oledb::kEnumeratorClass.classId, nullptr, CLSCTX_INPROC_SERVER,
                     oledb::kEnumeratorClass.interfaceId, m_enumerator.putVoid());
    if (!m_enumerator) return;

    m_enumerator->GetSourcesRowset(nullptr, oledb::kRowsetId, 0, nullptr,
                                   reinterpret_cast<IUnknown**>(m_rows.put()));
    if (m_rows) m_rows->QueryInterface(oledb::kAccessorId, m_accessor.putVoid());
    if (m_accessor) CreateAccessor();
}

void SourcesRowset::CreateAccessor() {
    using enum oledb::SourceColumn;
    const DBBINDING bindings[] = {
        Bind<SourceText>(Name, DBTYPE_STR, offsetof(SourceRow, name)),
        Bind<SourceText>(ParseName, DBTYPE_STR, offsetof(SourceRow, parseName)),
        Bind<SourceText>(Description, DBTYPE_STR, offsetof(SourceRow, description)),
        Bind<uint32_t>(Type, DBTYPE_UI4, offsetof(SourceRow, type)),
        Bind<uint32_t>(IsParent, DBTYPE_BOOL, offsetof(SourceRow, isParent)),
        Bind<GUID>(ClassId, DBTYPE_GUID, offsetof(SourceRow, classId)),
    };
    const HRESULT result = m_accessor->CreateAccessor(DBACCESSOR_ROWDATA, std::size(bindings), bindings,
                                                      sizeof(SourceRow), &m_binding, nullptr);
    if (FAILED(result)) m_accessor.Reset();
}

bool SourcesRowset::bReadNext(SourceRow& row) {
    HROW handle = 0;
    HROW* handles = &handle;
    DBCOUNTITEM obtained = 0;
    while (m_accessor && m_rows->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &obtained, &handles) == S_OK &&
           obtained) {
        row = {};
        const HRESULT result = m_rows->GetData(handle, m_binding, &row);
        m_rows->ReleaseRows(obtained, handles, nullptr, nullptr, nullptr);
        if (SUCCEEDED(result)) return true;
    }
    return false;
}

// ---- The list ----

// The newest first.
constexpr TextView kJetProviders[] = {u"Microsoft.Jet.OLEDB.4.0", u"Microsoft.Jet.OLEDB.3.51"};

constexpr struct {
    TextView driver;
    TextView description;
} kJetFormats[] = {
    {u"Excel 8.0", u"MS Excel"}, {u"dBase III", u"dBase III"},
    {u"dBase IV", u"dBase IV"},  {u"dBase 5.0", u"dBase 5.0"},
    {u"Lotus WK4", u"Lotus"},    {u"Paradox 5.x", u"Paradox"},
    {u"HTML Import", u"HTML"},   {u"Exchange 4.0", u"MS Exchange / Outlook"},
};

void AddJetFormats(CNatProviderList& providers) {
    const auto jet = std::ranges::find_if(kJetProviders, [&](TextView id) {
        return std::ranges::any_of(providers,
                                   [&](const auto& entry) { return bEqualsHost(Trimmed(entry.id), id); });
    });
    if (jet == std::end(kJetProviders)) return;
    for (const auto& format : kJetFormats) {
        providers.push_back(
            {Concat(*jet, u";Extended Properties=", format.driver, u';'), format.description});
    }
}

CNatProviderList FillProviderList() {
    CNatProviderList providers;
    SourcesRowset sources;
    for (SourceRow row; sources.bReadNext(row);) {
        if (row.type.value != DBSOURCETYPE_DATASOURCE) continue;
        providers.push_back({TextOf(row.name), TextOf(row.description)});
    }
    AddJetFormats(providers);
    return providers;
}

}  // namespace

void ListOleDbProviders(CNatTypedValue& list) {
    CNatString text;
    for (const CNatProviderEntry& provider : FillProviderList()) {
        text.AppendSeparated(kRecordSeparator, Concat(provider.description, kFieldSeparator, provider.id));
    }
    list.SetText(text);
}

}  // namespace zdoldb
