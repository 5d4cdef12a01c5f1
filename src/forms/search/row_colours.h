#pragma once
#include "forms/search/slot_model.h"

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>

class QTableView;

namespace forms::search {

// The colours of a cell of the multi-select grid: the focused row white on
// dark blue; other rows black, or red when the active-flag panel is shown
// and the row's active flag (slot 10) does not read "1".
struct CellColours {
    QColor text;
    QColor background;
};
CellColours cellColours(bool focusedRow, const QString& activeFlagText, bool activePanelShown, const QColor& base);

// Paints every cell with cellColours, then the cell's content.
class RowColourDelegate : public QStyledItemDelegate {
public:
    RowColourDelegate(QTableView* view, const SlotModel* model, std::function<bool()> activePanelShown);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QTableView* view_;
    const SlotModel* model_;
    std::function<bool()> activePanelShown_;
};

}  // namespace forms::search
