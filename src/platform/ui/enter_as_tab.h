#pragma once
#include <QChar>

class QTableView;
class QWidget;

namespace platform::ui {

// Enter moves on as Tab does, for the key preview of ordinary windows. Only
// Enter ('\r') is handled; other keys pass unchanged.
//  - a data grid (QTableView) moves to its next visible column, wrapping to
//    the first after the last; the row stays and the key still reaches it;
//  - a multi-line text box keeps the Enter for a new line;
//  - any other control loses the key and the focus moves to the next control
//    in tab order.
void enterAsTab(QWidget* window, QChar& key);

// The grid part on its own: the next visible column of the current row,
// wrapping to the first visible one. Nothing happens on an empty grid.
void advanceGridColumn(QTableView* grid);

}  // namespace platform::ui
