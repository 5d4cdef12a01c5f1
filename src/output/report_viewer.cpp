/*
 * Lays out a report page by page and shows the pages as one scrolling strip. generate() takes a
 * generator from the report and shares its document; a timer then advances the generator in short
 * slices, while page moves, the wheel and printing can pull pages in sooner. A live generator_
 * means more pages may come, and document_ outlives it so the pages stay readable. relayout()
 * turns zoom and page count into scroll ranges, and must run before scrolling to new pages because
 * the bars clamp to their range. Scrolling by the user changes current_, while the code's own
 * scrolling suspends that through following_.
 */
#include "output/report_viewer.h"

#include "output/printable_report.h"
#include "platform/core/abort.h"
#include "platform/report/document.h"
#include "platform/report/generator.h"
#include "platform/ui/guard.h"
#include "platform/ui/progress.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace output {

namespace report = platform::report;

namespace {
// Time given to laying out pages between two rounds of events.
constexpr qint64 kSliceMilliseconds = 40;

const QColor kBackground(160, 160, 160);  // around the page
}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("ppViewer1"));
    setFocusPolicy(Qt::NoFocus);
    // The page is sized from the viewport, so a bar that came and went as pages were added would
    // change the width available to it.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(kScrollIncrement);
    horizontalScrollBar()->setSingleStep(kScrollIncrement);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, kBackground);
    palette.setColor(QPalette::Base, kBackground);
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    // A zero interval fires once the pending events are handled, so input and painting get their
    // turn between slices.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, [this] { platform::ui::guarded(this, [this] { generateSlice(); }); });
}

// Defined here because the header only declares Generator, and unique_ptr needs the full type to
// delete it.
ReportViewer::~ReportViewer() = default;

// Generation stops before the report is swapped, so no slice can run for the old one. Highlights
// go too, as their page numbers belong to the old document.
void ReportViewer::setReport(PrintableReport* report) {
    stopGeneration();
    highlights_.clear();
    currentHighlight_ = -1;
    report_ = report;
    document_.reset();
    current_ = -1;
    cache_.clear();
    setStatus(QString());
    relayout();
}

int ReportViewer::pageCount() const { return document_ ? document_->pageCount() : 0; }

bool ReportViewer::isComplete() const { return document_ && document_->isComplete(); }

void ReportViewer::generate() {
    if (!report_) throw std::logic_error("Nenhum relatório foi entregue à visualização.");
    stopGeneration();
    document_.reset();
    current_ = -1;
    cache_.clear();
    highlights_.clear();
    currentHighlight_ = -1;
    report::GenerationOptions options;
    options.status = [this](const QString& status) { setStatus(status); };
    generator_ = report_->startGeneration(std::move(options));
    // Shared with the generator: pages show up here as they are laid out, and remain after the
    // generator is dropped.
    document_ = generator_->document();
    try {
        // The first page is laid out outside the timer so that its error reaches the caller; false
        // means that nothing is left to lay out.
        if (!generator_->advance(1)) generationEnded();
    } catch (...) {
        generator_.reset();
        throw;
    }
    // A report that ended in that first step has no generator any more and needs no timer.
    if (generator_) slices_.start();
    showPage(0, true);
}

void ReportViewer::generateSlice() {
    if (!generator_) {
        slices_.stop();
        return;
    }
    // The clock is read between pages, so a slice lays out at least one page and may overrun by
    // one. Pages of 15 ms each give three: the checks at 0, 15 and 30 ms pass, the one at 45 ms
    // ends the slice.
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    while (more && clock.elapsed() < kSliceMilliseconds) more = advanceOrStop(1);
    if (!more) {
        generationEnded();
        return;
    }
    relayout();  // the strip grows by the pages laid out
    viewport()->update();
}

bool ReportViewer::advanceOrStop(int pages) {
    try {
        return generator_->advance(pages);
    } catch (...) {
        // The generator must go before refreshStatus(), which does nothing while one exists; the
        // status then counts the pages that were kept.
        stopGeneration();
        refreshStatus();
        throw;
    }
}

void ReportViewer::finishGeneration() {
    if (!generator_) return;
    // A long report shows the pages laid out in the progress window. Its
    // "Cancelar" ends the wait silently; the pages laid out stay and the
    // rest goes on being laid out between events.
    slices_.stop();
    // Runs on every way out, but restarts the timer only after a cancel: at the end of the report
    // or after a failure generator_ is already null.
    const auto resumeSlices = qScopeGuard([this] {
        if (generator_) slices_.start();
    });
    platform::ui::Progress progress(QStringLiteral("Relatório"), window());
    while (generator_) {
        if (!advanceOrStop(1)) {
            generationEnded();
            break;
        }
        progress.report(status_);
        // The exception also leaves lastPage() and print(), so a cancelled wait neither turns the
        // page nor prints.
        if (progress.cancelRequested()) platform::abort();
    }
}

// document_ is kept, so the pages laid out so far can still be read.
void ReportViewer::stopGeneration() {
    slices_.stop();
    generator_.reset();
}

void ReportViewer::generationEnded() {
    slices_.stop();
    generator_.reset();
    cache_.clear();  // the total page count prints now
    relayout();
    refreshStatus();
    viewport()->update();
}

// Ends when the page exists or the report runs out. With 3 pages laid out, index 5 goes on until
// there are 6; false means the report is shorter. Passing pageCount() asks for one more page.
bool ReportViewer::ensurePage(int index) {
    while (index >= pageCount() && generator_)
        if (!advanceOrStop(1)) generationEnded();
    return index < pageCount();
}

void ReportViewer::showPage(int index, bool announce) {
    if (pageCount() == 0) {
        current_ = -1;
        relayout();
        if (announce) emit pageChanged();
        return;
    }
    // The order matters: relayout() makes an empty strip while current_ is negative, and
    // scrollTo() can only reach what the new range covers. A last page too short to reach the top
    // of the view still stays current, since scrollTo() suspends following.
    index = std::clamp(index, 0, pageCount() - 1);
    const bool turned = index != current_;
    current_ = index;
    relayout();
    scrollTo(slotTop(index));
    refreshStatus();
    viewport()->update();
    if (turned || announce) emit pageChanged();
}

void ReportViewer::firstPage() { showPage(0, false); }

// On the first page this scrolls back to its top.
void ReportViewer::priorPage() { showPage(std::max(0, current_ - 1), false); }

void ReportViewer::nextPage() {
    // Past the last page nothing happens, not even a scroll.
    if (ensurePage(current_ + 1)) showPage(current_ + 1, false);
}

void ReportViewer::lastPage() {
    finishGeneration();
    showPage(pageCount() - 1, false);
}

void ReportViewer::gotoPage(int pageNo) {
    // Raising to 1 before subtracting keeps 0 and negative numbers at index 0. In a 12-page report
    // 99 becomes index 98, which showPage() brings down to 11.
    const int wanted = std::max(pageNo, 1) - 1;
    ensurePage(wanted);
    // Announced also when the page stays, so a page box showing another
    // number is put right.
    showPage(wanted, true);
}

void ReportViewer::setZoom(const Zoom& zoom) {
    zoom_ = zoom;
    // The painted pages need no clearing here: pagePixmap() drops them when it sees another size.
    relayoutKeepingPlace();
    viewport()->update();
}

bool ReportViewer::print() {
    if (!report_) throw std::logic_error("Nenhum relatório foi entregue à visualização.");
    finishGeneration();
    // The preview always offers printing to a PDF file, as the report windows do.
    const bool allowed = report_->allowPrintToFile;
    report_->allowPrintToFile = true;
    // Puts the report's own setting back even if printing throws.
    const auto restore = qScopeGuard([this, allowed] { report_->allowPrintToFile = allowed; });
    // The pages shown are printed as they are: no second run of the report.
    const bool printed = report_->printOnPrinter(window(), std::max(current_, 0), document_);
    viewport()->update();
    return printed;
}

int ReportViewer::clientHeight() const { return viewport()->height(); }

int ReportViewer::pageScroll() const { return current_ < 0 ? 0 : verticalScrollBar()->value() - slotTop(current_); }

int ReportViewer::pageScrollBottom() const {
    // A 1000-pixel page in a 600-pixel view gives 1000 + 60 - 600 = 460, where the space below the
    // page just shows.
    return std::max(0, pageSize_.height() + 2 * kPageSpace - viewport()->height());
}

void ReportViewer::scrollInPage(int position) {
    if (current_ >= 0) scrollTo(slotTop(current_) + position);
}

void ReportViewer::scrollTo(int position) {
    // setValue() calls scrollContentsBy() at once, and followView() would then replace the page
    // the caller has just set.
    following_ = false;
    const auto follow = qScopeGuard([this] { following_ = true; });
    verticalScrollBar()->setValue(position);
}

void ReportViewer::followView() {
    if (!following_ || pageCount() == 0) return;
    // The page that takes up most of the view; the first of equals.
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    int best = current_, bestHeight = -1;
    // With 1000-pixel pages a slot is 1030. A view from 800 to 1400 starts at slot 0, which shows
    // 230 pixels, while slot 1 shows 340 and wins. A page of which only the space above is in view
    // gets a negative height, and the strict comparison keeps the first of equals.
    for (int index = std::max(0, top / slotHeight()); index < pageCount() && slotTop(index) < bottom; ++index) {
        const int pageTop = slotTop(index) + kPageSpace;
        const int shown = std::min(bottom, pageTop + pageSize_.height()) - std::max(top, pageTop);
        if (shown > bestHeight) {
            best = index;
            bestHeight = shown;
        }
    }
    if (best == current_) return;
    current_ = best;
    refreshStatus();
    emit pageChanged();
}

void ReportViewer::setStatus(const QString& status) {
    // An unchanged text emits nothing, so listeners hear only real changes.
    if (status == status_) return;
    status_ = status;
    emit statusChanged();
}

void ReportViewer::refreshStatus() {
    if (generator_ || !document_) return;  // the engine reports while it lays out
    if (pageCount() == 0) {
        setStatus(QString());
        return;
    }
    setStatus(QStringLiteral("Página %1 de %2").arg(absolutePageNo()).arg(pageCount()));
}

void ReportViewer::relayout() {
    if (document_ && pageCount() > 0) {
        pageSize_ = pageSizeOnScreen(zoom_, document_->pageWidthMm(), document_->pageHeightMm(), viewport()->size(),
                                     kPageSpace, viewport()->logicalDpiX(), viewport()->logicalDpiY());
    } else {
        // Even without pages the size stays positive, so slotHeight() is at least 31 and can be
        // divided by.
        pageSize_ = QSize(1, 1);
    }
    // Three 1000-pixel pages take 3 * 1030 + 30 = 3120 pixels, the last 30 being the space under
    // the final page.
    const QSize content =
        current_ >= 0 ? QSize(pageSize_.width() + 2 * kPageSpace, slotTop(pageCount()) + kPageSpace) : QSize(0, 0);
    // A shrinking range can move the bar's value, which must not count as the user turning pages.
    following_ = false;
    const auto follow = qScopeGuard([this] { following_ = true; });
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ReportViewer::relayoutKeepingPlace() {
    if (current_ < 0) return relayout();
    // Taken before relayout() changes the slot height. Being 515 pixels into a 1030-pixel slot is
    // 0.5, which becomes 1015 in a 2030-pixel slot.
    const double place = double(pageScroll()) / slotHeight();
    relayout();
    scrollTo(slotTop(current_) + int(std::lround(place * slotHeight())));
}

QRect ReportViewer::pageRect(int index) const {
    const int freeWidth = viewport()->width() - pageSize_.width();
    // Centred when there is room: a 600-pixel page in an 800-pixel view starts at 100. A 780-pixel
    // page would get 10, so the 30-pixel margin applies instead.
    const int left = std::max(kPageSpace, freeWidth / 2) - horizontalScrollBar()->value();
    const int top = slotTop(index) + kPageSpace - verticalScrollBar()->value();
    return QRect(QPoint(left, top), pageSize_);
}

const QPixmap& ReportViewer::pagePixmap(int index) {
    const qreal ratio = viewport()->devicePixelRatioF();
    // Painted in device pixels to stay sharp: at a ratio of 1.5 a 600 x 800 page needs 900 x 1200.
    // The ratio set on the pixmap lets the painter keep working in 600 x 800.
    const QSize pixels = (QSizeF(pageSize_) * ratio).toSize();
    // One size and one completeness state hold for the whole cache, so a change in either repaints
    // every page.
    if (cachedSize_ != pixels || cachedComplete_ != isComplete()) {
        cache_.clear();
        cachedSize_ = pixels;
        cachedComplete_ = isComplete();
    }
    // A missing page is inserted as a null pixmap, which marks it as still to be painted. The
    // reference holds only until that entry is erased.
    QPixmap& pixmap = cache_[index];
    if (pixmap.isNull()) {
        pixmap = QPixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        document_->paintPage(index, painter, QRectF(QPointF(0, 0), QSizeF(pageSize_)));
    }
    return pixmap;
}

void ReportViewer::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (!document_ || current_ < 0) return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int first = std::max(0, top / slotHeight());
    int last = first;
    for (int index = first; index < pageCount() && slotTop(index) < bottom; ++index) {
        const QRect page = pageRect(index);
        painter.fillRect(page.translated(3, 3), QColor(96, 96, 96));  // shadow
        painter.drawPixmap(page.topLeft(), pagePixmap(index));
        // Drawn over the pixmap rather than into it, so new highlights need a repaint but no new
        // page images.
        paintHighlights(painter, index, page);
        painter.setPen(QColor(64, 64, 64));
        painter.drawRect(page.adjusted(-1, -1, 0, 0));
        last = index;
    }
    // Only the pages in view stay painted.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = it->first < first || it->first > last ? cache_.erase(it) : std::next(it);
}

void ReportViewer::setHighlights(std::vector<report::TextMatch> matches, int current) {
    // The matches must come sorted by page, as paintHighlights() finds a page's first match by
    // binary search.
    highlights_ = std::move(matches);
    currentHighlight_ = current >= 0 && current < int(highlights_.size()) ? current : -1;
    viewport()->update();
}

// A 210 mm page shown 420 pixels wide has a factor of 2, so a box at 10 mm lands at 20. Needs
// document_ to be set, which the callers check first.
QRectF ReportViewer::onPage(const QRectF& mm) const {
    const double x = pageSize_.width() / document_->pageWidthMm();
    const double y = pageSize_.height() / document_->pageHeightMm();
    return QRectF(mm.x() * x, mm.y() * y, mm.width() * x, mm.height() * y);
}

QRect ReportViewer::matchRect(const report::TextMatch& match) const {
    if (!document_ || match.page >= pageCount()) return {};
    const QRect page = pageRect(match.page);
    // Rounded outwards to whole pixels, so the rectangle covers the entire match.
    const QRect box = onPage(report::matchBox(*document_, match)).translated(page.topLeft()).toAlignedRect();
    return box.intersected(viewport()->rect());
}

void ReportViewer::paintHighlights(QPainter& painter, int index, const QRect& page) {
    const auto byPage = [](const report::TextMatch& m, int p) { return m.page < p; };
    auto it = std::lower_bound(highlights_.begin(), highlights_.end(), index, byPage);
    for (; it != highlights_.end() && it->page == index; ++it) {
        // The current match is known by its place in the whole list, not within the page. Both
        // colours are translucent so that the text shows through.
        const bool current = std::distance(highlights_.begin(), it) == currentHighlight_;
        const QRectF box = onPage(report::matchBox(*document_, *it)).translated(page.topLeft());
        painter.fillRect(box.adjusted(-1, 0, 1, 0), current ? QColor(255, 140, 0, 150) : QColor(255, 230, 0, 110));
    }
}

void ReportViewer::showMatch(const report::TextMatch& match) {
    if (!ensurePage(match.page)) return;
    // The page has to be current first, because scrollInPage() counts from its top.
    showPage(match.page, false);
    // The match a third of the way down the view, and in view across.
    const QRectF box = onPage(report::matchBox(*document_, match));
    // In a 600-pixel view, a match 500 pixels down scrolls to 30 + 500 - 200 = 330. One at 100
    // would give -70 and stops at 0, so the page before is not pulled into view.
    scrollInPage(std::max(0, kPageSpace + int(box.top()) - viewport()->height() / 3));
    QScrollBar* across = horizontalScrollBar();
    // pageRect() has the scroll position taken off; adding it back gives a place in the strip,
    // comparable with the bar's value.
    const int left = pageRect(match.page).left() + across->value() + int(box.left());
    if (left < across->value() || left + box.width() > across->value() + viewport()->width())
        across->setValue(left - viewport()->width() / 3);
    viewport()->update();
}

void ReportViewer::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A zoom that fits the window depends on the viewport size, so the page may need a new size
    // here.
    relayoutKeepingPlace();
}

void ReportViewer::scrollContentsBy(int, int) {
    // Nothing is shifted on the screen: the page in view is worked out again and the whole
    // viewport repainted.
    followView();
    viewport()->update();
}

double ReportViewer::shownPercentage() const {
    if (!document_ || document_->pageWidthMm() <= 0) return 100;
    // 25.4 mm make an inch: a 210 mm page at 96 dpi is about 794 pixels wide, so 397 on the screen
    // reads as about 50 percent.
    const double realWidth = document_->pageWidthMm() / 25.4 * viewport()->logicalDpiX();
    return realWidth > 0 ? 100.0 * pageSize_.width() / realWidth : 100;
}

void ReportViewer::wheelEvent(QWheelEvent* event) {
    constexpr int kNotch = 120;  // one step of a wheel
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        // Fine-grained wheels send less than a notch at a time: three turns of 40 make one step. A
        // single turn of 300 makes two steps and leaves 60 for later.
        zoomWheel_ += delta;
        while (std::abs(zoomWheel_) >= kNotch) {
            const int step = zoomWheel_ > 0 ? 1 : -1;
            zoomWheel_ -= step * kNotch;
            emit zoomStepRequested(step);
        }
        event->accept();
        return;
    }
    // At the end of the pages laid out so far, the next one is laid out
    // first so the strip goes on.
    QScrollBar* v = verticalScrollBar();
    if (delta < 0 && v->value() >= v->maximum() && generator_)
        platform::ui::guarded(this, [this] {
            // Extending the range before the base class handles the event lets this same turn of
            // the wheel scroll into the new page.
            ensurePage(pageCount());
            relayout();
        });
    QAbstractScrollArea::wheelEvent(event);
}

}  // namespace output
