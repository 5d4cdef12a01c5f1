/*
 * Turns a layout and its data into pages and sends them to a printer or a PDF file. print()
 * chooses the way by device. A PDF of the whole report is written while it is laid out, whereas
 * printing or a page range first needs a finished document, which output() then sends. Generation,
 * except through startGeneration, runs inside withProgress, which adds the progress window and
 * turns its cancel button into a silent abort.
 */
#include "output/printable_report.h"

#include "platform/core/abort.h"
#include "platform/core/clock.h"
#include "platform/report/data_pipeline.h"
#include "platform/report/output.h"
#include "platform/report/printer_output.h"
#include "platform/report/report.h"
#include "platform/report/streamed_pdf.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress.h"
#include "platform/ui/wait_cursor.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <atomic>
#include <stdexcept>

namespace output {

namespace report = platform::report;

namespace {
// The page range a print dialog offers when the report's length is not known yet.
constexpr int kUnknownLastPage = 9999;
// Rows read between two reports of progress.
constexpr qint64 kRowsBetweenProgressReports = 64;

// "Gerando página 12... (600 linhas lidas, 10 páginas gravadas)": the page
// laid out, the rows read and, for a file, the pages already in it.
QString progressText(const QString& page, qint64 rows, const std::atomic<int>* pagesWritten) {
    QString done = QStringLiteral("%1 linhas lidas").arg(rows);
    // Null means the pages are only being laid out in memory, so the text stops at the rows.
    if (pagesWritten) {
        const int pages = pagesWritten->load();
        done += pages == 1 ? QStringLiteral(", 1 página gravada") : QStringLiteral(", %1 páginas gravadas").arg(pages);
    }
    return QStringLiteral("%1 (%2)").arg(page, done);
}

}  // namespace

PrintableReport::PrintableReport(report::Report& layout, report::DataPipeline& data) : layout_(layout), data_(data) {}

PrintableReport::~PrintableReport() = default;

QPrinter& PrintableReport::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

// The date is chosen in order: the one in the options, the one set on this object, then the clock.
// It is read as each generation starts, so a report printed twice can carry two times.
report::GenerationOptions PrintableReport::withDefaults(report::GenerationOptions options) const {
    // The module's clock, which tests fix.
    if (!options.printDateTime.isValid())
        options.printDateTime = printDateTime.isValid() ? printDateTime : platform::localNow();
    return options;
}

std::unique_ptr<report::Generator> PrintableReport::startGeneration(report::GenerationOptions options) {
    return std::make_unique<report::Generator>(layout_, data_, withDefaults(std::move(options)));
}

QString defaultPrintFileName(const QString& title) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    // "A/B" gives "A-B.pdf", an empty title gives "Relatorio.pdf", and ".x" gives
    // "Relatorio.x.pdf", which keeps the file from being hidden by a leading dot.
    QString name = title.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));  // a title is no path
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("Relatorio"));
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

QString PrintableReport::printFileName() const {
    return defaultPrintFileName(layout_.info.title.isEmpty() ? layout_.documentName : layout_.info.title);
}

// The callbacks set here refer to local variables, so the generation must finish inside this call;
// that is why startGeneration, which hands out a running generator, does not use it.
template <typename Generation>
auto PrintableReport::withProgress(report::GenerationOptions options, Generation generation,
                                   const std::atomic<int>* pagesWritten) const {
    platform::ui::WaitCursor wait;
    // After half a second a window shows the pages and rows done so far and
    // lets the person cancel: the generation then ends silently.
    platform::ui::Progress progress(QStringLiteral("Relatório"));
    qint64 rows = 0;
    QString page;
    // The caller's own callback is moved into the lambda before the member is overwritten, and is
    // still called first.
    options.status = [&, told = std::move(options.status)](const QString& status) {
        if (told) told(status);
        page = status;
    };
    // Each call counts as one row. The text is refreshed at calls 64, 128 and so on, but the
    // cancel button is consulted each time, so cancelling does not wait for the next refresh.
    options.cancelRequested = [&, asked = std::move(options.cancelRequested)] {
        if (asked && asked()) return true;
        if (++rows % kRowsBetweenProgressReports == 0) progress.report(progressText(page, rows, pagesWritten));
        return progress.cancelRequested();
    };
    try {
        return generation(withDefaults(std::move(options)));
    } catch (const report::GenerationCancelled&) {
        // Tells the two sources of cancelling apart: the progress window's ends silently, while
        // one asked for by the caller's callback goes back to the caller as an exception.
        if (progress.cancelRequested()) platform::abort();
        throw;
    }
}

std::shared_ptr<const report::Document> PrintableReport::generate(report::GenerationOptions options) {
    return withProgress(std::move(options),
                        [this](report::GenerationOptions o) { return report::generate(layout_, data_, std::move(o)); });
}

bool PrintableReport::print(QWidget* dialogParent) {
    switch (deviceType) {
        case OutputDevice::Printer:
            return printOnPrinter(dialogParent);
        case OutputDevice::PdfFile:
            printToPdf(textFileName);
            return true;
        // Leaves the switch for the exception below, since the screen device is not printed from
        // here.
        case OutputDevice::Screen:
            break;
    }
    throw std::logic_error(
        "O relatório está com a saída na tela: ele é mostrado pela janela de visualização, não impresso.");
}

bool PrintableReport::printOnPrinter(QWidget* dialogParent, int currentPageIndex,
                                     std::shared_ptr<const report::Document> laidOut) {
    // An unfinished document would print only some of the pages, so it is discarded and the report
    // is generated again.
    if (laidOut && !laidOut->isComplete()) laidOut.reset();
    const int knownPageCount = laidOut ? laidOut->pageCount() : -1;
    QPrinter& target = printer();
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    // With no printer there is only a file to print to: say so when the
    // file is not offered either.
    if (noPrinter && !allowPrintToFile && target.outputFileName().isEmpty())
        throw std::runtime_error("Não foi possível imprimir: não há nenhuma impressora instalada.");
    if (showPrintDialog) {
        target.setDocName(layout_.info.title.isEmpty() ? layout_.documentName : layout_.info.title);
        // Printing to a file proposes the documents folder; with no printer
        // the file is all there is, so the dialog starts on it.
        if (allowPrintToFile && noPrinter && target.outputFileName().isEmpty())
            target.setOutputFileName(printFileName());
        QPrintDialog dialog(&target, dialogParent);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
        if (allowPrintToFile) options |= QAbstractPrintDialog::PrintToFile;
        if (currentPageIndex >= 0) options |= QAbstractPrintDialog::PrintCurrentPage;
        dialog.setOptions(options);
        // A laid-out report of 12 pages offers 1 to 12; without one the upper limit is
        // kUnknownLastPage.
        dialog.setMinMax(1, knownPageCount > 0 ? knownPageCount : kUnknownLastPage);
        // Relies on the object name of a field inside Qt's dialog. Where no such field exists the
        // pointer is null and no name is proposed; a name already set on the printer is kept.
        if (auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); fileName && allowPrintToFile)
            if (target.outputFileName().isEmpty()) fileName->setText(printFileName());
        if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
        if (noPrinter && target.outputFileName().isEmpty())
            throw std::runtime_error(
                "Não foi possível imprimir: não há nenhuma impressora instalada. Escolha imprimir em arquivo (PDF).");
    }
    // Read after the dialog, because the person may have switched between printer and file there.
    const bool toFile = target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty();
    // Only a whole report not yet laid out can be streamed. A page range or an existing document
    // goes through output().
    if (!laidOut && toFile && target.printRange() == QPrinter::AllPages) {
        printToPdf(target.outputFileName());  // written while it is laid out
        return true;
    }
    // A freshly generated document lives until this statement ends, which covers the whole
    // output() call. The default index of -1 becomes 0.
    output(laidOut ? *laidOut : *generate(), target, std::max(currentPageIndex, 0));
    return true;
}

void PrintableReport::output(const report::Document& document, QPrinter& target, int currentPageIndex) const {
    platform::ui::WaitCursor wait;
    platform::ui::Progress progress(QStringLiteral("Relatório"));
    const bool toFile = target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty();
    // Shows for example "Gravando página 3 de 12..." and returns true to stop the work.
    const auto told = [&](int done, int toDo) {
        progress.report(QStringLiteral("%1 página %2 de %3...")
                            .arg(toFile ? QStringLiteral("Gravando") : QStringLiteral("Imprimindo"))
                            .arg(done)
                            .arg(toDo),
                        done, toDo);
        return progress.cancelRequested();
    };
    try {
        if (toFile)
            report::writePdf(document, target.outputFileName(),
                             report::pagesToPrint(target, document.pageCount(), currentPageIndex), told);
        else report::print(document, target, currentPageIndex, told);
    } catch (const report::GenerationCancelled&) {
        // The callback above is the only source of cancelling passed in, so no check like the one
        // in withProgress is needed.
        platform::abort();
    }
}

void PrintableReport::printToPdf(const QString& path) {
    // Refused before any data is read.
    if (path.isEmpty()) throw std::invalid_argument("Não foi informado o arquivo PDF do relatório.");
    // Each page is written while the next is laid out; the progress window
    // tells the pages already in the file.
    std::atomic<int> written{0};
    report::GenerationOptions options;
    // The counter outlives the callback's use, as withProgress returns only once the file is done.
    options.pageWritten = [&written](int pages) { written = pages; };
    withProgress(
        std::move(options),
        [&](report::GenerationOptions o) { return report::generatePdf(layout_, data_, path, std::move(o)); }, &written);
}

}  // namespace output
