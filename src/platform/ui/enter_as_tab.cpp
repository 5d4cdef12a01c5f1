/*
 * Handles an Enter from a window's key preview according to the focused control: a grid changes
 * column through advanceGridColumn, a memo is left alone, and for other controls the key is
 * consumed and a synthetic Tab is sent.
 */
#include "platform/ui/enter_as_tab.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace platform::ui {

namespace {
bool isMemo(const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w); }

int firstVisibleColumn(const QTableView* grid, int from) {
    const int count = grid->model() ? grid->model()->columnCount() : 0;
    for (int c = from; c < count; ++c)
        if (!grid->isColumnHidden(c)) return c;
    return -1;
}
}  // namespace

void advanceGridColumn(QTableView* grid) {
    if (!grid || !grid->model() || grid->model()->rowCount() == 0) return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // With column 1 of 0 to 2 hidden, column 0 leads to 2; from 2 the search gives -1 and restarts
    // at 0. Without a current cell it takes the first visible column of row 0.
    int column = current.isValid() ? firstVisibleColumn(grid, current.column() + 1) : -1;
    if (column < 0) column = firstVisibleColumn(grid, 0);
    if (column < 0) return;
    grid->setCurrentIndex(grid->model()->index(row, column));
}

void enterAsTab(QWidget* window, QChar& key) {
    if (key != QLatin1Char('\r') || !window) return;
    QWidget* active = window->focusWidget();
    if (auto* grid = qobject_cast<QTableView*>(active)) {
        advanceGridColumn(grid);
        return;
    }
    if (isMemo(active)) return;
    // The null character tells the caller that the key is used up.
    key = QChar();
    QWidget* target = active ? active : window;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(target, &tab);
}

}  // namespace platform::ui
