/*
 * Turns a finished document into files: chosen pages go one by one to a PdfWriter, while a single
 * page is painted onto an in-memory image and encoded as PNG. Both routes put their closing step,
 * finish() or commit(), last, so an exception on the way skips it. Only the PDF route checks here
 * that the document is complete.
 */
#include "platform/report/output.h"

#include "platform/core/output_file.h"
#include "platform/report/generator.h"
#include "platform/report/pdf_writer.h"

#include <QBuffer>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace platform::report {

void requireComplete(const Document& document) {
    if (!document.isComplete()) throw std::runtime_error("O relatório ainda não terminou de ser gerado.");
}

void writePdf(const Document& document, const QString& path, const std::vector<int>& pages,
              const OutputProgress& progress) {
    requireComplete(document);
    std::vector<int> chosen = pages;
    if (chosen.empty())
        for (int i = 0; i < document.pageCount(); ++i) chosen.push_back(i);
    PdfWriter writer(path, document);
    for (std::size_t done = 0; done < chosen.size(); ++done) {
        writer.addPage(document.page(chosen[done]));
        // Asked after the page is added, so a cancel on the last page still throws before
        // finish().
        if (progress && progress(int(done) + 1, int(chosen.size()))) throw GenerationCancelled();
    }
    writer.finish(document.pageCount());
}

QImage renderPage(const Document& document, int pageIndex, double dpi) {
    // There are 25.4 mm to the inch: a page 210 mm wide at 150 dpi gives 1240.16, hence 1240
    // pixels.
    const int width = int(std::lround(document.pageWidthMm() / 25.4 * dpi));
    const int height = int(std::lround(document.pageHeightMm() / 25.4 * dpi));
    QImage image(width, height, QImage::Format_RGB32);
    // QImage keeps its resolution per metre: 150 dpi becomes 5906.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has uninitialised pixels, so the fill must come before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    document.paintPage(pageIndex, painter, QRectF(0, 0, width, height));
    return image;
}

void writePng(const Document& document, int pageIndex, const QString& path, double dpi) {
    const QImage image = renderPage(document, pageIndex, dpi);
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding goes to memory first, so a failure here throws before the output file is opened.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw std::runtime_error("Não foi possível gerar a imagem \"" + path.toStdString() + "\".");
    OutputFile file(path);  // no partial image is ever left in a plain file
    file.write(std::string_view(png.constData(), std::size_t(png.size())));
    file.commit();
}

}  // namespace platform::report
