#pragma once
#include <QListView>

namespace output {

class ReportViewer;

// The preview's side panel: a small picture of each page laid out so far,
// one under another, painted only when it comes into view (a report of
// thousands of pages costs only the pictures looked at). A click turns the
// viewer to that page; the page in view is the one marked.
class PageThumbnails : public QListView {
    Q_OBJECT
public:
    explicit PageThumbnails(ReportViewer& viewer, QWidget* parent = nullptr);
    ~PageThumbnails() override;

    // Follows the viewer: the pages laid out and the page in view.
    void refresh();

    static constexpr int kPictureWidth = 100;  // pixels

private:
    class Pages;
    ReportViewer& viewer_;
    Pages* pages_;
    bool following_ = false;
};

}  // namespace output
