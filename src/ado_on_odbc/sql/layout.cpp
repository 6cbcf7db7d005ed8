/*
 * Joins what the driver reports of a result with what the plan knows of its table. Where the
 * number of columns agrees, a cell takes the facts of its table column; expressions, and whole
 * results that do not agree, are described from the driver's report alone. The columns are taken
 * to be the visible fields, then the added cells, then the unrounded values, which is the order in
 * which the plan adds them to the SELECT.
 */
#include "ado_on_odbc/sql/layout.h"

namespace zdoldb::odbc {
namespace {

bool bHasColumnCount(const RowSource& source, const std::vector<DriverColumn>& result) {
    return result.size() == source.visibleCells + source.nAddedColumns();
}

// A driver may take what stands before a dot in a name for a qualifier, and drop it.
void RestoreLabel(DriverColumn& column, const std::string& name) {
    // Where "a.b" is expected and the driver says "b", the full name is put back. Any other label
    // stands.
    if (name.ends_with("." + column.label)) column.label = name;
}

// A driver that describes its columns loosely still names their tables, which know better.
std::optional<DataType> DeclaredType(const Plan& plan, const DriverColumn& column,
                                     const TableLookup& lookUp) {
    const std::shared_ptr<const TableFacts> table =
        column.baseTable.empty() ? nullptr : lookUp({{}, column.baseTable});
    if (!table) return std::nullopt;

    std::string name = column.label;
    if (plan.shape) {
        const auto entry = std::ranges::find(plan.shape->entries, column.label, &SelectEntry::alias);
        if (entry != plan.shape->entries.end()) name = entry->column;
    }
    const std::optional<size_t> index = table->nFindColumn(name);
    if (!index) return std::nullopt;
    const ColumnFacts& declared = table->columns[*index];
    // An expression may bear the name of a column, so the declared type counts only when the
    // driver describes both alike.
    const bool isSame =
        declared.described.typeName == column.typeName && declared.described.bHasTypeOf(column);
    return isSame && !declared.isUntyped ? std::optional(declared.type) : std::nullopt;
}

ColumnFacts LooseColumn(const Plan& plan, const DriverColumn& column, const Driver& driver,
                        const TableLookup& lookUp) {
    const bool asksTable = driver.link().traits().isTypeless;
    const std::optional<DataType> declared = asksTable ? DeclaredType(plan, column, lookUp) : std::nullopt;
    return {.name = column.label,
            .type = declared.value_or(driver.TypeOf(column)),
            .described = column,
            .isNullable = column.isNullable,
            .isIdentity = column.isAutoIncrement,
            .isComputed = true};
}

ColumnFacts TableColumn(ColumnFacts facts, const DriverColumn& column, const Driver& driver) {
    // The result's label, which may be an alias, replaces the column's own name.
    facts.name = column.label;
    if (facts.isUntyped) facts.type = driver.TypeOf(column);
    return facts;
}

}  // namespace

bool bAgrees(const RowSource& source, const std::vector<DriverColumn>& result) {
    if (!bHasColumnCount(source, result)) return false;
    for (size_t cell = 0; cell < source.columnOfCell.size(); ++cell) {
        const ColumnFacts* const column = source.pColumnOf(cell);
        // Expressions, untyped columns and row ids promise no type that could be compared.
        if (!column || column->isUntyped || column->isRowId) continue;
        if (!column->described.bHasTypeOf(result[cell])) return false;
    }
    return true;
}

Layout Layout::Make(const Plan& plan, std::vector<DriverColumn> result, const Driver& driver,
                    const TableLookup& lookUp) {
    const RowSource* const source =
        plan.source && bHasColumnCount(*plan.source, result) ? plan.source.get() : nullptr;
    // Bounded by the size of the result, because the unsigned subtractions below would otherwise
    // wrap around.
    const size_t added = plan.source ? std::min(plan.source->nAddedColumns(), result.size()) : 0;

    Layout layout;
    layout.cellCount = source ? source->columnOfCell.size() : result.size() - added;
    for (size_t i = 0; i < layout.cellCount; ++i) {
        const ColumnFacts* const column = source ? source->pColumnOf(i) : nullptr;
        // A star stands for several cells, so with one in the list the entries no longer line up
        // with the cells.
        if (plan.shape && !plan.shape->bHasStar() && i < plan.shape->entries.size()) {
            RestoreLabel(result[i], plan.shape->entries[i].alias);
        } else if (column) {
            RestoreLabel(result[i], column->name);
        }
        layout.fields.push_back(column ? TableColumn(*column, result[i], driver)
                                       : LooseColumn(plan, result[i], driver, lookUp));
        layout.readings.push_back(Reading::Of(layout.fields.back().type));
    }
    // Three visible columns, one added key and one unrounded value make five in the result: four
    // cells are kept, and three fields remain here.
    layout.fields.resize(result.size() - added);
    if (!source) return layout;

    for (const size_t cell : source->roundedCells) {
        // The unrounded values follow the cells in the order of roundedCells, so the next
        // reading's index is also the column of the result.
        layout.readings[cell].exactColumn = layout.readings.size();
        layout.readings.push_back(Reading::Of(DataType::Of(adDouble)));
    }
    // Without a key or witnesses there is nothing to identify a row by, so the rows cannot be
    // written.
    if (!source->table->key.empty() || !source->table->witnesses.empty()) layout.source = plan.source;
    return layout;
}

}  // namespace zdoldb::odbc
