// The rows of a result, packed into few blocks of memory.
#pragma once

#include <cstddef>
#include <span>

#include "ado_on_odbc/data/cell.h"
#include "platform/chunk_list.h"

namespace zdoldb::odbc {

enum class RowState : uint8_t {
    Live,
    Unconfirmed,  // written, but not read back: its cells may not be what the database holds
    Deleted,
};

class RowStore {
public:
    // A packed row that is not yet one of the rows.
    using Packed = char*;

    size_t size() const { return m_rows.size(); }

    // Does all that can fail, so that placing the row afterwards cannot.
    Packed Pack(std::span<const Cell> cells);
    void Append(Packed row) noexcept { m_rows.Append(row); }
    void Replace(size_t index, Packed row) noexcept { m_rows[index] = row; }

    // The cells borrow from the store, which keeps every byte for as long as it lives.
    void Unpack(size_t index, std::span<Cell> cells) const;

    RowState state(size_t index) const { return static_cast<RowState>(*m_rows[index]); }
    void SetState(size_t index, RowState state) { *m_rows[index] = static_cast<char>(state); }

private:
    CNatChunkStore m_bytes;
    CNatChunkList<Packed> m_rows;
};

}  // namespace zdoldb::odbc
