// A packed row is its state, then for each cell its kind and its number, or its length and its bytes.
#include "platform/posix/ado/data/row_store.h"

#include <algorithm>
#include <cstring>

namespace zdoldb::odbc {
namespace {

using Length = uint32_t;

// Blocks grow, so that a result of one row stays small.
constexpr size_t kFirstBlockSize = 256;
constexpr size_t kLargestBlockDoublings = 10;

// Must count exactly what `Pack` writes, which checks no bounds. After its kind, a text of 5 bytes
// takes 4 + 5, a number 8, and a null nothing.
size_t nPackedSize(const Cell& cell) {
    if (cell.isNull()) return sizeof(CellKind);
    return sizeof(CellKind) + (cell.hasBytes() ? sizeof(Length) + cell.bytes.size() : sizeof(int64_t));
}

template <class T>
void Put(char*& out, T value) {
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

// Blocks start at 256 bytes and double up to 256 KB, but a larger request gets a block of just its
// size. The rest of the old block is left unused, and rows handed out earlier stay where they are.
char* RowStore::pAllocate(size_t size) {
    if (size > m_free.size()) {
        const size_t blockSize = kFirstBlockSize << std::min(m_blocks.size(), kLargestBlockDoublings);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(std::max(size, blockSize)));
        m_free = {m_blocks.back().get(), std::max(size, blockSize)};
    }
    char* start = m_free.data();
    m_free = m_free.subspan(size);
    return start;
}

RowStore::Packed RowStore::Pack(std::span<const Cell> cells) {
    // Comes before any bytes are taken, so that a failure to grow the list leaves the blocks as
    // they were.
    if (m_rows.size() == m_rows.capacity()) m_rows.reserve(2 * m_rows.size() + 2);

    size_t size = sizeof(RowState);
    for (const Cell& cell : cells) size += nPackedSize(cell);
    const Packed row = pAllocate(size);

    char* out = row;
    Put(out, RowState::Live);
    for (const Cell& cell : cells) {
        Put(out, cell.kind);
        if (cell.hasBytes()) {
            Put(out, static_cast<Length>(cell.bytes.size()));
            out = std::ranges::copy(cell.bytes, out).out;
        } else if (cell.kind == CellKind::Integer) {
            Put(out, cell.integer);
        } else if (cell.kind == CellKind::Real) {
            Put(out, cell.real);
        }
    }
    return row;
}

// A row does not record how many cells it has, so `cells` must be as many as were packed. Cells
// with bytes point into the block instead of getting a copy, and are good only while the store
// keeps that block. The row's state is skipped, not checked.
void RowStore::Unpack(size_t index, std::span<Cell> cells) const {
    const char* in = m_rows[index] + sizeof(RowState);
    for (Cell& cell : cells) {
        cell = Cell::Of(Take<CellKind>(in), {});
        if (cell.hasBytes()) {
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
