/*
 * Presents a list of data sources as an OLE DB enumerator, whose rowset the caller reads in three
 * steps. CreateAccessor describes the caller's buffer, GetNextRows hands out row handles, and
 * GetData copies a row into the buffer, one binding at a time, through BoundColumn. The list is a
 * span borrowed all the way from CreateEnumerator, so it must outlive the enumerator and its
 * rowsets. These objects have no connection, so their failures go to no connection's log.
 */
#include "ado_on_odbc/objects/enumerator.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "ado_on_odbc/objects/com_object.h"

namespace zdoldb::odbc {
namespace {

using oledb::SourceColumn;

// One column of one row, in a caller's buffer.
class BoundColumn {
public:
    BoundColumn(const DBBINDING& binding, void* row) : m_binding(binding), m_row(static_cast<char*>(row)) {}

    void Write(const Source& source) const {
        // An ordinal that matches no case reaches the status below the switch, so one unknown
        // column is marked as failed while the other columns of the row are still written.
        switch (static_cast<SourceColumn>(m_binding.iOrdinal)) {
            case SourceColumn::Name:
            case SourceColumn::ParseName: return WriteText(source.name);
            case SourceColumn::Description: return WriteText(source.description);
            // The C++ type of the argument decides how many bytes are copied, so it must have the
            // size of the DBTYPE beside it; hence the cast to DWORD for DBTYPE_UI4.
            case SourceColumn::Type: return WriteFixed(DBTYPE_UI4, static_cast<DWORD>(source.type));
            case SourceColumn::IsParent: return WriteFixed(DBTYPE_BOOL, VARIANT_FALSE);
            case SourceColumn::ClassId: return WriteFixed(DBTYPE_GUID, GUID{});
        }
        WriteOutcome(DBSTATUS_E_CANTCONVERTVALUE, 0);
    }

private:
    void WritePart(DBPARTENUM part, DBBYTEOFFSET offset, const void* data, size_t size) const {
        // dwPart says which parts the caller made room for. The offset of a part that is not asked
        // for means nothing, and writing there would overwrite other data.
        if (m_binding.dwPart & part) std::memcpy(m_row + offset, data, size);
    }

    void WriteOutcome(DBSTATUS status, DBLENGTH length) const {
        WritePart(DBPART_STATUS, m_binding.obStatus, &status, sizeof status);
        WritePart(DBPART_LENGTH, m_binding.obLength, &length, sizeof length);
    }

    void WriteFixed(DBTYPEENUM type, const auto& value) const {
        // There is no conversion: a binding must ask for exactly the column's own type.
        if (m_binding.wType != type) return WriteOutcome(DBSTATUS_E_CANTCONVERTVALUE, 0);
        WritePart(DBPART_VALUE, m_binding.obValue, &value, sizeof value);
        WriteOutcome(DBSTATUS_S_OK, sizeof value);
    }

    void WriteText(std::string_view text) const {
        if (m_binding.wType != DBTYPE_STR || m_binding.cbMaxLen == 0)
            return WriteOutcome(DBSTATUS_E_CANTCONVERTVALUE, 0);
        // One byte is kept for the closing zero, which is why a cbMaxLen of 0 is refused above: 0
        // - 1 would wrap. With a cbMaxLen of 5, "Orders" is written as "Orde" and a zero, with the
        // status DBSTATUS_S_TRUNCATED and the full length, 6.
        const std::string fitting(text.substr(0, m_binding.cbMaxLen - 1));
        WritePart(DBPART_VALUE, m_binding.obValue, fitting.c_str(), fitting.size() + 1);
        WriteOutcome(fitting.size() < text.size() ? DBSTATUS_S_TRUNCATED : DBSTATUS_S_OK, text.size());
    }

    const DBBINDING& m_binding;
    char* m_row;
};

// The handle of a row or of an accessor is its position from 1.
class SourcesRowset final : public ComObject<IRowset, IAccessor> {
public:
    explicit SourcesRowset(std::span<const Source> sources)
        : ComObject(oledb::kRowsetId), m_sources(sources) {}

    HRESULT QueryInterface(REFIID id, void** object) override {
        // IAccessor is a second base with its own place in the object, so its pointer needs its
        // own cast; the inherited method answers with the first interface only.
        if (id != oledb::kAccessorId) return ComObject::QueryInterface(id, object);
        *object = static_cast<IAccessor*>(this);
        AddRef();
        return S_OK;
    }

    HRESULT CreateAccessor(DWORD, DBCOUNTITEM count, const DBBINDING* bindings, DBLENGTH, HACCESSOR* accessor,
                           DWORD* statuses) override {
        return Answer(nullptr, accessor, [&] {
            // The bindings are copied, so the caller's array is needed only during the call. The
            // new size serves as the handle: the first accessor is 1. No binding is checked here;
            // one that cannot be served shows in its status in GetData.
            m_accessors.emplace_back(bindings, bindings + count);
            if (statuses) std::fill_n(statuses, count, DBSTATUS_S_OK);
            return m_accessors.size();
        });
    }

    HRESULT GetNextRows(HCHAPTER, DBROWOFFSET, DBROWCOUNT count, DBCOUNTITEM* obtained,
                        HROW** rows) override {
        // The handles go into an array of the caller's, since none is allocated here, and a
        // negative count, which would read backwards, is refused.
        if (!obtained || !rows || !*rows || count < 0) return E_INVALIDARG;
        const auto wanted = static_cast<DBCOUNTITEM>(count);
        // With 3 sources and a count of 2, the first call gives handles 1 and 2 and S_OK, the
        // second gives 3 and DB_S_ENDOFROWSET, and later calls give no row and DB_S_ENDOFROWSET.
        // m_fetched never goes back.
        for (*obtained = 0; *obtained < wanted && m_fetched < m_sources.size();)
            (*rows)[(*obtained)++] = ++m_fetched;
        return *obtained == wanted ? S_OK : DB_S_ENDOFROWSET;
    }

    HRESULT GetData(HROW row, HACCESSOR accessor, void* buffer) override {
        // Handles are unsigned, so 0 - 1 wraps to a huge number and the same test refuses it. A
        // row counts only once GetNextRows has handed it out.
        if (row - 1 >= m_fetched) return DB_E_BADROWHANDLE;
        if (accessor - 1 >= m_accessors.size()) return DB_E_BADACCESSORHANDLE;
        return CatchAsHResult(nullptr, [&] {
            for (const DBBINDING& binding : m_accessors[accessor - 1])
                BoundColumn(binding, buffer).Write(m_sources[row - 1]);
        });
    }

    // Rows and accessors go with the rowset.
    HRESULT ReleaseRows(DBCOUNTITEM, const HROW*, DWORD*, DBREFCOUNT*, DWORD*) override { return S_OK; }
    HRESULT ReleaseAccessor(HACCESSOR, DBREFCOUNT*) override { return S_OK; }

private:
    std::span<const Source> m_sources;
    size_t m_fetched = 0;
    std::vector<std::vector<DBBINDING>> m_accessors;
};

class Enumerator final : public ComObject<ISourcesRowset> {
public:
    explicit Enumerator(std::span<const Source> sources)
        : ComObject(oledb::kEnumeratorClass.interfaceId), m_sources(sources) {}

    HRESULT GetSourcesRowset(IUnknown*, REFIID id, ULONG, DBPROPSET*, IUnknown** rowset) override {
        *rowset = nullptr;
        // Only a temporary reference holds the new rowset here, so if it does not know `id`, it is
        // destroyed at once and the caller gets E_NOINTERFACE.
        return CreateObject<SourcesRowset>(id, reinterpret_cast<void**>(rowset), m_sources);
    }

private:
    std::span<const Source> m_sources;
};

}  // namespace

HRESULT CreateEnumerator(std::span<const Source> sources, REFIID id, void** object) {
    return CreateObject<Enumerator>(id, object, sources);
}

}  // namespace zdoldb::odbc
