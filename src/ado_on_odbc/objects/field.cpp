/*
 * Presents the columns of a cursor as ADO fields, and reuses the field objects from one result to
 * the next. A FieldList makes an OdbcField when its position is first asked for, and bServe later
 * points the list and its fields at another cursor. A field stores no value: it reads and writes
 * through the cursor that it shares with the recordset, so its answers follow that cursor. The
 * exception is reading in chunks, where the place reached and the converted text are kept between
 * calls and hold only for one version of the cursor.
 */
#include "ado_on_odbc/objects/field.h"

#include "ado_on_odbc/data/conversion.h"
#include "platform/utf8.h"

namespace zdoldb::odbc {

class OdbcField final : public ConnectedObject<ado::Field> {
public:
    OdbcField(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor, size_t index)
        : ConnectedObject(nullptr), m_index(index) {
        // The base gets no connection because Serve sets it, along with all else but the index.
        // Serve needs a cursor that is not null and has a field at this index.
        Serve(std::move(connection), std::move(cursor));
    }

    // Answers for the field of this position in another cursor, and forgets all of the last one.
    void Serve(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor) {
        m_connection = std::move(connection);
        m_cursor = std::move(cursor);
        // Points into the cursor's own list of fields, so it must change together with m_cursor,
        // which keeps that list alive.
        m_facts = &m_cursor->fields()[m_index];
        m_isIdentity = m_facts->isIdentity;
        // The version kept here was the last cursor's and says nothing about the new one, so an
        // equal number must not continue the old text.
        m_chunks = {};
    }

    HRESULT get_Name(BSTR* name) override { return GetValue(name, m_facts->name); }
    HRESULT get_Type(DataTypeEnum* type) override { return GetValue(type, m_facts->type.code); }
    HRESULT get_DefinedSize(ADO_LONGPTR* size) override { return GetValue(size, m_facts->type.size); }
    HRESULT get_Precision(BYTE* precision) override { return GetValue(precision, m_facts->type.precision); }
    HRESULT get_NumericScale(BYTE* scale) override { return GetValue(scale, m_facts->type.scale); }

    HRESULT get_Attributes(LONG* attributes) override {
        // An identity or computed column is not updatable even in a writable cursor. A plain
        // nullable column there gives adFldUpdatable, adFldIsNullable and adFldMayBeNull together.
        const bool isUpdatable = m_cursor->bIsWritable() && !m_facts->isIdentity && !m_facts->isComputed;
        return GetValue(attributes, (isUpdatable ? adFldUpdatable : 0) |
                                        (m_facts->isNullable ? adFldIsNullable | adFldMayBeNull : 0) |
                                        (m_facts->type.bIsLong() ? adFldLong : 0));
    }

    HRESULT get_Properties(ado::Properties** properties) override {
        return Get(properties,
                   [&] { return piFlagProperty(m_connection, "ISAUTOINCREMENT", m_isIdentity, this); });
    }

    HRESULT get_Value(VARIANT* value) override {
        return Get(value, [&] { return VariantOf(m_cursor->Value(m_index), m_facts->type); });
    }

    HRESULT put_Value(VARIANT value) override {
        return Do([&] { m_cursor->SetValue(m_index, value); });
    }

    HRESULT get_ActualSize(ADO_LONGPTR* size) override {
        return Get(size, [&]() -> size_t {
            const Cell cell = m_cursor->Value(m_index);
            // The cell holds UTF-8, but the caller gets UTF-16, and the size is in bytes of that:
            // "é" takes two bytes in the cell and is one unit, so the answer is 2, and "abc" gives
            // 6.
            if (cell.kind == CellKind::Text) return FromUtf8(cell.bytes).size() * sizeof(char16_t);
            return cell.bIsNull() || cell.kind == CellKind::Bytes ? cell.bytes.size() : m_facts->type.size;
        });
    }

    HRESULT GetChunk(LONG length, VARIANT* chunk) override {
        return Get(chunk, [&] { return NextChunk(length); });
    }

    HRESULT AppendChunk(VARIANT chunk) override {
        return Do([&] { m_cursor->AppendChunk(m_index, chunk); });
    }

private:
    // Where reading in chunks has come to, and on which record. A text is converted only once.
    struct Chunks {
        uint64_t version = 0;
        size_t offset = 0;
        std::u16string text;
    };

    // Gives the next piece, counted in UTF-16 units for a text and in bytes otherwise. With a
    // length of 4, a text of 10 units comes as 4, 4 and 2; the short piece ends it, and the next
    // call starts over. A text of 8 comes as 4 and 4, then a null, and only then starts over. An
    // empty text gives a null at once.
    Variant NextChunk(LONG length) {
        if (length <= 0) Fail(adErrInvalidArgument, "A chunk has a length above 0.");
        const Cell cell = m_cursor->Value(m_index);
        // Relies on the order of CellKind: the kinds before Text have no chunks. A null passes.
        if (!cell.bIsNull() && cell.kind < CellKind::Text)
            Fail(adErrIllegalOperation, "Only texts and bytes come in chunks.");

        const bool isText = cell.kind == CellKind::Text;
        // Another version of the cursor means starting at 0 again. The unsigned subtraction below
        // relies on this, since an offset kept from a longer value could lie past the end of a
        // shorter one.
        const size_t start = m_chunks.version == m_cursor->nVersion() ? m_chunks.offset : 0;
        if (start == 0 && isText) m_chunks.text = FromUtf8(cell.bytes);
        const size_t count =
            std::min<size_t>(length, (isText ? m_chunks.text.size() : cell.bytes.size()) - start);

        Variant chunk = count == 0 ? Variant::Null()
                        : isText   ? Variant::Text(std::u16string_view(m_chunks.text).substr(start, count))
                                 : Variant::Bytes(std::as_bytes(std::span(cell.bytes.substr(start, count))));
        m_chunks.version = m_cursor->nVersion();
        // A piece shorter than asked for is the last. The comparison is between an unsigned and a
        // signed number, hence std::cmp_less.
        m_chunks.offset = std::cmp_less(count, length) ? 0 : start + count;
        // Swapping gives the memory back, where clear() could keep it for as long as the field
        // lives. The chunk has to be made before this, as it is read from the text.
        if (m_chunks.offset == 0) std::u16string().swap(m_chunks.text);
        return chunk;
    }

    const size_t m_index;
    std::shared_ptr<Cursor> m_cursor;
    const ColumnFacts* m_facts = nullptr;
    bool m_isIdentity = false;
    Chunks m_chunks;
};

FieldList::FieldList(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor)
    : CollectionObject(std::move(connection)), m_cursor(std::move(cursor)) {}

// Defined here because releasing the fields needs OdbcField as a complete type, and the header
// only declares it.
FieldList::~FieldList() = default;

bool FieldList::bServe(ComPtr<OdbcConnection> connection, std::shared_ptr<Cursor> cursor) {
    if (bIsShared()) return false;
    m_connection = std::move(connection);
    m_cursor = std::move(cursor);
    // Counts the new cursor's fields, so m_cursor must be set before. With 5 fields made and 3
    // columns now, the last two are dropped, as Serve would look past the end for them. A null
    // cursor drops them all, so Serve does not meet one. The list never grows here; piItem does
    // that.
    m_fields.resize(std::min(m_fields.size(), nCount()));
    for (ComPtr<OdbcField>& field : m_fields) {
        if (field && field->bIsShared()) field = nullptr;
        if (field) field->Serve(m_connection, m_cursor);
    }
    return true;
}

size_t FieldList::nCount() { return m_cursor ? m_cursor->fields().size() : 0; }

std::string_view FieldList::NameOf(size_t position) { return m_cursor->fields()[position].name; }

ComPtr<ado::Field> FieldList::piItem(size_t position) {
    // Makes room for all positions at once, so the position must be below nCount().
    if (m_fields.size() <= position) m_fields.resize(nCount());
    ComPtr<OdbcField>& field = m_fields[position];
    if (!field) field = piNew<OdbcField>(m_connection, m_cursor, position);
    return field;
}

}  // namespace zdoldb::odbc
