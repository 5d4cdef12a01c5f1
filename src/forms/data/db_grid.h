#pragma once
#include "forms/data/query_model.h"

#include <QTableView>

namespace forms {

// A read-only data grid over a query: bold clickable titles, row indicator,
// resizable columns, grid lines, Tab moving between columns. Rows arrive as
// the grid shows them (QueryModel).
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    QueryModel& dataModel() { return model_; }
    const QueryModel& dataModel() const { return model_; }
    void setQuery(platform::db::Query* query) { model_.setQuery(query); }
    platform::db::Query* query() const { return model_.query(); }

    // Opens the query (closed first) and shows its first rows on the first
    // row; the grid is emptied when opening fails, and the error goes on.
    void openQuery();
    // Shows the query as it stands (after it was opened or closed by code).
    void refresh();

    // The row the grid stands on; -1 when it holds no rows.
    int currentRow() const;
    void goToRow(int row);
    // The field name of a grid column.
    std::string fieldName(int column) const;
    // Value of a field of the current row.

    // The sort arrow on the title of the column the rows are ordered by;
    // clearOrder() takes it away (the query's own ordering shows none).
    void showOrder(int column, Qt::SortOrder order);
    void clearOrder();
    // The column whose title shows the arrow; -1 for none.
    int orderedColumn() const;

    // Column widths from the titles and the rows fetched so far.
    void fitColumns(int maxWidth = 300);

signals:
    void titleClicked(int column);
    // A double click anywhere in the grid (also below the last row).
    void gridDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QueryModel model_;
};

}  // namespace forms
