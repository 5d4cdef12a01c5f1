#pragma once
#include "platform/db/value.h"

#include <string>

namespace forms {
class DBGrid;
}

// Steps the search dialogs share on their grid's query.
namespace forms::search {

// Opens the grid's query again under the SQL-wait cursor (restored also
// when opening fails; the error goes on).
void reopen(DBGrid& grid);
// Replaces the WHERE line of the query and opens it again.
void applySearch(DBGrid& grid, const std::string& whereLine);
// Orders the query by the grid column (ascending, replacing an earlier
// ordering; the WHERE line stays) and opens it again.
// Orders the grid's query by the clicked column and opens it again. With
// addWhereMarker, a text that has no clause markers yet gets the WHERE marker too.
void applyTitleOrder(DBGrid& grid, int column, bool addWhereMarker = false);
// Hides the grid columns whose field name reads ROWID in upper case.
void hideRowidColumns(DBGrid& grid);

enum class RowCount { None, One, Many };
// How many rows the query returned, reading no more than two.
RowCount countRows(DBGrid& grid);

// Field resultField (1-based) of the grid's current row; null without rows.
// Throws when the query has no such field.
platform::db::Value resultValue(const DBGrid& grid, int resultField);

}  // namespace forms::search
