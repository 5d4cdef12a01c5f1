/*
 * Draws grid cells in colours chosen per row: cellColours decides on text and background, and
 * paint feeds it the view's current row, the row's active flag and the panel's state, then lets
 * the style draw the cell.
 */
#include "forms/search/row_colours.h"

#include <QApplication>
#include <QPainter>
#include <QTableView>

namespace forms::search {

CellColours cellColours(bool focusedRow, const QString& activeFlagText, bool activePanelShown, const QColor& base) {
    // The focused row comes first, so an inactive record turns white on blue while it is current.
    if (focusedRow) return {Qt::white, QColor(10, 36, 106)};
    // Everything but exactly "1" counts as inactive, an empty text included; "0" gives red only
    // with the panel shown.
    const bool inactive = activeFlagText != QLatin1String("1");
    return {inactive && activePanelShown ? QColor(Qt::red) : QColor(Qt::black), base};
}

RowColourDelegate::RowColourDelegate(QTableView* view, const SlotModel* model, std::function<bool()> activePanelShown)
        : QStyledItemDelegate(view), view_(view), model_(model), activePanelShown_(std::move(activePanelShown)) {}

void RowColourDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const bool focusedRow = view_->currentIndex().isValid() && view_->currentIndex().row() == index.row();
    const bool panelShown = activePanelShown_ && activePanelShown_();
    // The row's active flag decides only for an unfocused row with the panel shown.
    const QString activeFlag = panelShown && !focusedRow ? model_->slotText(index.row(), kActiveSlot) : QString();
    const CellColours colours = cellColours(focusedRow, activeFlag, panelShown, cell.palette.color(QPalette::Base));
    painter->fillRect(cell.rect, colours.background);
    // Left set, these states would let the style paint its own selection and focus marks over the
    // chosen colours.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    cell.backgroundBrush = colours.background;
    cell.palette.setColor(QPalette::Text, colours.text);
    cell.palette.setColor(QPalette::HighlightedText, colours.text);
    QStyle* style = view_->style() ? view_->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view_);
}

}  // namespace forms::search
