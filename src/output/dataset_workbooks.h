#pragma once
#include <QString>
#include <cstdint>
#include <functional>

namespace platform::db {
class Query;
}

namespace output {

// The two spreadsheet files the report windows write from a dataset. Both
// start from the dataset's first record (running its query again) and leave
// it past its last one; both replace an existing file at the path, which is
// used exactly as given. Errors of the database or the writer reach the
// caller; nothing is written then.

// Told of the records written so far, now and then; returning true stops
// the export with a silent abort, and nothing is written at the path.
using RowProgress = std::function<bool(std::uint32_t recordsWritten)>;

// The plain export: a sheet "Relatório" with the field names in row 1 and one
// record per row below; numbers as numbers (at the 15 significant digits of
// the server's decimal numbers), integers as integers, dates as dates,
// anything else as its text. A null is 0 in a number column, the date-time 0
// in a date column and empty in a text column; a column's type is the kind
// of its first value that is not null. A second, empty sheet follows. No column widths or styles
// beyond the date format.
void writeDatasetWorkbook(platform::db::Query& dataset, const QString& path, const RowProgress& progress = {});

// The export that reads every cell's text: one sheet, the field names in
// row 1 written with the first record (so no records, no header), a cell
// whose text reads as a number (module separators) is that number, one that
// reads as a date (short date format) is that date, anything else its text.
// Columns widen to fit their names (+3) and their longest value (+10) from
// the default width of 8.43. `columnCount` 0 takes every field; otherwise the
// first `columnCount` fields.
void writeReadableWorkbook(platform::db::Query& dataset, const QString& path, int columnCount,
                           const RowProgress& progress = {});

// The width a column starts with, in characters.
constexpr double kDefaultColumnWidth = 8.43;

}  // namespace output
