#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace output {

// How the viewer sizes a page: to the width of its area, whole in its area,
// or at a percentage of the paper's real size on the screen.
enum class ZoomMode { PageWidth, WholePage, Percentage };

struct Zoom {
    ZoomMode mode = ZoomMode::PageWidth;
    int percentage = 100;  // used by ZoomMode::Percentage
    friend bool operator==(const Zoom&, const Zoom&) = default;
};

// The entries of the preview's zoom list, in order.
const QStringList& zoomEntries();
// The zoom an entry of that list stands for; nullopt for any other text.
std::optional<Zoom> zoomForEntry(const QString& entry);

// The zoom list's entry a step closer (steps > 0) or farther (steps < 0)
// from a page shown at `shownPercentage` of its real size: the next
// percentage entry past it ("150%" at most, "10%" at least).
QString zoomEntryAfterStep(double shownPercentage, int steps);

// The page's size in pixels for an area of `area` pixels with `space` pixels
// around the page, a paper of widthMm x heightMm and a screen of dpiX x dpiY
// dots per inch. Never smaller than 1 x 1.
QSize pageSizeOnScreen(const Zoom& zoom, double widthMm, double heightMm, QSize area, int space, double dpiX,
                       double dpiY);

}  // namespace output
