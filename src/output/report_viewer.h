#pragma once
#include "output/zoom.h"
#include "platform/report/text_search.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QTimer>
#include <map>
#include <memory>

namespace platform::report {
class Document;
class Generator;
}  // namespace platform::report

namespace output {

class PrintableReport;

// The preview's page viewer: the report's pages one under another over a
// grey background with space around each, sized by the zoom, scrolled as one
// strip and painted by the report engine at the screen's own resolution
// (sharp at every zoom). The page in view is the one that takes up most of
// the view (the first of equals); turning to a page scrolls to its top.
//
// generate() lays out the first page at once and shows it; the rest of the
// report is laid out between events, so a long report can be read while it
// is still being generated. Moving to a page that is not laid out yet lays
// out the pages up to it first.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // Attaches a report (or none); pages already shown are dropped.
    void setReport(PrintableReport* report);
    PrintableReport* report() const { return report_; }

    // Generates the attached report's pages for the screen and shows the
    // first one. An error laying out the first page reaches the caller; one
    // on a later page goes to the application's error handler, and the
    // pages laid out until then stay.
    void generate();
    // Lays out the remaining pages now, in a progress window when it takes
    // long; a person's cancel there ends it with platform::Abort, the pages
    // laid out kept and the rest laid out between events.
    void finishGeneration();
    void stopGeneration();  // lays out no more pages
    bool isGenerating() const { return generator_ != nullptr; }

    const platform::report::Document* document() const { return document_.get(); }
    int pageCount() const;  // pages laid out so far
    bool isComplete() const;

    // The page in view, from 1; 0 when there is none.
    int absolutePageNo() const { return current_ + 1; }
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Goes to a page, from 1; a number past the end shows the last page and
    // one below 1 the first.
    void gotoPage(int pageNo);

    Zoom zoom() const { return zoom_; }
    void setZoom(const Zoom& zoom);
    // The page's size on the screen, in pixels.
    QSize pageSize() const { return pageSize_; }
    // The page's size on the screen as a percentage of its real size.
    double shownPercentage() const;

    // "Gerando página 3...", then "Página 2 de 12".
    QString status() const { return status_; }

    // Prints the report on the printer: its print dialog first (offering the
    // page in view as the current page), then the printer or a PDF file. The
    // pages printed are the ones laid out for the screen (the rest laid out
    // first), not a second run of the report. False when the dialog was
    // cancelled.
    bool print();

    int clientHeight() const;

    // The matches of a search, shown on the pages over their text; the one at
    // `current` (an index into them, -1 for none) stands out.
    void setHighlights(std::vector<platform::report::TextMatch> matches, int current);
    const std::vector<platform::report::TextMatch>& highlights() const { return highlights_; }
    // Turns to the match's page and scrolls it into view.
    void showMatch(const platform::report::TextMatch& match);
    // Where a match shows on the viewport (empty while its page is out of view).
    QRect matchRect(const platform::report::TextMatch& match) const;

    // The vertical position within the page in view: 0 shows its top (with
    // the space above it), pageScrollBottom() its bottom (0 when the whole
    // page is in view); negative when the page before still shows above it.
    int pageScroll() const;
    int pageScrollBottom() const;
    // Scrolls to a position within the page in view.
    void scrollInPage(int position);

    static constexpr int kPageSpace = 30;        // pixels around the page
    static constexpr int kScrollIncrement = 16;  // pixels of one scroll-bar increment

signals:
    void pageChanged();
    void statusChanged();
    // Ctrl+wheel: a step closer (+1) or farther (-1).
    void zoomStepRequested(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The page in view follows the scrolling.
    void scrollContentsBy(int dx, int dy) override;
    // The wheel scrolls through the strip; past the end of the pages laid
    // out so far it lays out the next one and goes to it.
    void wheelEvent(QWheelEvent* event) override;

private:
    bool ensurePage(int index);
    void showPage(int index, bool announce);
    void generateSlice();
    // Lays out more pages; a failure stops the generation and goes on to the caller.
    bool advanceOrStop(int pages);
    void generationEnded();
    void setStatus(const QString& status);
    void refreshStatus();
    // Sizes the strip for the zoom and the pages laid out so far.
    void relayout();
    // Keeps the same place of the page in view in sight after the page size changed.
    void relayoutKeepingPlace();
    // Scrolls without the page in view following (it was set by the caller).
    void scrollTo(int position);
    void followView();
    int slotHeight() const { return pageSize_.height() + kPageSpace; }  // a page and the space above it
    int slotTop(int index) const { return index * slotHeight(); }
    QRect pageRect(int index) const;  // on the viewport
    // A box of the page in millimetres, in pixels from the page's top-left corner.
    QRectF onPage(const QRectF& millimetres) const;
    void paintHighlights(QPainter& painter, int index, const QRect& page);
    const QPixmap& pagePixmap(int index);

    PrintableReport* report_ = nullptr;
    std::unique_ptr<platform::report::Generator> generator_;
    std::shared_ptr<const platform::report::Document> document_;
    int current_ = -1;
    Zoom zoom_;
    QSize pageSize_{1, 1};
    QString status_;
    QTimer slices_;

    std::vector<platform::report::TextMatch> highlights_;  // by page
    int currentHighlight_ = -1;
    int zoomWheel_ = 0;      // wheel turns not yet made a zoom step
    bool following_ = true;  // scrolling moves the page in view
    // Pages painted, kept while they are in view.
    std::map<int, QPixmap> cache_;
    QSize cachedSize_;
    bool cachedComplete_ = false;
};

}  // namespace output
