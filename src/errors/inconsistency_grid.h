#pragma once
#include "errors/inconsistency_rows.h"

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

class QLabel;
class QTableView;

// The grid of the accounting-inconsistency window: six columns with fixed
// widths (the description takes the rest of the row) and a footer row that
// counts the rows under the first column.
namespace errors {

struct GridColumn {
    const char* header;
    const char* field;
    int width;  // pixels; 0 = the rest of the row
};
// Empresa, Data, Chave, Espécie, Documento, Descrição.
const std::vector<GridColumn>& inconsistencyColumns();

class InconsistencyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InconsistencyModel(QObject* parent = nullptr);

    void setRows(std::vector<Inconsistency> rows);
    const std::vector<Inconsistency>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Inconsistency> rows_;
};

// The table view with its footer row below it. The footer's cell stays under
// the first column when columns are resized or the view scrolls sideways.
class InconsistencyGrid : public QWidget {
    Q_OBJECT
public:
    explicit InconsistencyGrid(QWidget* parent = nullptr);

    QTableView* view() const { return view_; }
    InconsistencyModel& model() { return model_; }
    const InconsistencyModel& model() const { return model_; }
    void setRows(std::vector<Inconsistency> rows);
    // The footer's text ("Total:3").
    QString footerText() const;

private:
    void placeFooterCell();

    InconsistencyModel model_;
    QTableView* view_;
    QWidget* footer_;
    QLabel* footerCell_;
};

}  // namespace errors
