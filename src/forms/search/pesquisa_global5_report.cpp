/*
 * Runs a modal look-up that returns a list of values, with rows read through rows_ and shown
 * through slots_, which binds fields to fixed grid columns. Open takes parametrosPesquisa, opens
 * the query once to learn its field names and lays out the grid; showing the dialog then runs the
 * first filtered search. Each search rebuilds the SQL from the caller's text and reopens the
 * query. The parameters must stay intact until Open has read the accepted rows, so Open resets
 * them after an acceptance and done resets them on any other close.
 */
#include "forms/search/pesquisa_global5_report.h"

#include "forms/search/column_list.h"
#include "forms/search/report_slots.h"
#include "forms/search/row_colours.h"
#include "forms/search/slot_model.h"
#include "forms/sql/sql_lines.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tool_icons.h"
#include "platform/ui/wait_cursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

using namespace forms::search;
using platform::ui::connectGuarded;

namespace {

const QString kSituacaoMessage = QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !");

QWidget* panel(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Runs a handler on a double click anywhere in a grid's rows area.
class DoubleClickFilter : public QObject {
public:
    // The viewport becomes the parent, so the filter is deleted together with the widget it
    // watches.
    DoubleClickFilter(QWidget* viewport, std::function<void()> handler)
            : QObject(viewport), handler_(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) platform::ui::guarded(watched, handler_);
        // Never consumes the event, so the grid still gets the double click.
        return false;
    }

private:
    std::function<void()> handler_;
};

// Ticks in the grid by pointer and keyboard: a click anywhere in the tick
// cell, and Space on the current row whatever column has the focus.
class TickInput : public QObject {
public:
    TickInput(QTableView* grid, std::function<bool()> ticking, std::function<void(int row)> toggle)
            : QObject(grid), grid_(grid), ticking_(std::move(ticking)), toggle_(std::move(toggle)) {
        // Both objects are needed: key presses arrive at the grid itself, mouse events at its
        // viewport.
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!ticking_()) return false;
        if (watched == grid_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
            if (grid_->currentIndex().isValid())
                platform::ui::guarded(grid_, [&] { toggle_(grid_->currentIndex().row()); });
            // Space is consumed even without a current row, so the grid's own key handling never
            // sees it while ticking is on.
            return true;
        }
        if (watched != grid_->viewport()) return false;
        // Qt sends press, release, double click, release. The first release may toggle the row,
        // the double click then ticks it through the grid's other filter, and the flag makes the
        // last release do nothing; without it that release would clear the tick again.
        if (event->type() == QEvent::MouseButtonDblClick) endsDoubleClick_ = true;
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
        if (event->type() == QEvent::MouseButtonRelease && std::exchange(endsDoubleClick_, false))
            return true;  // the double click has ticked the row already
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex cell = grid_->indexAt(mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !cell.isValid() || cell.column() != kTickSlot) return false;
        if (event->type() == QEvent::MouseButtonPress) return false;  // the row becomes current
        platform::ui::guarded(grid_, [&] { toggle_(cell.row()); });
        return true;  // the check box's own handling would toggle it again
    }

private:
    QTableView* grid_;
    std::function<bool()> ticking_;
    std::function<void(int row)> toggle_;
    bool endsDoubleClick_ = false;
};

// The shortcut is only written into the tooltip here; the popup menu item created with the same
// keys carries it.
QToolButton* glyphButton(QWidget* parent, const char* name, const QString& glyph, const char* hint,
                         const QKeySequence& shortcut) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(glyph);
    b->setIcon(platform::ui::themeIcon(name));
    b->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(hint), shortcut.toString(QKeySequence::NativeText)));
    b->setAutoRaise(true);
    b->setFixedSize(28, 27);
    b->setFocusPolicy(Qt::TabFocus);  // reachable by Tab; Space presses it
    return b;
}

}  // namespace

// The order matters in places: the controls must exist before they are laid out, the model must be
// set before the selection model is connected, and Reset comes last.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
        : SearchWindow(locatingWindowShape(QStringLiteral("F_PesquisaGlobal5Report"), {526, 380}), parent) {
    rows_.setQuery(&Query);

    // The search panel: column, operator and text above the active filter,
    // the case options at the right.
    Panel1->setFixedHeight(57);
    Panel4 = panel(Panel1, "Panel4");
    Panel5 = panel(Panel4, "Panel5");
    Panel3 = panel(Panel1, "Panel3");
    createSearchControls(Panel5, operatorsGeneration5());
    pnlAtivo = panel(Panel4, "pnlAtivo");
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    {
        auto* row = new QHBoxLayout(Panel5);
        row->setContentsMargins(0, 0, 0, 0);
        ComboBox1->setFixedWidth(145);
        ComboBox2->setFixedWidth(81);
        row->addWidget(ComboBox1);
        row->addWidget(ComboBox2);
        row->addWidget(Word_Search, 1);
        Panel5->setFixedHeight(27);
        auto* checks = new QHBoxLayout(pnlAtivo);
        checks->setContentsMargins(0, 0, 0, 0);
        checks->addWidget(chkAtivos);
        checks->addWidget(chkInativos);
        checks->addStretch(1);
        auto* left = new QVBoxLayout(Panel4);
        left->setContentsMargins(6, 3, 2, 3);
        left->setSpacing(2);
        left->addWidget(Panel5);
        left->addWidget(pnlAtivo);
        left->addStretch(1);
        Panel3->setFixedWidth(87);
        auto* options = new QVBoxLayout(Panel3);
        options->setContentsMargins(2, 2, 2, 2);
        options->setSpacing(0);
        // Radio buttons exclude one another only among children of the same parent, so all three
        // have to move to Panel3 together.
        for (QRadioButton* r : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
            r->setParent(Panel3);
            options->addWidget(r);
        }
        auto* row1 = new QHBoxLayout(Panel1);
        row1->setContentsMargins(0, 0, 0, 0);
        row1->setSpacing(0);
        row1->addWidget(Panel4, 1);
        row1->addWidget(Panel3);
    }

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    slots_ = new SlotModel(rows_, this);
    cxGrid1->setModel(slots_);
    // The delegate asks for the panel's state at each painting through the callback, because Open
    // shows or hides the panel anew for every look-up.
    cxGrid1->setItemDelegate(new RowColourDelegate(cxGrid1, slots_, [this] { return activePanelShown(); }));
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->verticalHeader()->hide();
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->setColumnWidth(kTickSlot, 41);
    cxGrid1->setColumnHidden(kActiveSlot, true);
    // The delegate colours the whole current row, so a move repaints the full viewport and the row
    // just left loses its colour. setModel installs a new selection model, so this connection has
    // to come after it.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, cxGrid1->viewport(),
            [this] { cxGrid1->viewport()->update(); });
    cxGrid1->viewport()->installEventFilter(
        new DoubleClickFilter(cxGrid1->viewport(), [this] { cxGrid1DBTableView1DblClick(cxGrid1); }));

    pnlMultiplasSelecao = panel(this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->setFixedHeight(29);
    b_SelecionarTodos = glyphButton(pnlMultiplasSelecao, "b_SelecionarTodos", QStringLiteral("☑"), "Selecionar Todos",
                                    QKeySequence(Qt::CTRL | Qt::Key_T));
    b_DesmarcarTodos = glyphButton(pnlMultiplasSelecao, "b_DesmarcarTodos", QStringLiteral("☐"), "Desmarcar Todos",
                                   QKeySequence(Qt::CTRL | Qt::Key_D));
    b_InverterSelecao = glyphButton(pnlMultiplasSelecao, "b_InverterSelecao", QStringLiteral("⇄"), "Inverter Seleção",
                                    QKeySequence(Qt::CTRL | Qt::Key_I));
    lblMarcados = new QLabel(pnlMultiplasSelecao);
    lblMarcados->setObjectName(QStringLiteral("lblMarcados"));
    {
        auto* row = new QHBoxLayout(pnlMultiplasSelecao);
        row->setContentsMargins(4, 1, 4, 1);
        row->setSpacing(2);
        for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) row->addWidget(b);
        row->addStretch(1);
        row->addWidget(lblMarcados);
    }
    // Ticking is off in single selection and on an empty grid; the filter then lets every event
    // through untouched.
    new TickInput(
        cxGrid1, [this] { return parametrosPesquisa.utilizaMultiplasSelecao && rows_.rowCount() > 0; },
        [this](int row) { slots_->setTicked(row, !slots_->ticked(row)); });
    connect(slots_, &QAbstractItemModel::modelReset, this, [this] { showTickedCount(); });
    // A count walks all rows, so counting after each tick of a command over 1,000 rows would cost
    // 1,000 passes, a million checks. setAllTicks raises tickingAll_ and counts once at its end.
    connect(slots_, &QAbstractItemModel::dataChanged, this, [this] {
        if (!tickingAll_) showTickedCount();
    });
    connect(slots_, &QAbstractItemModel::rowsInserted, this, [this] { showTickedCount(); });
    Localizar1 = placeGridAndMenus(cxGrid1);
    // Added after placeGridAndMenus so that the bar lies at the end of the dialog's layout. The
    // cast requires that layout to be a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(pnlMultiplasSelecao);

    // The tick commands, also from the keyboard anywhere in the dialog (shown
    // with multiple selection only).
    N2 = platform::ui::addMenuSeparator(PopupMenu1, QStringLiteral("N2"));
    SelecionarTodos1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("SelecionarTodos1"), QStringLiteral("Selecionar Todos"),
                                  QKeySequence(Qt::CTRL | Qt::Key_T));
    DesmarcarTodos1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("DesmarcarTodos1"),
                                                QStringLiteral("Desmarcar Todos"), QKeySequence(Qt::CTRL | Qt::Key_D));
    InverterSelecao1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("InverterSelecao1"), QStringLiteral("Inverter Seleção"),
                                  QKeySequence(Qt::CTRL | Qt::Key_I));

    // Bound to clicked rather than toggled: clicked is not emitted by setChecked, so FormShow can
    // put both boxes back without starting a search for each.
    connectGuarded(chkAtivos, &QCheckBox::clicked, this, [this](bool) { chkAtivosClick(chkAtivos); });
    connectGuarded(chkInativos, &QCheckBox::clicked, this, [this](bool) { chkInativosClick(chkInativos); });
    connectGuarded(b_SelecionarTodos, &QToolButton::clicked, this,
                   [this](bool) { b_SelecionarTodosClick(b_SelecionarTodos); });
    connectGuarded(b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this](bool) { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    connectGuarded(b_InverterSelecao, &QToolButton::clicked, this,
                   [this](bool) { b_InverterSelecaoClick(b_InverterSelecao); });
    // The menu items press the buttons instead of calling the handlers, so both ways run through
    // the same code and obey the button's enabled state.
    connectGuarded(SelecionarTodos1, &QAction::triggered, this, [this](bool) { b_SelecionarTodos->click(); });
    connectGuarded(DesmarcarTodos1, &QAction::triggered, this, [this](bool) { b_DesmarcarTodos->click(); });
    connectGuarded(InverterSelecao1, &QAction::triggered, this, [this](bool) { b_InverterSelecao->click(); });

    Reset();  // FormCreate
}

void TF_PesquisaGlobal5Report::Reset() { parametrosPesquisa = TParametrosPesquisa{}; }

// isVisible would be false as long as the dialog itself is not on screen; isHidden reflects the
// setVisible call made in Open even before the window is shown.
bool TF_PesquisaGlobal5Report::activePanelShown() const { return !pnlAtivo->isHidden(); }

// Gives -1 for an empty grid and falls back to row 0 when there are rows but none is current, so
// callers need to check only for the empty case.
int TF_PesquisaGlobal5Report::currentRow() const {
    if (rows_.rowCount() == 0) return -1;
    const QModelIndex current = cxGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

// Opens whatever lines Query holds and brings the model in step. After a failure the model is
// reloaded too, so the grid does not keep rows of the closed query, and the error goes on to the
// caller.
void TF_PesquisaGlobal5Report::openQuery() {
    Query.close();
    try {
        Query.open();
    } catch (...) {
        rows_.reload();
        throw;
    }
    rows_.reload();
    // Ticks count over every row: the tick list reads them all at once.
    if (parametrosPesquisa.utilizaMultiplasSelecao) rows_.fetchAll();
    // Slot 1 is the first data column; slot 0 is hidden unless multiple selection is on.
    if (rows_.rowCount() > 0) cxGrid1->setCurrentIndex(slots_->index(0, 1));
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    std::optional<std::vector<std::string>> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multiple = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiple);
        for (QAction* item : {N2, SelecionarTodos1, DesmarcarTodos1, InverterSelecao1}) {
            item->setVisible(multiple);
            item->setEnabled(multiple);
        }
        cxGrid1->setColumnHidden(kTickSlot, !multiple);
        // The resolved name is stored back because B_LocalizaClick later builds its filter line
        // from the same parameter.
        p.nomeCampoAtivo = activeFlagColumn(p.nomeCampoAtivo, p.Sql);
        pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());

        Query.setLines(forms::sql::wrapForReport(p.Sql));
        // This first opening supplies the field names for the layout below; the rows the user sees
        // come from the search that FormShow starts.
        openQuery();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        const SlotLayout layout = layOutSlots(rows_.fieldNames(), multiple, p.nomeCampoAtivo);
        slots_->setLayout(layout);
        slots_->setTickHeaderCleared(multiple);
        for (int slot = 1; slot < kActiveSlot; ++slot) cxGrid1->setColumnHidden(slot, slot >= layout.visibleUpTo);
        cxGrid1->setColumnHidden(kActiveSlot, true);
        QHeaderView* header = cxGrid1->horizontalHeader();
        // With more than three listed columns each gets the width of its contents, the first at
        // least 50 pixels, and the user can drag them. With fewer they share the grid's width.
        if (layout.fitToContents) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1->resizeColumnsToContents();
            if (cxGrid1->columnWidth(1) < 50) cxGrid1->setColumnWidth(1, 50);
        } else {
            header->setSectionResizeMode(QHeaderView::Stretch);
        }
        // The calls above set the mode of every section, so the tick column has to be fixed again
        // after them.
        header->setSectionResizeMode(kTickSlot, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(kTickSlot, 41);

        search_.setChoices(layout.columnList, listIndex(p.DefaultField, int(layout.columnList.size())),
                           p.DefaultOperator);
        Tag = 1;

        // Blocks until the dialog closes. On a cancel, done has already reset the parameters that
        // p refers to, so p may be read again only after an acceptance.
        if (showModal() == QDialog::Accepted) {
            result.emplace();
            // ResultField does not count SEL, which is field 0 with multiple selection.
            // ResultField 1 therefore means field 1 there, but field 0 in single selection, where
            // there is no SEL.
            const int field = multiple ? p.ResultField : p.ResultField - 1;
            const auto text = [&](int row) { return row < 0 ? std::string() : rows_.value(row, field).toString(); };
            if (!multiple) {
                if (rows_.rowCount() > 0) rows_.value(0, field);  // a wrong column fails even on one row
                // Accepting an empty grid gives row -1 and so a list with one empty text, which
                // differs from the missing list of a cancelled dialog.
                result->push_back(text(currentRow()));
            } else {
                rows_.fetchAll();
                // A lone row counts as chosen even when it is not ticked, because B_LocalizaClick
                // accepts the dialog by itself when a search finds just one.
                if (rows_.rowCount() == 1) {
                    result->push_back(text(0));
                } else {
                    for (int row = 0; row < rows_.rowCount(); ++row)
                        if (slots_->ticked(row)) result->push_back(text(row));
                }
            }
            Reset();
        }
    } catch (...) {
        Reset();  // the look-up failed: the caller gets what was built so far
    }
    // Reached after success, cancel and failure alike. The texts have been copied into result by
    // now; the reload then brings the model in line with the closed query.
    Query.close();
    rows_.reload();
    return result;
}

// The instance is reused, so the boxes still hold the state of the last look-up and are put back
// to active records only. They must be set before the search, which reads them for its filter.
void TF_PesquisaGlobal5Report::FormShow() {
    focusSearchBoxOrGrid();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    B_LocalizaClick(B_Localiza);
}

// Every way of closing a QDialog by accept or reject ends here. An accepted look-up keeps its
// parameters, since Open still needs ResultField to read the rows.
void TF_PesquisaGlobal5Report::done(int result) {
    if (result != QDialog::Accepted) Reset();
    platform::ui::Form::done(result);
}

void TF_PesquisaGlobal5Report::runSearch() { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject*) {
    // With both boxes clear no record could match, so the user is told and the rows of the
    // previous search stay in the grid.
    if (activePanelShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ui::showMessage(platform::ui::MessageKind::Information, kSituacaoMessage,
                                  platform::ui::MessageButton::Ok);
        return;
    }
    const TParametrosPesquisa& p = parametrosPesquisa;
    // Starting from the caller's SQL each time keeps the conditions of earlier searches from
    // piling up.
    forms::sql::Lines lines = forms::sql::wrapForReport(p.Sql);
    {
        platform::ui::WaitCursor wait;
        forms::sql::replaceWhereLine(lines, search_.whereLine());
        if (activePanelShown())
            lines.push_back(
                forms::sql::activeFilterLine(p.nomeCampoAtivo, chkAtivos->isChecked(), chkInativos->isChecked()));
        Query.setLines(std::move(lines));
        openQuery();
    }
    // Fetching at most two rows is enough to tell none, one and many apart without reading a long
    // result to its end. No row leaves the dialog open; exactly one is accepted at once.
    if (!rows_.fetchAtLeast(1)) return;
    if (!rows_.fetchAtLeast(2)) B_OKClick(B_OK);
    else
        cxGrid1->setCurrentIndex(
            slots_->index(0, cxGrid1->currentIndex().isValid() ? cxGrid1->currentIndex().column() : 1));
}

// A change of either box searches again at once, with the column, operator and text as they stand
// now.
void TF_PesquisaGlobal5Report::chkAtivosClick(QObject*) { B_LocalizaClick(B_Localiza); }
void TF_PesquisaGlobal5Report::chkInativosClick(QObject*) { B_LocalizaClick(B_Localiza); }

// The current row and column are noted before fetchAll and set again at the end, so the user keeps
// the place in the list. An empty result returns early, before any index is built. With mode -1,
// ticks on rows 0 and 2 of four end up on rows 1 and 3.
void TF_PesquisaGlobal5Report::setAllTicks(int mode) {
    if (!rows_.fetchAtLeast(1)) return;
    const int remembered = currentRow();
    const int column = cxGrid1->currentIndex().isValid() ? cxGrid1->currentIndex().column() : 1;
    rows_.fetchAll();
    {
        const QScopedValueRollback counting(tickingAll_, true);  // counted once, below
        for (int row = 0; row < rows_.rowCount(); ++row)
            slots_->setTicked(row, mode < 0 ? !slots_->ticked(row) : mode == 1);
    }
    showTickedCount();
    cxGrid1->setCurrentIndex(slots_->index(remembered, column));
}

// The total is the number of rows loaded, which equals the whole result because openQuery fetches
// everything when multiple selection is on.
void TF_PesquisaGlobal5Report::showTickedCount() {
    int ticked = 0;
    for (int row = 0; row < rows_.rowCount(); ++row)
        if (slots_->ticked(row)) ++ticked;
    lblMarcados->setText(QStringLiteral("%1 de %2 marcados").arg(ticked).arg(rows_.rowCount()));
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*) { setAllTicks(1); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*) { setAllTicks(0); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*) { setAllTicks(-1); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject*) {
    if (!rows_.fetchAtLeast(1)) return;
    // Sets the tick instead of toggling it: the first click of the pair may already have changed
    // it, and the row double-clicked must be among the values returned.
    if (parametrosPesquisa.utilizaMultiplasSelecao) slots_->setTicked(currentRow(), true);
    B_OKClick(B_OK);
}
