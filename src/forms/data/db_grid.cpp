/*
 * Shows a query's rows in a read-only table: the model reads and keeps the rows, the grid adds the
 * look, the current position and the sort arrow. Setting a query does not load it; openQuery() or
 * refresh() must follow before its rows appear. Title clicks and double clicks leave as signals,
 * and the grid itself reorders nothing.
 */
#include "forms/data/db_grid.h"

#include "platform/db/query.h"

#include <QHeaderView>

namespace forms {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setShowGrid(true);
    setAlternatingRowColors(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    horizontalHeader()->setFont(titleFont);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);  // the row indicator
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClicked);
}

void DBGrid::openQuery() {
    platform::db::Query* q = query();
    if (!q) return;
    q->close();
    try {
        q->open();
    } catch (...) {
        model_.reload();  // shows the closed query: an empty grid
        throw;
    }
    refresh();
}

void DBGrid::refresh() {
    model_.reload();
    // The model reset has cleared the current index, so the position must be set again.
    if (model_.rowCount() > 0) goToRow(0);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the click first, so receivers of the signal find the grid already up
    // to date.
    QTableView::mouseDoubleClickEvent(event);
    emit gridDoubleClicked();
}

int DBGrid::currentRow() const {
    // With rows but no current index the answer is 0, so -1 means an empty grid and nothing else.
    if (model_.rowCount() == 0) return -1;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : 0;
}

// Only rows fetched so far count: with 256 held, row 300 is ignored unless the model fetched
// further first. The column is kept if it is visible, otherwise the first visible one is taken;
// with columns 0 and 1 hidden, standing on 1 leads to 2.
void DBGrid::goToRow(int row) {
    if (row < 0 || row >= model_.rowCount()) return;
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (column >= model_.columnCount() || isColumnHidden(column)) column = 0;
    while (column < model_.columnCount() && isColumnHidden(column)) ++column;
    if (column >= model_.columnCount()) column = 0;
    setCurrentIndex(model_.index(row, column));
}

std::string DBGrid::fieldName(int column) const {
    const auto& names = model_.fieldNames();
    return column >= 0 && column < int(names.size()) ? names[std::size_t(column)] : std::string();
}

void DBGrid::showOrder(int column, Qt::SortOrder order) {
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
}

void DBGrid::clearOrder() {
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

int DBGrid::orderedColumn() const {
    return horizontalHeader()->isSortIndicatorShown() ? horizontalHeader()->sortIndicatorSection() : -1;
}

void DBGrid::fitColumns(int maxWidth) {
    resizeColumnsToContents();
    for (int c = 0; c < model_.columnCount(); ++c)
        if (columnWidth(c) > maxWidth) setColumnWidth(c, maxWidth);
}

}  // namespace forms
