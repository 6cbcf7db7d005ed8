// One value on its way to or from a driver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zdoldb::odbc {

// Decimals, dates and times are the texts that the database gave, so that they can be sent back
// exactly as they came.
enum class CellKind : uint8_t { Null, Integer, Real, Decimal, Date, Time, Timestamp, Text, Bytes };

constexpr bool bIsTemporal(CellKind kind) { return kind >= CellKind::Date && kind <= CellKind::Timestamp; }

// Borrows its bytes.
struct Cell {
    CellKind kind = CellKind::Null;
    union {
        int64_t integer = 0;
        double real;
    };
    std::string_view bytes;

    static Cell OfInteger(int64_t number) {
        return {.kind = CellKind::Integer, .integer = number, .bytes = {}};
    }
    static Cell OfReal(double number) { return {.kind = CellKind::Real, .real = number, .bytes = {}}; }
    static Cell Of(CellKind kind, std::string_view bytes) {
        return {.kind = kind, .integer = 0, .bytes = bytes};
    }
    static Cell OfText(std::string_view text) { return Of(CellKind::Text, text); }

    bool bIsNull() const { return kind == CellKind::Null; }
    bool bHasBytes() const { return kind >= CellKind::Decimal; }

    friend bool operator==(const Cell& a, const Cell& b) {
        if (a.kind != b.kind) return false;
        return a.kind == CellKind::Real ? a.real == b.real : a.integer == b.integer && a.bytes == b.bytes;
    }
};

// A cell that owns its bytes, and keeps their room from one value to the next.
class OwnedCell {
public:
    Cell get() const {
        Cell cell = m_cell;
        if (cell.bHasBytes()) cell.bytes = m_bytes;
        return cell;
    }

    void Set(const Cell& cell) {
        m_bytes = cell.bytes;
        m_cell = cell;
    }

    // Gives it a kind that has bytes, and answers them for the caller to write.
    std::string& Become(CellKind kind) {
        m_cell = Cell::Of(kind, {});
        return m_bytes;
    }

private:
    Cell m_cell;
    std::string m_bytes;
};

}  // namespace zdoldb::odbc
