/*
 * Paints the button pictures with QPainter and pairs some of them with icons of the desktop theme.
 * Each picture function passes a lambda to one shared helper, which runs it once per pixel
 * density, so the lambdas work in logical units of a 16 or 24 unit square. themeIcon looks a
 * button name up in a table and offers the drawn picture as the theme icon's fallback. Pictures
 * are drawn anew at each call, and a QGuiApplication has to exist by then because QPixmap needs
 * one.
 */
#include "platform/ui/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace platform::ui {

namespace {

const QColor kNavy(0, 0, 128);

// Runs `draw` twice and collects both results in one icon, from which Qt picks the pixmap that
// suits the screen. A size of 24 gives pixmaps of 24 and 48 pixels.
QIcon drawn(int size, const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap pixmap(size * scale, size * scale);
        // Set before the painter starts, so that its coordinates stay logical: with size 16 and
        // scale 2 the pixmap is 32 pixels wide, yet `draw` still works in 0 to 16.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap holds undefined pixels until it is filled.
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
        // The arrow is fill only; with the door's pen still set it would get a brown outline.
        p.setPen(Qt::NoPen);
        QPainterPath arrow;
        // The shaft runs from y 10.5 to 13.5 and the head from 7 to 17, both centred on 12. It
        // starts inside the door, whose right edge is at x 15, and its tip at 22 lies outside.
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

// Painted from back to front: the body hides the lower edge of the sheet going in, and the sheet
// coming out covers the lower part of the body. Another order would change what overlaps.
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
        // The alpha of 200 lets the page's edge and its lowest line show faintly through the lens.
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(14, 14), 4.5, 4.5);
        // The handle starts at the rim: on the diagonal a radius of 4.5 reaches about 3.2 from the
        // centre at 14, so near 17.2.
        p.drawLine(QPointF(17.3, 17.3), QPointF(21.5, 21.5));
    });
}

QIcon pageArrowIcon(PageArrow arrow) {
    return drawn(16, [arrow](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        const bool left = arrow == PageArrow::First || arrow == PageArrow::Prior;
        // The bar marks the two ends of the document, First and Last; Prior and Next are the bare
        // triangle.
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
        // The bar touches the tip of the triangle: the left one ends at x 5, where the left tip
        // is, and the right one starts at x 11. The two are mirror images about x 8.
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

QIcon okIcon() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(20, 120, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 6.5)}));
    });
}

QIcon cancelIcon() {
    return drawn(24, [](QPainter& p) {
        p.setPen(QPen(QColor(180, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon tickIcon(bool ticked) {
    return drawn(16, [ticked](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        // Unticked, the icon is just the empty box, which is still a non-null icon.
        if (!ticked) return;
        p.setPen(QPen(kNavy, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    });
}

QIcon invertIcon() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(kNavy, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(2.5, 5.5), QPointF(13, 5.5));
        p.drawPolyline(QPolygonF({QPointF(10, 2.5), QPointF(13, 5.5), QPointF(10, 8.5)}));
        p.drawLine(QPointF(13.5, 10.5), QPointF(3, 10.5));
        p.drawPolyline(QPolygonF({QPointF(6, 7.5), QPointF(3, 10.5), QPointF(6, 13.5)}));
    });
}

QIcon calendarIcon() {
    return drawn(16, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        // The strip starts at x 2 and y 3, where the 1 unit wide border centred on 1.5 and 2.5
        // ends, so the border stays visible.
        p.fillRect(QRectF(2, 3, 12, 3), kNavy);  // the month's strip
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        // Twelve day marks: columns start at x 3, 6, 9 and 12, rows at y 7.5, 9.8 and 12.1. The
        // last mark ends at 13.6 by 13.5, inside the frame, so another row or column would need a
        // smaller step.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) p.drawRect(QRectF(3 + column * 3, 7.5 + row * 2.3, 1.6, 1.4));
    });
}

QIcon themeIcon(const QString& buttonName) {
    struct Picture {
        const char* themeName;  // freedesktop icon naming
        // A function rather than a finished icon, so the table keeps no pixmaps; lambdas without
        // captures convert to it.
        QIcon (*own)();
    };
    // Built once, at the first call. The lookup is case-sensitive, which is why B_Imprime and
    // b_imprime each have an entry.
    static const std::map<QString, Picture> pictures = {
        {QStringLiteral("B_Sair"), {"application-exit", exitIcon}},
        {QStringLiteral("B_Imprime"), {"document-print", printerIcon}},
        {QStringLiteral("b_imprime"), {"document-print", printerIcon}},
        {QStringLiteral("B_Visualiza"), {"document-print-preview", previewIcon}},
        {QStringLiteral("B_Localiza"), {"edit-find", findIcon}},
        {QStringLiteral("B_Pesquisa"), {"edit-find", findIcon}},
        {QStringLiteral("b_detalhe"), {"document-properties", previewIcon}},
        {QStringLiteral("B_OK"), {"dialog-ok", okIcon}},
        {QStringLiteral("B_Salvar"), {"document-save", okIcon}},
        {QStringLiteral("B_Cancela"), {"dialog-cancel", cancelIcon}},
        {QStringLiteral("b_SelecionarTodos"), {"edit-select-all", [] { return tickIcon(true); }}},
        {QStringLiteral("b_DesmarcarTodos"), {"edit-clear", [] { return tickIcon(false); }}},
        {QStringLiteral("b_InverterSelecao"), {"object-flip-horizontal", invertIcon}},
    };
    const auto found = pictures.find(buttonName);
    // showIcon ignores the null icon, so a strip button with an unknown name keeps its caption
    // alone.
    if (found == pictures.end()) return {};
    // own() runs before fromTheme is entered, so the fallback is drawn even when the theme has the
    // icon.
    return QIcon::fromTheme(QString::fromLatin1(found->second.themeName), found->second.own());
}

}  // namespace platform::ui
