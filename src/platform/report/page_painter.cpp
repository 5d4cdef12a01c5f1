// Drawing a page's display list with a QPainter: the screen, images and
// printers. Text is drawn as glyph runs placed with the engine's own advances,
// one run per text style, so every device puts each glyph at the same place.
#include <QGlyphRun>
#include <QPen>
#include <QRawFont>

#include "platform/report/document.h"
#include "platform/report/font_face.h"
#include "platform/report/page_device.h"

namespace platform::report {

namespace {

// Glyphs of one text style gathered across the whole page, with their baseline positions in
// points. Both lists grow together: entry i of one belongs to entry i of the other.
struct StyleBatch {
    int style = -1;
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// Shapes are painted as they arrive, while texts and variables only collect in batches_ until
// flush(). paint() does both steps; walking a page without the flush would leave its text undrawn.
class PagePainter : public PageDevice {
public:
    PagePainter(const Document& document, QPainter& painter) : document_(document), painter_(painter) {}

    void paint(const Page& page) {
        walkPage(page, *this);
        flush();
    }

    void text(const TextRun& run, QStringView characters) override {
        addRun(run.style, characters, run.x, run.baseline);
    }

    void rectangle(const Shape& shape) override { painter_.fillRect(boxOf(shape), QColor::fromRgba(shape.color)); }

    void image(const Shape& shape) override { painter_.drawImage(boxOf(shape), document_.image(shape.image)); }

    void line(const Shape& shape) override {
        const QRectF box = boxOf(shape);
        // A line is stored as a box: the longer side gives its direction, the shorter its weight.
        // A square box counts as horizontal.
        const bool horizontal = shape.width >= shape.height;
        const double weight = horizontal ? box.height() : box.width();
        QPen pen(QColor::fromRgba(shape.color));
        // Qt's default square cap would lengthen the line by half its weight at each end.
        pen.setCapStyle(Qt::FlatCap);
        // A stroke thinner than a device pixel is drawn one pixel wide, so
        // thin rules do not vanish on screen.
        const double deviceWeight = weight * painter_.deviceTransform().m22();
        // Width 0 is Qt's cosmetic pen, one device pixel at any scale. At 96 pixels per inch a
        // point is 1.33 pixels, so a 0.5 pt line measures 0.67 and gets that pen, while a 1 pt
        // line keeps its weight.
        pen.setWidthF(deviceWeight < 1.0 ? 0.0 : weight);
        painter_.setPen(pen);
        if (horizontal) {
            // A stroke is centred on its path, so the path runs half the weight inside the box for
            // the stroke to cover it exactly.
            const double y = box.top() + weight / 2;
            painter_.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        } else {
            const double x = box.left() + weight / 2;
            painter_.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        }
    }

    void variable(const PageVariable& variable) override {
        const QString text = document_.variableText(variable);
        if (text.isEmpty()) return;
        const TextStyle& style = document_.style(variable.style);
        FontFace& face = FontRegistry::instance().face(style.face);
        // A text run carries its x ready, but a variable's text is known only now, so its width is
        // measured here to place it in the box.
        const Micrometres width = face.toMicrometres(face.widthUnits(text), style.pointSize);
        addRun(variable.style, text, alignedLeft(variable.left, variable.width, width, variable.alignment),
               variable.baseline);
    }

private:
    static double pt(double micrometres) { return micrometresToPoints(micrometres); }
    static QRectF boxOf(const Shape& shape) {
        return QRectF(pt(shape.x), pt(shape.y), pt(shape.width), pt(shape.height));
    }

    // Finds the batch of a style or adds an empty one. The reference holds only until another
    // style is added, since push_back may move the batches.
    StyleBatch& batchFor(int style) {
        for (StyleBatch& batch : batches_)
            if (batch.style == style) return batch;
        batches_.push_back(StyleBatch{style, {}, {}});
        return batches_.back();
    }

    void addRun(int styleIndex, QStringView text, Micrometres x, Micrometres baseline) {
        const TextStyle& style = document_.style(styleIndex);
        FontFace& face = FontRegistry::instance().face(style.face);
        StyleBatch& batch = batchFor(styleIndex);
        // Font units to points: at 10 pt with 2048 units per em, an advance of 1024 moves the
        // position by 5 pt.
        const double scale = style.pointSize / face.unitsPerEm();
        double position = pt(x);
        const double y = pt(baseline);
        forEachCodePoint(text, [&](char32_t c, qsizetype, int) {
            batch.glyphs.append(face.glyph(c));
            // The position is stored before it moves on, so the first glyph sits at x; the sum
            // stays unrounded, so long runs do not drift.
            batch.positions.append(QPointF(position, y));
            position += face.advance(c) * scale;
        });
    }

    // Draws each batch with one call, in the order the styles were first used. Positions are
    // already page coordinates, hence the zero origin.
    void flush() {
        for (StyleBatch& batch : batches_) {
            const TextStyle& style = document_.style(batch.style);
            QGlyphRun run;
            run.setRawFont(FontRegistry::instance().face(style.face).rawFont(style.pointSize));
            run.setGlyphIndexes(batch.glyphs);
            run.setPositions(batch.positions);
            painter_.setPen(QColor::fromRgba(style.color));
            painter_.drawGlyphRun(QPointF(0, 0), run);
        }
        batches_.clear();
    }

    const Document& document_;
    QPainter& painter_;
    std::vector<StyleBatch> batches_;
};

}  // namespace

void Document::paintPage(int index, QPainter& painter, const QRectF& target) const {
    const Page& p = page(index);
    const double widthPt = pageWidthMm_ * kPointsPerMillimetre;
    const double heightPt = pageHeightMm_ * kPointsPerMillimetre;
    painter.save();
    // Translating before scaling keeps the offset in the caller's units. After both, the page is
    // drawn in points: 595 pt on a target 1240 wide gives about 2.08 units per point.
    painter.translate(target.topLeft());
    painter.scale(target.width() / widthPt, target.height() / heightPt);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PagePainter(*this, painter).paint(p);
    painter.restore();
}

void Document::paintPage(int index, QPainter& painter) const {
    const QPaintDevice* device = painter.device();
    // Without a device, 72 dpi makes one painter unit equal one point.
    const double dpiX = device != nullptr ? device->logicalDpiX() : 72.0;
    const double dpiY = device != nullptr ? device->logicalDpiY() : 72.0;
    paintPage(index, painter, QRectF(0, 0, pageWidthMm_ / 25.4 * dpiX, pageHeightMm_ / 25.4 * dpiY));
}

}  // namespace platform::report
