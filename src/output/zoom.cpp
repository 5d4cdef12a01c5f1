#include "output/zoom.h"

#include <algorithm>
#include <cmath>

namespace output {

const QStringList& zoomEntries() {
    static const QStringList entries{
        QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"), QStringLiteral("Tamanho Normal"),
        QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),
        QStringLiteral("75%"),  QStringLiteral("100%"), QStringLiteral("150%")};
    return entries;
}

std::optional<Zoom> zoomForEntry(const QString& entry) {
    if (entry == QLatin1String("Largura da Página")) return Zoom{ZoomMode::PageWidth, 100};
    if (entry == QLatin1String("Página Inteira")) return Zoom{ZoomMode::WholePage, 100};
    if (entry == QLatin1String("Tamanho Normal")) return Zoom{ZoomMode::Percentage, 100};
    for (int percentage : {10, 25, 50, 75, 100, 150})
        if (entry == QStringLiteral("%1%").arg(percentage)) return Zoom{ZoomMode::Percentage, percentage};
    return std::nullopt;
}

QSize pageSizeOnScreen(const Zoom& zoom, double widthMm, double heightMm, QSize area, int space, double dpiX,
                       double dpiY) {
    if (widthMm <= 0 || heightMm <= 0) return {1, 1};
    const double availableWidth = std::max(1, area.width() - 2 * space);
    const double availableHeight = std::max(1, area.height() - 2 * space);
    double width = 0;
    double height = 0;
    switch (zoom.mode) {
        case ZoomMode::PageWidth:
            width = availableWidth;
            height = width * heightMm / widthMm;
            break;
        case ZoomMode::WholePage: {
            const double scale = std::min(availableWidth / widthMm, availableHeight / heightMm);
            width = widthMm * scale;
            height = heightMm * scale;
            break;
        }
        case ZoomMode::Percentage:
            width = widthMm / 25.4 * dpiX * zoom.percentage / 100.0;
            height = heightMm / 25.4 * dpiY * zoom.percentage / 100.0;
            break;
    }
    return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height)))};
}

}  // namespace output
