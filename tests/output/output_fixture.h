#pragma once
#include <QApplication>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "file_size_limit.h"
#include "output/printable_report.h"
#include "platform/report/data_pipeline.h"
#include "platform/report/report.h"

namespace output_test {

// The module's application object, with widgets, for every test.
QApplication& app();

// Runs a program, waits for it and returns its standard output; the test
// fails when it cannot run or ends with an error.
QString run(const QString& program, const QStringList& arguments);

// pdftotext's plain text of a PDF (one page, or all when page is 0).
QString pdfText(const QString& path, int page = 0);
int pdfPageCount(const QString& path);

// A workbook as openpyxl reads it back: per sheet its name, its cells row by
// row as "int:5", "float:1.5", "str:abc", "date:2024-02-01T00:00:00" or
// "empty", and the widths of columns given one ("A" -> 13.71).
struct SheetContents {
    QString name;
    std::vector<QStringList> rows;
    std::map<QString, double> widths;
};
std::vector<SheetContents> readWorkbook(const QString& path);

// A small banded report over rows held in memory: a title, a group per lot,
// one detail line per item with its weight, lot subtotals, a grand total and
// a page footer "Página N de M".
struct SampleReport {
    explicit SampleReport(int rows, int rowsPerLot = 10);
    platform::report::Report layout;
    platform::report::MemoryPipeline data;
    output::PrintableReport report;
    double totalWeight = 0;
};

// "1.234,500": a weight as the sample report prints it.
QString weightText(double weight);

using testsupport::FileSizeLimit;

}  // namespace output_test
