/*
 * Sends a complete document to a QPrinter: print() sets the paper, asks pagesToPrint() for the
 * page indexes and paints each into the same target rectangle. Paper and margins are set before
 * the painter begins, since they cannot be relied on to change during a job.
 */
#include "platform/report/printer_output.h"

#include "platform/report/generator.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <stdexcept>

namespace platform::report {

namespace {

// The paper as a page size; a paper within half a millimetre of a standard one
// is that standard size, so printers pick the right tray.
QPageSize pageSizeOf(const Document& document) {
    const QSizeF paper(document.paperWidthMm(), document.paperHeightMm());
    const QPageSize::PageSizeId id = QPageSize::id(paper, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) {
        const QSizeF standard = QPageSize::size(id, QPageSize::Millimeter);
        if (std::abs(standard.width() - paper.width()) < 0.5 && std::abs(standard.height() - paper.height()) < 0.5)
            return QPageSize(id);
    }
    return QPageSize(paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

QPageLayout::Orientation orientationOf(const Document& document) {
    return document.orientation() == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The report's page at its own size in device pixels, from the paper's corner:
// drawn one to one even when the paper is the nearest standard size.
QRectF pageRect(const Document& document, const QPaintDevice& device) {
    // Millimetres to inches to device pixels: 254 mm at 600 dpi make 6000.
    return QRectF(0, 0, document.pageWidthMm() / 25.4 * device.logicalDpiX(),
                  document.pageHeightMm() / 25.4 * device.logicalDpiY());
}

}  // namespace

std::vector<int> pagesToPrint(const QPrinter& printer, int count, int currentPageIndex) {
    std::vector<int> pages;
    if (printer.printRange() == QPrinter::CurrentPage) {
        // An index outside the document leaves the list empty, and print() then does nothing.
        if (currentPageIndex >= 0 && currentPageIndex < count) pages.push_back(currentPageIndex);
    } else if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty()) {
        // Printer ranges count from 1 and indexes from 0: the range 2-3 gives 1 and 2. Numbers
        // past the last page drop out.
        for (int i = 0; i < count; ++i)
            if (printer.pageRanges().contains(i + 1)) pages.push_back(i);
    } else {
        for (int i = 0; i < count; ++i) pages.push_back(i);
    }
    return pages;
}

void print(const Document& document, QPrinter& printer, int currentPageIndex, const OutputProgress& progress) {
    requireComplete(document);
    // Together with the zero margins below, this puts the origin at the paper's corner, where
    // pageRect() starts.
    printer.setFullPage(true);
    printer.setDocName(document.info().title.isEmpty() ? document.documentName() : document.info().title);
    printer.setPageLayout(QPageLayout(pageSizeOf(document), orientationOf(document), QMarginsF(0, 0, 0, 0)));

    const std::vector<int> pages = pagesToPrint(printer, document.pageCount(), currentPageIndex);
    // Leaves before begin(), so no empty job is started.
    if (pages.empty()) return;
    // A printer that makes copies itself gets one pass. Otherwise the whole set is repeated: 3
    // copies of 2 pages make 6 paintings, in the order 1 2 1 2 1 2.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());

    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão em \"" + printer.printerName().toStdString() +
                                 "\".");
    const QRectF target = pageRect(document, printer);
    const int toDo = copies * int(pages.size());
    int done = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (int index : pages) {
            // begin() has already opened the first page, so a new one is asked for only from the
            // second on.
            if (done > 0 && !printer.newPage()) throw std::runtime_error("A impressora recusou uma nova página.");
            document.paintPage(index, painter, target);
            ++done;
            // A true result cancels; the job is aborted before the exception leaves.
            if (progress && progress(done, toDo)) {
                printer.abort();
                throw GenerationCancelled();
            }
        }
    }
    painter.end();
}

}  // namespace platform::report
