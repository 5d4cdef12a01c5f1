/*
 * Paints the error dialog's two pictures with QPainter at literal pixel positions. Both functions
 * fill a new pixmap and then paint from back to front, so later shapes cover earlier ones. Nothing
 * is cached or shared: a call returns a fresh picture. The inner coordinates do not follow
 * kBackgroundSize or kIconSize, so a change of size means moving the shapes too.
 */
#include "errors/error_dialog_art.h"

#include "platform/ui/fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace errors {

namespace {
const QColor kFrame(0x9A, 0xAE, 0xC8);
const QColor kBandTop(0xDC, 0xE6, 0xF4);
const QColor kBandBottom(0xF4, 0xF7, 0xFC);
const QColor kRule(0xD5, 0xDE, 0xEA);
// The band covers x = 0 to 145; the vertical rule is drawn at x = 146, just right of it.
constexpr int kBandWidth = 146;
}  // namespace

QPixmap errorBackground() {
    QPixmap picture(kBackgroundSize);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, kBackgroundSize.height());
    band.setColorAt(0, kBandTop);
    band.setColorAt(1, kBandBottom);
    p.fillRect(QRect(0, 0, kBandWidth, kBackgroundSize.height()), band);

    // Two faint rings inside the band, cut by its edges.
    p.setClipRect(QRect(0, 0, kBandWidth, kBackgroundSize.height()));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the radius: 85 with a 14 pixel pen covers radii 78 to 92, so around x
    // = 40 this ring runs past the left edge and the clip cuts it.
    p.setPen(QPen(QColor(255, 255, 255, 150), 14));
    p.drawEllipse(QPointF(40, 160), 85, 85);
    p.setPen(QPen(QColor(255, 255, 255, 110), 8));
    p.drawEllipse(QPointF(118, 38), 52, 52);
    // Clipping must end before the rule at x = 146, which lies outside the clipped area, as does
    // the title.
    p.setClipping(false);

    p.setPen(QPen(kRule, 1));
    p.drawLine(kBandWidth, 0, kBandWidth, kBackgroundSize.height());
    p.drawLine(159, 164, 464, 164);

    QFont title = platform::ui::windowFont();
    title.setPointSize(12);
    title.setBold(true);
    p.setFont(title);
    p.setPen(platform::ui::navy());
    p.drawText(QRect(226, 24, 238, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Mensagem"));

    // Without antialiasing the one-pixel frame falls on whole pixels instead of blurring.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kFrame, 1));
    // A one-pixel pen paints one pixel beyond the given size, so a height of 207 covers rows 0 to
    // 207 and leaves row 208 outside the frame.
    p.drawRect(0, 0, kBackgroundSize.width() - 1, kBackgroundSize.height() - 2);  // the client area is 208 high
    return picture;
}

QPixmap errorIcon() {
    QPixmap picture(kIconSize);
    // A new pixmap's content is undefined, so the ground has to be cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF disc(2, 2, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The shadow is the same disc 1.5 pixels lower; the red disc painted next leaves just its
    // lower edge visible.
    p.drawEllipse(disc.translated(0, 1.5));
    QRadialGradient fill(disc.center() - QPointF(7, 9), 34);
    fill.setColorAt(0, QColor(0xF2, 0x7A, 0x6E));
    fill.setColorAt(1, QColor(0xB8, 0x2E, 0x26));
    p.setBrush(fill);
    p.setPen(QPen(QColor(0x9C, 0x24, 0x1E), 1));
    p.drawEllipse(disc);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bar narrows from 7 pixels at the top to 4 at the bottom, centred on x = 24 like the disc
    // and the dot.
    QPainterPath bar;
    bar.moveTo(20.5, 11);
    bar.lineTo(27.5, 11);
    bar.lineTo(26, 30);
    bar.lineTo(22, 30);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(24, 36), 3.6, 3.6);
    return picture;
}

}  // namespace errors
