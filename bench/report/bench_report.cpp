// Report engine benchmark: a synthetic loading report of 10,000 and 100,000
// rows (manifest and production-date groups, sums, repeated values) laid out
// and written to PDF. Prints, per size: time to the first page painted, layout
// and PDF pages per second, the same pages drawn straight through QPdfWriter,
// and the peak memory. Each size runs in a process of its own so its peak
// memory is its own. Never fails.
//
//   bench_report                 both sizes
//   bench_report --rows N        one size, in this process
#include <sys/resource.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "loading_report_fixture.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "straight_pdf.h"
#include "synthetic_pipeline.h"

using namespace platform::report;

namespace {

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double seconds(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

int runOne(int rows) {
    QTemporaryDir folder;
    auto report = report_test::buildLoadingReport();
    report->beforePrint = [](Report& r) {
        r.element<Label>(QStringLiteral("ppLblEmpresa")).text = QStringLiteral("( 01) FRIGORIFICO DEMONSTRACAO LTDA");
        r.element<Label>(QStringLiteral("ppLblRomaneio")).text = QStringLiteral("< Todos >");
        r.element<Label>(QStringLiteral("ppNomeUsuario")).text = QStringLiteral("Usuário: DEMO");
    };
    SyntheticPipeline data(rows);
    const double startMb = peakMegabytes();

    QElapsedTimer timer;
    timer.start();
    Generator generator(*report, data);
    generator.advance(1);
    const auto document = generator.document();
    QImage screen(794, 1123, QImage::Format_RGB32);  // A4 at 96 dpi
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        document->paintPage(0, painter, QRectF(screen.rect()));
    }
    const double firstPage = seconds(timer);
    generator.run();
    const double layout = seconds(timer);
    const int pages = document->pageCount();
    const double afterLayoutMb = peakMegabytes();

    const QString pdf = folder.filePath(QStringLiteral("engine.pdf"));
    timer.restart();
    writePdf(*document, pdf);
    const double pdfTime = seconds(timer);
    const double afterPdfMb = peakMegabytes();

    const QString straight = folder.filePath(QStringLiteral("straight.pdf"));
    timer.restart();
    writeStraightPdf(*document, straight);
    const double straightTime = seconds(timer);

    std::printf("rows %d, pages %d\n", rows, pages);
    std::printf("  first page painted      %8.1f ms (generation under way)\n", firstPage * 1000);
    std::printf("  layout                  %8.3f s  %8.0f pages/s\n", layout, pages / layout);
    std::printf("  PDF (engine)            %8.3f s  %8.0f pages/s  %6.1f MB file\n", pdfTime, pages / pdfTime,
                QFileInfo(pdf).size() / 1048576.0);
    std::printf("  PDF (straight QPdfWriter)%7.3f s  %8.0f pages/s  %6.1f MB file\n", straightTime,
                pages / straightTime, QFileInfo(straight).size() / 1048576.0);
    std::printf("  engine / straight PDF   %8.2fx\n", pdfTime / straightTime);
    std::printf("  layout + PDF            %8.0f pages/s\n", pages / (layout + pdfTime));
    std::printf("  peak memory             %8.1f MB (%.1f at start, %.1f after layout, %.1f after engine PDF)\n",
                peakMegabytes(), startMb, afterLayoutMb, afterPdfMb);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int at = int(arguments.indexOf(QStringLiteral("--rows")));
    if (at > 0 && at + 1 < arguments.size()) return runOne(arguments[at + 1].toInt());

    for (int rows : {10000, 100000}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--rows"), QString::number(rows)});
        child.waitForFinished(-1);
    }
    return 0;
}
