// A packed row is its state, then for each cell its kind and its number, or its length and its bytes.
#include "ado_on_odbc/data/row_store.h"

#include <cstring>

namespace zdoldb::odbc {
namespace {

using Length = uint32_t;

// Must count exactly what Pack writes, or the row would overrun its room. The text "abc" takes 1 +
// 4 + 3 = 8 bytes, an integer 9, and a NULL just its kind.
size_t nPackedSize(const Cell& cell) {
    if (cell.bIsNull()) return sizeof(CellKind);
    return sizeof(CellKind) + (cell.bHasBytes() ? sizeof(Length) + cell.bytes.size() : sizeof(int64_t));
}

template <class T>
void Put(char*& out, T value) {
    // Values follow each other without padding, so they may be unaligned and are copied bytewise.
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

template <class T>
T Take(const char*& in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

}  // namespace

RowStore::Packed RowStore::Pack(std::span<const Cell> cells) {
    // Append is noexcept, so its room in the list is made here, where a failure can still be
    // reported.
    m_rows.MakeRoom();

    size_t size = sizeof(RowState);
    for (const Cell& cell : cells) size += nPackedSize(cell);
    const auto row = reinterpret_cast<Packed>(m_bytes.Allocate(size).data());

    char* out = row;
    // The state takes the first byte, which SetState overwrites in place.
    Put(out, RowState::Live);
    for (const Cell& cell : cells) {
        Put(out, cell.kind);
        if (cell.bHasBytes()) {
            Put(out, static_cast<Length>(cell.bytes.size()));
            out += cell.bytes.copy(out, cell.bytes.size());
        } else if (cell.kind == CellKind::Integer) {
            Put(out, cell.integer);
        } else if (cell.kind == CellKind::Real) {
            Put(out, cell.real);
        }
    }
    return row;
}

void RowStore::Unpack(size_t index, std::span<Cell> cells) const {
    // The row does not record how many cells it has, so the span must have as many as were packed.
    const char* in = m_rows[index] + sizeof(RowState);
    for (Cell& cell : cells) {
        // Also clears what the cell held before.
        cell = Cell::Of(Take<CellKind>(in), {});
        if (cell.bHasBytes()) {
            const auto length = Take<Length>(in);
            cell.bytes = {in, length};
            in += length;
        } else if (cell.kind == CellKind::Integer) {
            cell.integer = Take<int64_t>(in);
        } else if (cell.kind == CellKind::Real) {
            cell.real = Take<double>(in);
        }
    }
}

}  // namespace zdoldb::odbc
