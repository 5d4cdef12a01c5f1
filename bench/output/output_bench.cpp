// Prints figures of the report output on this machine:
//  - the preview: time until the first page of a long report shows, and
//    until the whole report is laid out behind it;
//  - painting one page into the viewer at each zoom (at screen resolution);
//  - writing a spreadsheet file of many rows.
#include "output/printable_report.h"
#include "output/report_viewer.h"
#include "output/zoom.h"
#include "platform/report/data_pipeline.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/xlsx/workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

namespace r = platform::report;

namespace {

// Column names here must match those given to the pipeline in benchPreview(), since fields find
// their values by name.
void buildLayout(r::Report& report) {
    report.pageHeader.heightMm = 20;
    auto& title = report.pageHeader.add<r::Label>();
    title.text = QStringLiteral("Rastreabilidade - Carregamento de Produtos");
    title.font = r::FontSpec(QStringLiteral("Arial"), 16).withBold();
    title.box = {40, 4, 0, 8};
    auto& group = report.addGroup(QStringLiteral("romaneio"), QStringLiteral("ROMANEIO"));
    group.header.heightMm = 5;
    auto& number = group.header.add<r::DataField>();
    number.column = QStringLiteral("ROMANEIO");
    number.font = r::FontSpec(QStringLiteral("Arial"), 7).withBold();
    number.box = {3, 1, 20, 3};
    group.footer.heightMm = 5;
    auto& sum = group.footer.add<r::SumField>();
    sum.column = QStringLiteral("PESO");
    // This is the group's own name, the first argument of addGroup(), not the column "ROMANEIO" it
    // breaks on.
    sum.resetGroup = QStringLiteral("romaneio");
    sum.format = QStringLiteral("#,##0.000");
    sum.alignment = r::Alignment::Right;
    sum.font = r::FontSpec(QStringLiteral("Arial"), 7).withBold();
    sum.box = {160, 1, 30, 3};
    report.detail.heightMm = 2.91;
    const char* columns[] = {"PRODUTO", "DESCRICAO", "SIF", "PESO"};
    // Runs parallel to columns; the loop's count of 4 must follow both arrays.
    const double lefts[] = {1, 12, 98, 160};
    for (int i = 0; i < 4; ++i) {
        auto& field = report.detail.add<r::DataField>();
        field.column = QString::fromLatin1(columns[i]);
        field.font = r::FontSpec(QStringLiteral("Arial"), 6);
        // DESCRICAO gets the wider box, from 12 to 82, and ends before SIF at 98. PESO spans 160
        // to 190 like the footer's sum, so the right-aligned weights and totals line up.
        field.box = {lefts[i], 0, i == 1 ? 70.0 : 30.0, 2.5};
        if (i == 3) {
            field.format = QStringLiteral("#,##0.000");
            field.alignment = r::Alignment::Right;
        }
    }
    report.pageFooter.heightMm = 5;
    auto& pages = report.pageFooter.add<r::SystemVariable>();
    pages.variable = r::SystemVariable::Variable::PageCount;
    pages.font = r::FontSpec(QStringLiteral("Arial"), 10);
    pages.box = {190, 0.3, 8, 4};
}

// Values go in the order of the pipeline's column list. Integer division puts 40 consecutive rows
// in each romaneio, so 2000 rows make 50 groups. Row 45 gets romaneio 1001, product 122, SIF 1000
// and weight 18.5.
void fillRows(r::MemoryPipeline& data, int rows) {
    for (int i = 0; i < rows; ++i)
        data.addRow({QVariant(qint64(1000 + i / 40)), QVariant(qint64(100 + i % 23)),
                     QVariant(QStringLiteral("Corte bovino resfriado %1").arg(i % 97)),
                     QVariant(QStringLiteral("%1").arg(1000 + i % 9)), QVariant(12.5 + (i % 13))});
}

double msSince(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

// The layout and data are declared before the report and viewer that work on them, and so outlive
// both.
void benchPreview(int rows) {
    r::Report layout;
    buildLayout(layout);
    r::MemoryPipeline data({QStringLiteral("ROMANEIO"), QStringLiteral("PRODUTO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("SIF"), QStringLiteral("PESO")});
    fillRows(data, rows);
    output::PrintableReport report(layout, data);
    output::ReportViewer viewer;
    viewer.resize(979, 600);
    viewer.show();
    // Lets the window handle its pending show events now, so they don't count towards the first
    // page.
    QCoreApplication::processEvents();
    viewer.setReport(&report);
    QElapsedTimer clock;
    clock.start();
    viewer.generate();
    const double firstPage = msSince(clock);
    // The clock isn't restarted, so the second figure includes the first. All pages must be laid
    // out before the paint loop, which divides by pageCount() and needs at least one page.
    viewer.finishGeneration();
    const double whole = msSince(clock);
    std::printf("preview, %d rows: first page shown after %.1f ms; all %d pages laid out after %.1f ms\n", rows,
                firstPage, viewer.pageCount(), whole);

    for (const QString& entry : output::zoomEntries()) {
        viewer.setZoom(*output::zoomForEntry(entry));
        // Read after setZoom(), since the page size follows the zoom. The pixmap is made to this
        // size outside the timed loop.
        const QSize size = viewer.pageSize();
        QPixmap pixmap(size);
        const int repeats = 20;
        clock.restart();
        // The time includes the white fill and the painter's setup. The painter is destroyed at
        // the end of each pass, so it has let go of the pixmap before the next fill. The modulo
        // spreads the passes over different pages and wraps round in a report of fewer than 20.
        for (int i = 0; i < repeats; ++i) {
            pixmap.fill(Qt::white);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing, true);
            viewer.document()->paintPage(i % viewer.pageCount(), painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        std::printf("  paint one page at %-18s (%4d x %4d px): %.2f ms\n", qPrintable(entry), size.width(),
                    size.height(), msSince(clock) / repeats);
    }
}

// The clock runs from opening the workbook until save() returns, so the figure covers filling the
// cells as well as writing the file. The temporary folder is created before it starts.
void benchSpreadsheet(int rows) {
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    platform::xlsx::Workbook book(std::filesystem::path(dir.filePath(QStringLiteral("b.xlsx")).toStdString()));
    auto& sheet = book.addWorksheet("Relatório");
    for (std::uint32_t row = 0; row < std::uint32_t(rows); ++row) {
        sheet.writeText(row, 0, "Corte bovino resfriado");
        sheet.writeNumber(row, 1, row);
        // The numbers cycle through 13 values, 12.5 to 24.5, while the texts are the same in every
        // row.
        sheet.writeNumber(row, 2, 12.5 + row % 13);
        sheet.writeDateTime(row, 3, 45000 + row % 30);
        sheet.writeText(row, 4, "SIF 1234");
    }
    book.addWorksheet();
    book.save();
    const double ms = msSince(clock);
    // Dividing by 1000 first gives seconds: 100,000 rows in 500 ms print as 200000 rows/s.
    std::printf("spreadsheet, %d rows x 5 cells: %.0f ms (%.0f rows/s)\n", rows, ms, rows / (ms / 1000.0));
}

}  // namespace

int main() {
    // Must come first: the viewer is a widget and QPixmap needs a running GUI application.
    platform::ui::Application::instance().ensureQApplication();
    // Two lengths, because comparing them shows whether the wait for the first page grows with the
    // report or only the full layout does.
    benchPreview(2000);
    benchPreview(60000);
    benchSpreadsheet(100000);
    return 0;
}
