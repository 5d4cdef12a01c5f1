#pragma once
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace forms {
class DBGrid;
}

// Layout and plumbing the search dialogs share.
namespace forms::search {

struct SearchControls;

// The search panel: column list (145 px), operator list (81 px), search box
// (196 px) and the case options stacked at the right.
void layOutSearchPanel(QWidget* panel, const SearchControls& controls, int height);

// Stacks the widgets from top to bottom over the whole window; the last one
// takes the rest of the height.
void stackWindow(QWidget* window, std::initializer_list<QWidget*> widgets);

// A key-down handler of a control, run guarded; setting the key to 0 keeps
// the key from the control.
void onKeyDown(QWidget* control, std::function<void(int& key, Qt::KeyboardModifiers shift)> handler);

// Closes the grid's query and empties the grid when the look-up ends, on
// every path out of it.
class QueryCloser {
public:
    explicit QueryCloser(DBGrid& grid) : grid_(grid) {}
    ~QueryCloser();
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    DBGrid& grid_;
};

}  // namespace forms::search
