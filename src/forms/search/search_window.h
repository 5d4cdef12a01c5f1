#pragma once
#include "forms/search/search_controls.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace forms {
class DBGrid;
}

// Layout and plumbing the search dialogs share.
namespace forms::search {

// The search panel: column list (145 px), operator list (81 px), search box
// (196 px) and the case options stacked at the right.
void layOutSearchPanel(QWidget* panel, const SearchControls& controls, int height);

// Stacks the widgets from top to bottom over the whole window; the last one
// takes the rest of the height.
void stackWindow(QWidget* window, std::initializer_list<QWidget*> widgets);

// A key-down handler of a control, run guarded; setting the key to 0 keeps
// the key from the control.
void onKeyDown(QWidget* control, std::function<void(int& key, Qt::KeyboardModifiers shift)> handler);

// Closes the grid's query and empties the grid when the look-up ends, on
// every path out of it.
class QueryCloser {
public:
    explicit QueryCloser(DBGrid& grid) : grid_(grid) {}
    ~QueryCloser();
    QueryCloser(const QueryCloser&) = delete;
    QueryCloser& operator=(const QueryCloser&) = delete;

private:
    DBGrid& grid_;
};

// What a search window's tool strip holds between Cancela and the hidden
// Tabela: nothing, the divider `ToolButton2`, or the divider, the spacer
// `Panel2` and the locate button `B_Localiza`.
enum class StripExtras { None, Divider, DividerAndLocate };

// Where the pop-up menu of the search panel (its Enter item) belongs.
enum class PanelMenuOwner { Panel, SearchBox };

// How one search window differs in what every search window has.
struct SearchWindowShape {
    QString objectName;
    QSize size;
    bool screenCentred = false;
    StripExtras strip = StripExtras::None;
    QString searchItemCaption;  // PopupMenu1's F3 item `Pesquisar1`
    QString panelItemName;      // PopupMenu2's one item, Enter
    QString panelItemCaption;
    PanelMenuOwner panelMenuOwner = PanelMenuOwner::Panel;
    // PopupMenu1 (F3, Enter for OK, Esc for Cancela) acts in the whole
    // window, or in the grid alone.
    bool windowMenu = true;
};

// The look-ups with the locate button (the general one and the report
// filters'): B_Localiza on the strip, "&Localizar" as the F3 item, and the
// search box's own menu with Localizar1 on Enter.
SearchWindowShape locatingWindowShape(const QString& objectName, QSize size);

// The base of the search windows: titled "Pesquisa ", the tool strip with
// OK and Cancela (and the hidden Tabela), the search panel `Panel1` above
// the grid, the pop-up menus and what their items and the buttons do.
//
// A window makes its panel's controls (with createSearchControls, or its
// own `Word_Search`) and its grid, then calls placeGridAndMenus. OK and
// Cancela close the modal showing with Accepted and Rejected; F3 and the
// panel's Enter item run the window's search (the latter then goes to the
// grid). With the locate button, the button runs the search, is enabled
// while the search box holds a text, and Enter in the search box searches.
class SearchWindow : public platform::ui::Form {
    Q_OBJECT
public:
    static std::string Predicado(const std::string& operador, const std::string& valor);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    // PopupMenu2's item (Localizar1; Pesquisar2 in the first generation).
    void Localizar1Click(QObject* Sender);
    // With the locate button.
    void Word_SearchChange(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);

    QFrame* Panel_ToolBar = nullptr;
    QWidget* ToolBar2 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QWidget* ToolButton2 = nullptr;     // with a divider only
    QWidget* Panel2 = nullptr;          // with the locate button only
    QToolButton* B_Localiza = nullptr;  // with the locate button only
    QToolButton* B_Tabela = nullptr;    // hidden
    QWidget* Panel1 = nullptr;          // the search panel
    QLineEdit* Word_Search = nullptr;
    // The shared search controls (null in a window with its own options).
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    platform::db::Query Query;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

    // 1 while the current look-up has the search panel, else 0.
    int Tag = 0;

protected:
    SearchWindow(const SearchWindowShape& shape, QWidget* parent);

    // The window's search: its search button's handler, or B_Localiza's.
    virtual void runSearch() = 0;

    // The search controls on `parent`, with these operators, as
    // `Word_Search`, `ComboBox1` ... and search_.
    void createSearchControls(QWidget* parent, const QStringList& operators);
    // Stacks the strip, the search panel and the grid, makes the pop-up menus
    // and connects what the base handles. Returns PopupMenu2's item.
    QAction* placeGridAndMenus(QWidget* grid);
    // On showing: the search box (all of its text selected) while the
    // look-up has the search panel, else the grid.
    void focusSearchBoxOrGrid();

    SearchControls search_;

private:
    SearchWindowShape shape_;
    QWidget* grid_ = nullptr;
};

}  // namespace forms::search
