/*
 * Draws a laid-out document page by page into a PDF with QPainter, scaling its micrometre
 * positions to device pixels. On each page the shapes go first, then the texts and page variables,
 * so that text lies on top of fills and images. A QFont is built once per style index and reused
 * for the whole document.
 */
#include "straight_pdf.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <map>

#include "platform/report/font_face.h"

using namespace platform::report;

void writeStraightPdf(const Document& document, const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the corner of the sheet.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // An inch has 25400 micrometres: at 1200 dpi the 210000 of an A4 width become about 9921
    // pixels.
    const double px = writer.resolution() / 25400.0;  // device pixels per micrometre
    std::map<int, QFont> fonts;
    // The returned reference stays good while more fonts are added, because a std::map does not
    // move its entries.
    auto fontFor = [&](int styleIndex) -> const QFont& {
        auto it = fonts.find(styleIndex);
        if (it == fonts.end()) {
            const TextStyle& style = document.style(styleIndex);
            const QRawFont& raw = FontRegistry::instance().face(style.face).rawFont(style.pointSize);
            QFont font(raw.familyName());
            font.setStyleName(raw.styleName());
            font.setPointSizeF(style.pointSize);
            font.setKerning(false);
            it = fonts.emplace(styleIndex, font).first;
        }
        return it->second;
    };
    for (int i = 0; i < document.pageCount(); ++i) {
        // The writer begins with a page already open, so only later pages need a new one.
        if (i > 0) writer.newPage();
        const Page& page = document.page(i);
        for (const Shape& shape : page.shapes) {
            const QRectF box(shape.x * px, shape.y * px, shape.width * px, shape.height * px);
            if (shape.kind == Shape::Kind::Line) {
                QPen pen(QColor::fromRgba(shape.color));
                // A line's thickness is the height of its box, and it runs along the box's
                // vertical middle.
                pen.setWidthF(box.height());
                painter.setPen(pen);
                painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
            } else if (shape.kind == Shape::Kind::Rect) {
                painter.fillRect(box, QColor::fromRgba(shape.color));
            } else {
                painter.drawImage(box, document.image(shape.image));
            }
        }
        // A line shape may have left its own colour and width in the pen.
        painter.setPen(Qt::black);
        for (const TextRun& run : page.texts) {
            painter.setFont(fontFor(run.style));
            painter.drawText(QPointF(run.x * px, run.baseline * px), page.text(run).toString());
        }
        for (const PageVariable& variable : page.variables) {
            painter.setFont(fontFor(variable.style));
            painter.drawText(QPointF(variable.left * px, variable.baseline * px), document.variableText(variable));
        }
    }
    painter.end();
}
