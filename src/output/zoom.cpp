/*
 * Links the texts of the preview's zoom list to zoom settings, and turns a setting into a page
 * size in pixels. Stepping derives its percentages from the same list, so the text it returns is
 * always an entry that zoomForEntry recognises. Sizing depends only on its arguments.
 */
#include "output/zoom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace output {

const QStringList& zoomEntries() {
    static const QStringList entries{QStringLiteral("Largura da Página"),
                                     QStringLiteral("Página Inteira"),
                                     QStringLiteral("Tamanho Normal"),
                                     QStringLiteral("10%"),
                                     QStringLiteral("25%"),
                                     QStringLiteral("50%"),
                                     QStringLiteral("75%"),
                                     QStringLiteral("100%"),
                                     QStringLiteral("150%")};
    return entries;
}

std::optional<Zoom> zoomForEntry(const QString& entry) {
    // Parallel to zoomEntries(): the same index names the same zoom, so an entry added, removed or
    // moved there needs the same change here.
    static const Zoom zooms[] = {{ZoomMode::PageWidth, 100}, {ZoomMode::WholePage, 100},  {ZoomMode::Percentage, 100},
                                 {ZoomMode::Percentage, 10}, {ZoomMode::Percentage, 25},  {ZoomMode::Percentage, 50},
                                 {ZoomMode::Percentage, 75}, {ZoomMode::Percentage, 100}, {ZoomMode::Percentage, 150}};
    const qsizetype index = zoomEntries().indexOf(entry);
    if (index < 0) return std::nullopt;
    return zooms[index];
}

QString zoomEntryAfterStep(double shownPercentage, int steps) {
    // "Tamanho Normal" and "100%" both stand for 100, so repeats are dropped; sorting then gives
    // 10, 25, 50, 75, 100, 150, whatever the list's order.
    std::vector<int> percentages;
    for (const QString& entry : zoomEntries())
        if (const auto zoom = zoomForEntry(entry);
            zoom && zoom->mode == ZoomMode::Percentage &&
            std::find(percentages.begin(), percentages.end(), zoom->percentage) == percentages.end())
            percentages.push_back(zoom->percentage);
    std::sort(percentages.begin(), percentages.end());
    constexpr double kSame = 0.5;  // a percentage this close is the one shown
    // Starts at the end of the range in the direction of the step, which is the answer when no
    // entry lies beyond the shown percentage. Only the sign of steps counts: one call moves one
    // entry.
    int chosen = steps > 0 ? percentages.back() : percentages.front();
    if (steps > 0) {
        // The margin keeps a rounded size from counting as a step: shown at 74.8, a step up skips
        // 75 and gives 100. From 60 it gives 75.
        for (int p : percentages)
            if (p > shownPercentage + kSame) {
                chosen = p;
                break;
            }
    } else if (steps < 0) {
        // Walked from the largest down, so the first match is the nearest smaller entry: 60 gives
        // 50.
        for (auto p = percentages.rbegin(); p != percentages.rend(); ++p)
            if (*p < shownPercentage - kSame) {
                chosen = *p;
                break;
            }
    }
    return QStringLiteral("%1%").arg(chosen);
}

QSize pageSizeOnScreen(const Zoom& zoom, double widthMm, double heightMm, QSize area, int space, double dpiX,
                       double dpiY) {
    // Also keeps the divisions by the paper's size below from dividing by zero.
    if (widthMm <= 0 || heightMm <= 0) return {1, 1};
    // The space is taken off both sides; an area smaller than its margins still counts as one
    // pixel.
    const double availableWidth = std::max(1, area.width() - 2 * space);
    const double availableHeight = std::max(1, area.height() - 2 * space);
    double width = 0;
    double height = 0;
    switch (zoom.mode) {
        case ZoomMode::PageWidth:
            width = availableWidth;
            // The height follows the paper's proportions and may exceed the area.
            height = width * heightMm / widthMm;
            break;
        case ZoomMode::WholePage: {
            // The smaller ratio is the one at which both sides fit. A 210 x 297 mm paper with 800
            // x 660 pixels available has ratios of about 3.81 and 2.22, so it becomes 467 x 660.
            const double scale = std::min(availableWidth / widthMm, availableHeight / heightMm);
            width = widthMm * scale;
            height = heightMm * scale;
            break;
        }
        case ZoomMode::Percentage:
            // Millimetres to inches to pixels: 210 mm at 96 dpi and 100% is 793.7, rounded to 794.
            width = widthMm / 25.4 * dpiX * zoom.percentage / 100.0;
            height = heightMm / 25.4 * dpiY * zoom.percentage / 100.0;
            break;
    }
    return {std::max(1, int(std::lround(width))), std::max(1, int(std::lround(height)))};
}

}  // namespace output
