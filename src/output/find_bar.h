#pragma once
#include "platform/report/text_search.h"

#include <QFrame>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace output {

class ReportViewer;

// The preview's find bar: a text searched in the report's pages, every match
// marked on the pages and one at a time brought into view. Enter (or F3) goes
// to the next match, Shift+Enter (or Shift+F3) to the previous one, wrapping
// round; Esc closes the bar. The search runs over the pages' display lists
// (see platform::report::findText); a report still being laid out is laid
// out to its end first, in the progress window when that takes long.
class FindBar : public QFrame {
    Q_OBJECT
public:
    explicit FindBar(ReportViewer& viewer, QWidget* parent = nullptr);

    // Shows the bar with its text selected, ready to type.
    void open();
    // Hides it and takes the marks off the pages.
    void close();
    // The next (direction 1) or previous (-1) match; searches first when the
    // text or the pages changed since the last search.
    void find(int direction);

    QLineEdit* edit() const { return edit_; }
    QLabel* status() const { return status_; }
    const std::vector<platform::report::TextMatch>& matches() const { return matches_; }
    int current() const { return current_; }

signals:
    void closed();

private:
    void search();
    // The first match after (or, going back, before) the page in view.
    int nearestMatch(int direction) const;

    ReportViewer& viewer_;
    QLineEdit* edit_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* status_;
    std::vector<platform::report::TextMatch> matches_;
    int current_ = -1;
    QString searched_;
    const void* searchedDocument_ = nullptr;
    int searchedPages_ = -1;
};

}  // namespace output
