/*
 * Provides the common frame of the search dialogs: the tool strip, the search panel, the pop-up
 * menus and the wiring from buttons, menu items and keys to the window's search. The constructor
 * makes the strip and an empty Panel1; the derived window then creates its controls and grid and
 * calls placeGridAndMenus, which lays everything out and connects it. Searches started here end in
 * the virtual runSearch, while OK and Cancela set the modal result. B_Localiza is null without the
 * locate button, and the wiring depends on that.
 */
#include "forms/search/search_window.h"

#include "forms/data/db_grid.h"
#include "platform/db/query.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tool_strip.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms::search {

namespace {
// Passes the key presses of one control to a handler. It is the control's child, so it is deleted
// together with it.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget* control, std::function<void(int&, Qt::KeyboardModifiers)> handler)
            : QObject(control), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The handler gets a copy of the key code. Only 0 matters afterwards: a change to another
        // value neither alters the key nor stops it.
        int code = key->key();
        platform::ui::guarded(watched, [&] { handler_(code, key->modifiers()); });
        // True ends the event here; with false it goes on to the control.
        return code == 0;
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> handler_;
};
}  // namespace

// Adding the widgets to the layout makes them children of the panel, which must not have a layout
// yet. The lists have fixed widths and only the search box has a stretch factor, so the box takes
// up the extra width.
void layOutSearchPanel(QWidget* panel, const SearchControls& c, int height) {
    panel->setFixedHeight(height);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    c.ComboBox1->setFixedWidth(145);
    c.ComboBox2->setFixedWidth(81);
    c.Word_Search->setMinimumWidth(196);
    row->addWidget(c.ComboBox1, 0, Qt::AlignVCenter);
    row->addWidget(c.ComboBox2, 0, Qt::AlignVCenter);
    row->addWidget(c.Word_Search, 1, Qt::AlignVCenter);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    options->setContentsMargins(4, 0, 0, 0);
    options->addWidget(c.RadioMaiuscula);
    options->addWidget(c.RadioMinuscula);
    options->addWidget(c.RadioIdentico);
    row->addLayout(options);
}

void stackWindow(QWidget* window, std::initializer_list<QWidget*> widgets) {
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    int i = 0;
    // With three widgets, i runs 1, 2, 3 and the stretch factors are 0, 0, 1.
    for (QWidget* w : widgets) column->addWidget(w, ++i == int(widgets.size()) ? 1 : 0);
}

void onKeyDown(QWidget* control, std::function<void(int&, Qt::KeyboardModifiers)> handler) {
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

// The query is closed before the refresh, so that the grid is redrawn from a closed query. The
// grid is held by reference and must outlive this object; a grid without a query is only
// refreshed.
QueryCloser::~QueryCloser() {
    if (platform::db::Query* query = grid_.query()) query->close();
    grid_.refresh();
}

using platform::ui::connectGuarded;

// screenCentred and windowMenu are not set here and keep their defaults, false and true.
SearchWindowShape locatingWindowShape(const QString& objectName, QSize size) {
    return {.objectName = objectName,
            .size = size,
            .strip = StripExtras::DividerAndLocate,
            .searchItemCaption = QStringLiteral("&Localizar"),
            .panelItemName = QStringLiteral("Localizar1"),
            .panelItemCaption = QStringLiteral("Localizar"),
            .panelMenuOwner = PanelMenuOwner::SearchBox};
}

// The shape is copied into shape_ because placeGridAndMenus needs its captions and menu choices
// later. Buttons are added in the order they stand on the strip, so the optional parts have to
// come between Cancela and Tabela.
SearchWindow::SearchWindow(const SearchWindowShape& shape, QWidget* parent)
        : platform::ui::Form(parent), shape_(shape) {
    setObjectName(shape.objectName);
    setWindowTitle(QStringLiteral("Pesquisa "));
    setScreenCentred(shape.screenCentred);
    resize(shape.size);

    platform::ui::ToolStrip strip(this, QStringLiteral("ToolBar2"));
    Panel_ToolBar = strip.panel();
    ToolBar2 = strip.bar();
    B_OK = strip.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = strip.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    if (shape.strip != StripExtras::None) ToolButton2 = strip.addDivider(QStringLiteral("ToolButton2"));
    if (shape.strip == StripExtras::DividerAndLocate) {
        Panel2 = strip.addPanel(QStringLiteral("Panel2"), 1);
        B_Localiza = strip.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                     QStringLiteral("Localiza um registro"));
        // Stays disabled until Word_SearchChange finds text in the search box.
        B_Localiza->setEnabled(false);
    }
    B_Tabela = strip.addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
}

std::string SearchWindow::Predicado(const std::string& operador, const std::string& valor) {
    return forms::sql::Predicado(operador, valor);
}

// The members and search_ point to the same widgets; code that replaces one pointer must replace
// the other too. With the locate button or a menu on the search box, Word_Search has to be set
// before placeGridAndMenus runs.
void SearchWindow::createSearchControls(QWidget* parent, const QStringList& operators) {
    search_ = makeSearchControls(parent, operators);
    ComboBox1 = search_.ComboBox1;
    ComboBox2 = search_.ComboBox2;
    Word_Search = search_.Word_Search;
    RadioMaiuscula = search_.RadioMaiuscula;
    RadioMinuscula = search_.RadioMinuscula;
    RadioIdentico = search_.RadioIdentico;
}

// To be called once per window, after the controls and the grid exist: it installs the window's
// layout, and a second call would connect each handler twice.
QAction* SearchWindow::placeGridAndMenus(QWidget* grid) {
    grid_ = grid;
    stackWindow(this, {Panel_ToolBar, Panel1, grid});

    PopupMenu1 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), shape_.searchItemCaption, Qt::Key_F3);
    N1 = platform::ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1"));
    OK1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu2"));
    QAction* panelItem =
        platform::ui::addMenuItem(PopupMenu2, shape_.panelItemName, shape_.panelItemCaption, Qt::Key_Return);
    // The grid gets PopupMenu1 in either case; windowMenu only adds the window itself.
    if (shape_.windowMenu) platform::ui::attachPopupMenu(this, PopupMenu1);
    platform::ui::attachPopupMenu(grid, PopupMenu1);
    platform::ui::attachPopupMenu(shape_.panelMenuOwner == PanelMenuOwner::Panel ? Panel1 : Word_Search, PopupMenu2);

    // The lambdas call the handlers when the signal arrives, so runSearch resolves to the derived
    // window's own search.
    connectGuarded(B_OK, &QToolButton::clicked, this, [this](bool) { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](bool) { B_CancelaClick(B_Cancela); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this](bool) { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(Cancela1); });
    connectGuarded(panelItem, &QAction::triggered, this, [this, panelItem](bool) { Localizar1Click(panelItem); });
    // Word_SearchChange uses B_Localiza, so it is connected only when that button was made.
    if (B_Localiza) {
        connectGuarded(B_Localiza, &QToolButton::clicked, this, [this](bool) { runSearch(); });
        connectGuarded(Word_Search, &QLineEdit::textChanged, this,
                       [this](const QString&) { Word_SearchChange(Word_Search); });
        onKeyDown(Word_Search,
                  [this](int& key, Qt::KeyboardModifiers shift) { Word_SearchKeyDown(Word_Search, key, shift); });
    }
    // The item has no member of its own, so the derived window gets it here.
    return panelItem;
}

// Relies on grid_, which placeGridAndMenus sets, and on Tag being up to date for the current
// look-up.
void SearchWindow::focusSearchBoxOrGrid() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid_->setFocus();
    }
}

void SearchWindow::B_OKClick(QObject*) { setModalResult(QDialog::Accepted); }
void SearchWindow::B_CancelaClick(QObject*) { setModalResult(QDialog::Rejected); }
// The menu items go through the button handlers, so a change to what OK or Cancela does is made in
// one place.
void SearchWindow::OK1Click(QObject*) { B_OKClick(B_OK); }
void SearchWindow::Cancela1Click(QObject*) { B_CancelaClick(B_Cancela); }
void SearchWindow::Pesquisar1Click(QObject*) { runSearch(); }

void SearchWindow::Localizar1Click(QObject*) {
    runSearch();
    // Not reached when the search throws, so the focus then stays where it was.
    grid_->setFocus();
}

// The text is not trimmed: a single space already enables the button.
void SearchWindow::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void SearchWindow::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    // Return is the main key and Enter the one on the number pad. Key is left unchanged, so the
    // search box still receives the key press.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) runSearch();
}

}  // namespace forms::search
