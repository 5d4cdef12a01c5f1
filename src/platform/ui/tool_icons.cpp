#include "output/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace output {

namespace {

const QColor kNavy(0, 0, 128);

QIcon drawn(int size, const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        draw(painter);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

QIcon exitIcon() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(90, 60, 30), 1.5));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(4, 3, 11, 18));  // the door
        p.setBrush(kNavy);
        p.setPen(Qt::NoPen);
        QPainterPath arrow;
        arrow.moveTo(12, 10.5);
        arrow.lineTo(17, 10.5);
        arrow.lineTo(17, 7);
        arrow.lineTo(22, 12);
        arrow.lineTo(17, 17);
        arrow.lineTo(17, 13.5);
        arrow.lineTo(12, 13.5);
        arrow.closeSubpath();
        p.drawPath(arrow);
    });
}

QIcon printerIcon() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2.5, 10, 7));  // paper in
        p.setBrush(QColor(170, 170, 180));
        p.drawRoundedRect(QRectF(2.5, 9, 19, 8), 1.5, 1.5);  // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 14, 12, 7.5));  // paper out
        p.setPen(QPen(kNavy, 1));
        p.drawLine(QPointF(8, 17), QPointF(16, 17));
        p.drawLine(QPointF(8, 19.5), QPointF(14, 19.5));
    });
}

QIcon previewIcon() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2.5, 13, 18));
        p.setPen(QPen(kNavy, 1));
        for (double y : {6.0, 9.0, 12.0}) p.drawLine(QPointF(5.5, y), QPointF(13.5, y));
        p.setPen(QPen(QColor(40, 40, 40), 2));
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(14, 14), 4.5, 4.5);
        p.drawLine(QPointF(17.3, 17.3), QPointF(21.5, 21.5));
    });
}

QIcon pageArrowIcon(PageArrow arrow) {
    return drawn(16, [arrow](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        const bool left = arrow == PageArrow::First || arrow == PageArrow::Prior;
        const bool bar = arrow == PageArrow::First || arrow == PageArrow::Last;
        QPainterPath triangle;
        if (left) {
            triangle.moveTo(11, 3);
            triangle.lineTo(11, 13);
            triangle.lineTo(5, 8);
        } else {
            triangle.moveTo(5, 3);
            triangle.lineTo(5, 13);
            triangle.lineTo(11, 8);
        }
        triangle.closeSubpath();
        p.drawPath(triangle);
        if (bar) p.drawRect(left ? QRectF(3, 3, 2, 10) : QRectF(11, 3, 2, 10));
    });
}

QIcon findIcon() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(40, 40, 40), 1.6));
        p.setBrush(QColor(200, 225, 255));
        p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
        p.setPen(QPen(QColor(40, 40, 40), 2.2));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    });
}

}  // namespace output
