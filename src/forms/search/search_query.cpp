/*
 * Changes the text of a grid's query, opens it again and reads what came back. Each change copies
 * the query's lines, edits the copy with the sql helpers and hands it back before opening, because
 * the grid shows the new rows only after openQuery. applySearch and applyTitleOrder need a grid
 * that already has a query.
 */
#include "forms/search/search_query.h"

#include "forms/data/db_grid.h"
#include "forms/search/column_list.h"
#include "forms/sql/sql_lines.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/wait_cursor.h"

namespace forms::search {

void reopen(DBGrid& grid) {
    platform::ui::WaitCursor wait;
    grid.openQuery();
}

void applySearch(DBGrid& grid, const std::string& whereLine) {
    platform::db::Query& query = *grid.query();
    sql::Lines lines = query.lines();
    sql::replaceWhereLine(lines, whereLine);
    query.setLines(std::move(lines));
    reopen(grid);
}

void applyTitleOrder(DBGrid& grid, int column, bool addWhereMarker) {
    platform::ui::WaitCursor wait;
    platform::db::Query& query = *grid.query();
    sql::Lines lines = query.lines();
    sql::orderByColumn(lines, grid.fieldName(column), addWhereMarker);
    query.setLines(std::move(lines));
    grid.openQuery();
    // Comes after opening, so the heading is not marked when openQuery throws.
    grid.showOrder(column, Qt::AscendingOrder);
}

void hideRowidColumns(DBGrid& grid) {
    const auto& names = grid.dataModel().fieldNames();
    // Sets each column either way, so one hidden for an earlier query shows again when its field
    // is no ROWID.
    for (int c = 0; c < int(names.size()); ++c) grid.setColumnHidden(c, isRowid(names[std::size_t(c)]));
    // The grid must not stand on a column it no longer shows.
    if (grid.currentIndex().isValid() && grid.isColumnHidden(grid.currentIndex().column()))
        grid.goToRow(grid.currentRow());
}

// A second row is asked for only once the first is there; a result of 500 rows gives Many after
// two.
RowCount countRows(DBGrid& grid) {
    if (!grid.dataModel().fetchAtLeast(1)) return RowCount::None;
    return grid.dataModel().fetchAtLeast(2) ? RowCount::Many : RowCount::One;
}

platform::db::Value resultValue(const DBGrid& grid, int resultField) {
    const int fields = grid.dataModel().columnCount();
    // The field is checked before the row, so a wrong number throws even on an empty result. With
    // 3 fields, 1 to 3 pass, and 3 reads index 2.
    if (resultField < 1 || resultField > fields)
        throw platform::db::DatabaseError("The look-up returns column " + std::to_string(resultField) +
                                          ", but its query has " + std::to_string(fields) + " columns");
    const int row = grid.currentRow();
    if (row < 0) return {};
    return grid.dataModel().value(row, resultField - 1);
}

}  // namespace forms::search
