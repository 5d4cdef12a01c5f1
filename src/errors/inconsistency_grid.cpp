/*
 * Shows accounting inconsistencies in a read-only table with a row count below it.
 * InconsistencyModel holds the rows and turns cells into display text; InconsistencyGrid owns the
 * model, the view and a footer label that it positions by hand. New rows should enter through the
 * grid's setRows, which hands them to the model and then updates the count; the model's own
 * setRows does not touch the footer.
 */
#include "errors/inconsistency_grid.h"

#include "forms/data/query_model.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace errors {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The model's column count and headers and the view's widths come from this list.
const std::vector<GridColumn>& inconsistencyColumns() {
    static const std::vector<GridColumn> columns{
        {"Empresa", "CODIGO_EMPRESA", 76},
        {"Data", "DATA", 74},
        {"Chave", "CHAVE", 69},
        {"Espécie", "ESPECIE", 126},
        {"Documento", "DOCUMENTO", 146},
        {"Descrição", "DESCRICAO", 0},
    };
    return columns;
}

namespace {

// The enumerators are positions in inconsistencyColumns(), so both orders must change together:
// Especie is 3 because "Espécie" is the fourth entry.
enum Column { Empresa, Data, Chave, Especie, Documento, Descricao };

// Brings the cells to one type, so that data() can format them through a single displayText call.
// A column outside the enum gives a default Value.
platform::db::Value cellValue(const Inconsistency& row, int column) {
    switch (column) {
        case Empresa:
            return row.codigoEmpresa;
        case Data:
            return row.data;
        case Chave:
            return row.chave;
        case Especie:
            return row.especie.toStdString();
        case Documento:
            return row.documento.toStdString();
        case Descricao:
            return row.descricao.toStdString();
    }
    return {};
}

}  // namespace

InconsistencyModel::InconsistencyModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset calls must enclose the change, so that attached views drop their old indexes and read
// again. The vector object itself stays in place, so a reference from rows() remains valid and
// shows the new content.
void InconsistencyModel::setRows(std::vector<Inconsistency> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent is a cell, and cells of a table have no children.
int InconsistencyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int InconsistencyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(inconsistencyColumns().size());
}

QVariant InconsistencyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    const Inconsistency& row = rows_[std::size_t(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return forms::QueryModel::displayText(cellValue(row, index.column()));
        case Qt::TextAlignmentRole: {
            // The company code and the key are aligned right as numbers; the other columns, the
            // date included, are aligned left.
            const bool number = index.column() == Empresa || index.column() == Chave;
            return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        default:
            return {};
    }
}

QVariant InconsistencyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    // The headers are char strings with accented letters, hence the explicit UTF-8 decoding.
    if (role == Qt::DisplayRole) return QString::fromUtf8(inconsistencyColumns()[std::size_t(section)].header);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

InconsistencyGrid::InconsistencyGrid(QWidget* parent) : QWidget(parent) {
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    view_->setModel(&model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setWordWrap(false);
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 4);
    view_->verticalHeader()->setFixedWidth(12);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    // Must follow setModel, since the header has no sections to size before that. A width of 0 is
    // skipped and left to the stretched last section.
    for (std::size_t c = 0; c < inconsistencyColumns().size(); ++c)
        if (const int width = inconsistencyColumns()[c].width) view_->setColumnWidth(int(c), width);

    footer_ = new QWidget(this);
    footer_->setObjectName(QStringLiteral("cxGrid1Footer"));
    // The extra 4 pixels become the 2 pixel gaps above and below the cell in placeFooterCell.
    footer_->setFixedHeight(view_->verticalHeader()->defaultSectionSize() + 4);
    QPalette palette = footer_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    footer_->setPalette(palette);
    // A plain child widget does not fill its background by itself; without this the palette colour
    // set above would not show.
    footer_->setAutoFillBackground(true);
    footerCell_ = new QLabel(footer_);
    footerCell_->setObjectName(QStringLiteral("cxGrid1FooterEmpresa"));
    footerCell_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    footerCell_->setFrameShape(QFrame::Panel);
    footerCell_->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_, 1);
    layout->addWidget(footer_);

    // The footer label belongs to no header section, so whatever can move or resize the first
    // column has to trigger a new placement: section sizes, header geometry and sideways
    // scrolling.
    connect(header, &QHeaderView::sectionResized, this, [this] { placeFooterCell(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeFooterCell(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeFooterCell(); });
    // Gives the footer its zero count before rows arrive.
    setRows({});
}

void InconsistencyGrid::setRows(std::vector<Inconsistency> rows) {
    model_.setRows(std::move(rows));
    footerCell_->setText(totalText(model_.rowCount()));
    // The model reset has cleared the current cell, so the first row is chosen again; an empty
    // model has no such index.
    if (model_.rowCount() > 0) view_->setCurrentIndex(model_.index(0, 0));
    placeFooterCell();
}

QString InconsistencyGrid::footerText() const { return footerCell_->text(); }

// The section position is relative to the viewport, so the viewport's offset beside the vertical
// header is added. View and footer share their left edge because the layout has no margins. With
// the viewport at x = 13 and the section at -30 after scrolling, the cell starts at -17 and the
// footer cuts off its left part.
void InconsistencyGrid::placeFooterCell() {
    const QHeaderView* header = view_->horizontalHeader();
    const int left = view_->viewport()->x() + header->sectionViewportPosition(Empresa);
    footerCell_->setGeometry(left, 2, header->sectionSize(Empresa), footer_->height() - 4);
}

}  // namespace errors
