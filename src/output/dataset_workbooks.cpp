/*
 * Turns a dataset into a workbook in two ways that share one loop: check the row limit, write the
 * record's cells, advance the query, report progress. The plain export types its cells by the
 * database value, with TypedColumn remembering each column's kind; the readable export goes by
 * what the cell's text reads as. Sheet row 0 is for field names, so record n lands in row n and
 * the row number doubles as the count of records written. Saving comes last, so an exception from
 * the loop skips it.
 */
#include "output/dataset_workbooks.h"

#include "output/text_sniffing.h"
#include "platform/core/abort.h"
#include "platform/db/query.h"
#include "platform/xlsx/workbook.h"
#include "report_data/field_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace output {

using platform::db::Value;
using platform::db::ValueKind;
using platform::xlsx::Workbook;
using platform::xlsx::Worksheet;

namespace {

std::filesystem::path filePath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// The check has to precede the narrowing to 16 bits: a count of 65537 would otherwise turn into 1.
std::uint16_t requireColumns(int count) {
    if (count > Workbook::kMaxColumns)
        throw platform::xlsx::XlsxError("O conjunto de dados tem " + std::to_string(count) +
                                        " campos; uma planilha comporta " + std::to_string(Workbook::kMaxColumns) +
                                        ".");
    return std::uint16_t(count);
}

// Rows count from 0 and row 0 is the header's, so one record fewer than the row limit fits. With a
// limit of 10, rows 1 to 9 pass and row 10 throws.
void requireRow(std::uint32_t row) {
    if (row >= Workbook::kMaxRows)
        throw platform::xlsx::XlsxError("O conjunto de dados tem mais registros do que uma planilha comporta (" +
                                        std::to_string(Workbook::kMaxRows - 1) + ").");
}

// A floating-point number as the decimal the server's number column holds:
// its 15 significant digits, so a sum of weights given to the gram is
// written as 416.462 and not as the 416.4619999999999 that adding binary
// numbers gave.
double serverDecimal(double value) {
    if (!std::isfinite(value) || value == 0) return value;
    char text[32];
    // The longest result, with sign, point and exponent, stays well under 32 characters. Both
    // calls follow the same C locale, so the decimal sign written here is the one read back.
    std::snprintf(text, sizeof text, "%.15g", value);
    return std::strtod(text, nullptr);
}

// A column's type: the kind of its first value that is not null. Nulls met
// before it is known wait for it.
class TypedColumn {
public:
    // Needs one object per column, kept for the whole export. For null, null, 2.5 in rows 1 to 3,
    // the first two rows are queued; the third fixes the kind as Float, writes 0 into rows 1 and
    // 2, then writes 2.5.
    void write(Worksheet& sheet, std::uint32_t row, std::uint16_t column, const Value& value) {
        if (value.isNull()) {
            if (kind_ == ValueKind::Null) waitingNulls_.push_back(row);
            else writeNull(sheet, row, column);
            return;
        }
        if (kind_ == ValueKind::Null) {
            kind_ = value.kind();
            // Goes back to rows above the current one, so the sheet must accept cells out of row
            // order.
            for (std::uint32_t waiting : waitingNulls_) writeNull(sheet, waiting, column);
            waitingNulls_.clear();
        }
        // Chosen by this value's own kind, not the column's: kind_ decides only how nulls are
        // written.
        switch (value.kind()) {
            case ValueKind::Integer:
                sheet.writeNumber(row, column, double(value.toInt()));
                break;
            case ValueKind::Float:
                sheet.writeNumber(row, column, serverDecimal(value.toDouble()));
                break;
            case ValueKind::DateTime:
                sheet.writeDateTime(row, column, value.toDateTime().days);
                break;
            default:
                sheet.writeText(row, column, report_data::fieldText(value).toStdString());
                break;
        }
    }

private:
    void writeNull(Worksheet& sheet, std::uint32_t row, std::uint16_t column) const {
        // A number's null is 0, a date's the date-time 0; a text column's null
        // is an empty cell, as is a column with no value at all.
        if (kind_ == ValueKind::Integer || kind_ == ValueKind::Float) sheet.writeNumber(row, column, 0);
        if (kind_ == ValueKind::DateTime) sheet.writeDateTime(row, column, 0);
    }

    // Null here means that the kind is still unknown; once set, it does not change.
    ValueKind kind_ = ValueKind::Null;
    std::vector<std::uint32_t> waitingNulls_;
};

// Records between two reports of progress.
constexpr std::uint32_t kRecordsBetweenProgressReports = 64;

// An empty callback is skipped, which is what makes the default argument valid. With 150 records
// the callback runs at 64 and 128.
void reportRow(const RowProgress& progress, std::uint32_t recordsWritten) {
    if (progress && recordsWritten % kRecordsBetweenProgressReports == 0 && progress(recordsWritten)) platform::abort();
}

// The text decides what the cell becomes, while a value of the matching kind supplies the figure,
// so the cell does not depend on how the text shows it. A text field that reads as a number takes
// the parsed one. Numbers are tried before dates, and an empty text leaves the cell unwritten.
void writeReadableCell(Worksheet& sheet, std::uint32_t row, std::uint16_t column, const Value& value,
                       const QString& text) {
    if (const auto number = readNumber(text)) {
        const bool numeric = value.kind() == ValueKind::Integer || value.kind() == ValueKind::Float;
        sheet.writeNumber(row, column, numeric ? serverDecimal(value.toDouble()) : *number);
    } else if (const auto date = readDate(text)) {
        sheet.writeDateTime(row, column, value.kind() == ValueKind::DateTime ? value.toDateTime().days : *date);
    } else if (!text.isEmpty()) {
        sheet.writeText(row, column, text.toStdString());
    }
}

}  // namespace

void writeDatasetWorkbook(platform::db::Query& dataset, const QString& path, const RowProgress& progress) {
    Workbook book(filePath(path));
    Worksheet& sheet = book.addWorksheet("Relatório");
    book.addWorksheet();
    dataset.first();
    const std::uint16_t fields = requireColumns(dataset.fieldCount());
    for (std::uint16_t c = 0; c < fields; ++c) sheet.writeText(0, c, dataset.fieldName(c));
    std::vector<TypedColumn> columns(fields);
    for (std::uint32_t row = 1; !dataset.eof(); ++row) {
        requireRow(row);
        for (std::uint16_t c = 0; c < fields; ++c) columns[c].write(sheet, row, c, dataset.field(c));
        dataset.next();
        reportRow(progress, row);
    }
    book.save();
}

void writeReadableWorkbook(platform::db::Query& dataset, const QString& path, int columnCount,
                           const RowProgress& progress) {
    if (columnCount < 0) throw std::invalid_argument("O número de colunas não pode ser negativo.");
    Workbook book(filePath(path));
    Worksheet& sheet = book.addWorksheet();
    dataset.first();
    const int available = dataset.fieldCount();
    if (columnCount > available)
        throw std::invalid_argument("Foram pedidas " + std::to_string(columnCount) +
                                    " colunas, mas o conjunto de dados tem " + std::to_string(available) + " campos.");
    // A negative or too large request has been refused above, so only 0 needs translating into
    // every field.
    const std::uint16_t columns = requireColumns(columnCount == 0 ? available : columnCount);
    std::vector<double> widths(columns, kDefaultColumnWidth);
    for (std::uint32_t row = 1; !dataset.eof(); ++row) {
        requireRow(row);
        for (std::uint16_t c = 0; c < columns; ++c) {
            if (row == 1) {
                const QString name = QString::fromStdString(dataset.fieldName(c));
                if (widths[c] < name.size()) widths[c] = double(name.size()) + 3;
                sheet.writeText(0, c, name.toStdString());
            }
            const Value value = dataset.field(c);
            const QString text = report_data::fieldText(value);
            // Grows only when the text exceeds the current width, margin included. A 12-character
            // name gives 15; a 14-character value then changes nothing, and a 20-character one
            // gives 30.
            if (!value.isNull() && widths[c] < text.size()) widths[c] = double(text.size()) + 10;
            writeReadableCell(sheet, row, c, value, text);
        }
        dataset.next();
        reportRow(progress, row);
    }
    for (std::uint16_t c = 0; c < columns; ++c)
        if (widths[c] != kDefaultColumnWidth) sheet.setColumnWidth(c, widths[c]);
    book.save();
}

}  // namespace output
