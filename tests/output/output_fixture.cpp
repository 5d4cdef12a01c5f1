/*
 * Gives the output tests an outside view of what was produced, plus a report to produce it from.
 * PDFs are read with pdftotext and pdfinfo, and workbooks with a Python script that prints JSON,
 * which is then parsed into plain structures. These readers start their programs through one
 * helper; when a program ends badly it records a test failure and hands back an empty string, so
 * the readers carry on to an empty or -1 result instead of stopping the test. The sample report
 * ties its layout to its rows by the column names LOTE, ITEM and PESO, so a renamed column has to
 * change in both places.
 */
#include "output_fixture.h"

#include "platform/i18n/format_settings.h"
#include "platform/report/elements.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace output_test {

// Qt needs a QApplication before the first widget is built, so a test calls this ahead of creating
// a viewer or a window.
QApplication& app() { return platform::ui::Application::instance().ensureQApplication(); }

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The limit is two minutes. waitForFinished() is also false when the program could not be
    // started, and the exit status is looked at before the code because a crashed program has no
    // meaningful exit code.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path, int page) {
    QStringList arguments{QStringLiteral("-layout")};
    // Page 3 gives "-layout -f 3 -l 3 path -"; with 0 both limits are left out and the whole file
    // is read. The closing "-" sends the text to standard output, which is what run() returns.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), arguments);
}

int pdfPageCount(const QString& path) {
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // mid(6) skips the six characters of "Pages:", so "Pages:   12" gives 12. A failed run leaves
    // an empty text with no such line, and the -1 below cannot be mistaken for a page count.
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

namespace {
// The order of the tests matters: Python's bool is a kind of int, so True would read as "int:1" if
// int came first. Floats use %r, which keeps the digits needed to get the same value back.
const char* const kReadWorkbook = R"PY(
import sys, json, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    rows = []
    for row in ws.iter_rows():
        cells = []
        for c in row:
            v = c.value
            if v is None: cells.append("empty")
            elif isinstance(v, bool): cells.append("bool:%s" % v)
            elif isinstance(v, int): cells.append("int:%d" % v)
            elif isinstance(v, float): cells.append("float:%r" % v)
            elif isinstance(v, datetime.datetime): cells.append("date:" + v.isoformat())
            # A date-formatted cell below 1 (the date-time 0 of a null date) reads as a time of day.
            elif isinstance(v, datetime.time): cells.append("time:" + v.isoformat())
            else: cells.append("str:" + str(v))
        rows.append(cells)
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    sheets.append({"name": ws.title, "rows": rows, "widths": widths})
print(json.dumps(sheets))
)PY";
}  // namespace

std::vector<SheetContents> readWorkbook(const QString& written) {
    // openpyxl goes by the file's extension: a file written without one is read from a copy.
    QTemporaryDir copies;
    QString path = written;
    if (!written.endsWith(QLatin1String(".xlsx"))) {
        path = copies.filePath(QStringLiteral("copia.xlsx"));
        // A failed copy is recorded but does not stop here. The temporary folder is removed on
        // return, by which time Python has finished reading.
        if (!QFile::copy(written, path)) ADD_FAILURE() << "no workbook at " << written.toStdString();
    }
    // Debian's interpreter, which has python3-openpyxl (another python3 may come first on the PATH).
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    // With -c the interpreter puts the next argument in sys.argv[1], which is where the script
    // looks for the path.
    const QString json = run(python, {QStringLiteral("-c"), QString::fromUtf8(kReadWorkbook), path});
    std::vector<SheetContents> sheets;
    // Empty or broken JSON parses to a null document with an empty array, so a failed run yields
    // no sheets.
    for (const QJsonValue& sheetValue : QJsonDocument::fromJson(json.toUtf8()).array()) {
        const QJsonObject sheet = sheetValue.toObject();
        SheetContents contents;
        contents.name = sheet.value(QStringLiteral("name")).toString();
        for (const QJsonValue& rowValue : sheet.value(QStringLiteral("rows")).toArray()) {
            QStringList row;
            for (const QJsonValue& cell : rowValue.toArray()) row << cell.toString();
            contents.rows.push_back(row);
        }
        const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
        for (auto it = widths.begin(); it != widths.end(); ++it) contents.widths[it.key()] = it.value().toDouble();
        sheets.push_back(std::move(contents));
    }
    return sheets;
}

// Three decimals match the "#,##0.000" of the weight fields below, so a test can look for a total
// in the printed text.
QString weightText(double weight) { return platform::i18n::formatGrouped(weight, 3); }

// The report is constructed from layout and data, so the header must keep declaring those two
// before it. rowsPerLot divides the row index and must not be zero.
SampleReport::SampleReport(int rows, int rowsPerLot)
        : data({QStringLiteral("LOTE"), QStringLiteral("ITEM"), QStringLiteral("PESO")}), report(layout, data) {
    namespace r = platform::report;
    for (int i = 0; i < rows; ++i) {
        // Weights run from 1.25 to 7.25 and start over at the eighth row. Quarters are exact in
        // binary, so the running total gathers no rounding error.
        const double weight = 1.25 + (i % 7);
        totalWeight += weight;
        // Integer division keeps a lot's rows together: with ten per lot, indexes 0 to 9 are lot 1
        // and index 10 opens lot 2.
        data.addRow(
            {QVariant(qint64(1 + i / rowsPerLot)), QVariant(QStringLiteral("Caixa %1").arg(i + 1)), QVariant(weight)});
    }
    // A constant instead of the clock, so the print time does not differ between runs.
    report.printDateTime = QDateTime(QDate(2024, 3, 15), QTime(10, 30));

    layout.pageHeader.heightMm = 20;
    auto& title = layout.pageHeader.add<r::Label>(QStringLiteral("titulo"));
    title.text = QStringLiteral("Relatório de Teste");
    title.font = r::FontSpec(QStringLiteral("Arial"), 16).withBold();
    title.box = {10, 4, 0, 8};
    auto& rule = layout.pageHeader.add<r::Line>();
    rule.box = {0, 16, 197, 0.3};

    auto& lot = layout.addGroup(QStringLiteral("lote"), QStringLiteral("LOTE"));
    lot.header.heightMm = 6;
    auto& lotTitle = lot.header.add<r::Label>();
    lotTitle.text = QStringLiteral("Lote:");
    lotTitle.font = r::FontSpec(QStringLiteral("Arial"), 9).withBold();
    lotTitle.box = {2, 1, 0, 4};
    auto& lotNumber = lot.header.add<r::DataField>();
    lotNumber.column = QStringLiteral("LOTE");
    lotNumber.font = r::FontSpec(QStringLiteral("Arial"), 9).withBold();
    lotNumber.box = {14, 1, 20, 4};
    lot.footer.heightMm = 6;
    auto& lotSum = lot.footer.add<r::SumField>();
    lotSum.column = QStringLiteral("PESO");
    // Must be the name given to addGroup(), "lote", not the column "LOTE"; it starts the sum again
    // for the next lot.
    lotSum.resetGroup = QStringLiteral("lote");
    lotSum.format = QStringLiteral("#,##0.000");
    lotSum.alignment = r::Alignment::Right;
    lotSum.font = r::FontSpec(QStringLiteral("Arial"), 9).withBold();
    lotSum.box = {120, 1, 40, 4};

    layout.detail.heightMm = 5;
    auto& item = layout.detail.add<r::DataField>();
    item.column = QStringLiteral("ITEM");
    item.font = r::FontSpec(QStringLiteral("Arial"), 9);
    item.box = {10, 0.5, 60, 4};
    auto& weight = layout.detail.add<r::DataField>();
    weight.column = QStringLiteral("PESO");
    weight.format = QStringLiteral("#,##0.000");
    weight.alignment = r::Alignment::Right;
    weight.font = r::FontSpec(QStringLiteral("Arial"), 9);
    weight.box = {120, 0.5, 40, 4};

    layout.summary.heightMm = 8;
    auto& totalLabel = layout.summary.add<r::Label>();
    totalLabel.text = QStringLiteral("TOTAL");
    totalLabel.font = r::FontSpec(QStringLiteral("Arial"), 10).withBold();
    totalLabel.box = {2, 2, 0, 5};
    // With no resetGroup this sum runs over the whole report, so it must come to totalWeight.
    auto& total = layout.summary.add<r::SumField>(QStringLiteral("total"));
    total.column = QStringLiteral("PESO");
    total.format = QStringLiteral("#,##0.000");
    total.alignment = r::Alignment::Right;
    total.font = r::FontSpec(QStringLiteral("Arial"), 10).withBold();
    total.box = {120, 2, 40, 5};

    layout.pageFooter.heightMm = 6;
    auto& pageLabel = layout.pageFooter.add<r::Label>();
    pageLabel.text = QStringLiteral("Página");
    pageLabel.font = r::FontSpec(QStringLiteral("Arial"), 9);
    pageLabel.box = {150, 1, 0, 4};
    auto& pageNumber = layout.pageFooter.add<r::SystemVariable>();
    pageNumber.variable = r::SystemVariable::Variable::PageNumber;
    pageNumber.font = r::FontSpec(QStringLiteral("Arial"), 9);
    pageNumber.box = {163, 1, 8, 4};
    auto& of = layout.pageFooter.add<r::Label>();
    of.text = QStringLiteral("de");
    of.font = r::FontSpec(QStringLiteral("Arial"), 9);
    of.box = {172, 1, 0, 4};
    // This number is known only when the last page has been laid out, though it is printed from
    // the first page on.
    auto& pageCount = layout.pageFooter.add<r::SystemVariable>();
    pageCount.variable = r::SystemVariable::Variable::PageCount;
    pageCount.font = r::FontSpec(QStringLiteral("Arial"), 9);
    pageCount.box = {177, 1, 8, 4};
}

}  // namespace output_test
