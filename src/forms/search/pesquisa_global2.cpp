#include "forms/search/pesquisa_global2.h"

#include "forms/data/db_grid.h"
#include "forms/search/column_list.h"
#include "forms/search/search_query.h"
#include "forms/search/search_window.h"
#include "forms/sql/sql_lines.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/tool_strip.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

using namespace forms::search;
using platform::ui::connectGuarded;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : platform::ui::Form(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    setScreenCentred(true);
    resize(705, 440);

    platform::ui::ToolStrip strip(this, QStringLiteral("ToolBar2"));
    Panel_ToolBar = strip.panel();
    B_OK = strip.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = strip.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    strip.addDivider(QStringLiteral("ToolButton2"));
    B_Tabela = strip.addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    search_ = makeSearchControls(Panel1, operatorsGeneration2());
    ComboBox1 = search_.ComboBox1;
    ComboBox2 = search_.ComboBox2;
    Word_Search = search_.Word_Search;
    RadioMaiuscula = search_.RadioMaiuscula;
    RadioMinuscula = search_.RadioMinuscula;
    RadioIdentico = search_.RadioIdentico;
    layOutSearchPanel(Panel1, search_, 54);
    B_Pesquisa = platform::ui::makeToolButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    static_cast<QHBoxLayout*>(Panel1->layout())->insertWidget(3, B_Pesquisa);

    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    stackWindow(this, {Panel_ToolBar, Panel1, DBGrid1});

    PopupMenu1 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), Qt::Key_F3);
    N1 = platform::ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1"));
    OK1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 = platform::ui::addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                                           Qt::Key_Return);
    platform::ui::attachPopupMenu(this, PopupMenu1);
    platform::ui::attachPopupMenu(DBGrid1, PopupMenu1);
    platform::ui::attachPopupMenu(Panel1, PopupMenu2);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this](bool) { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](bool) { B_CancelaClick(B_Cancela); });
    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { B_PesquisaClick(B_Pesquisa); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this](bool) { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(Cancela1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) { Localizar1Click(Localizar1); });
    onKeyDown(DBGrid1, [this](int& key, Qt::KeyboardModifiers shift) { DBGrid1KeyDown(DBGrid1, key, shift); });
    connectGuarded(DBGrid1, &forms::DBGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &forms::DBGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
}

std::string TF_PesquisaGlobal2::Predicado(const std::string& operador, const std::string& valor) {
    return forms::sql::Predicado(operador, valor);
}

platform::db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                             int DefaultOperator, pgStyle Style) {
    QueryCloser closer(*DBGrid1);
    Query.close();
    Query.setLines(forms::sql::wrapForSearch(SQL));
    DBGrid1->openQuery();
    DBGrid1->clearOrder();
    DBGrid1->fitColumns();

    const bool searching = Style == pgWordSearch;
    Panel1->setVisible(searching);
    Pesquisar1->setEnabled(searching);
    Tag = searching ? 1 : 0;
    if (searching) {
        const ColumnList columns = searchColumnList(DBGrid1->dataModel().fieldNames(), DefaultField, false);
        search_.setChoices(columns.entries, columns.selected, DefaultOperator);
    }
    if (showModal() != QDialog::Accepted) return {};
    return resultValue(*DBGrid1, ResultField);
}

void TF_PesquisaGlobal2::FormShow() {
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_OKClick(QObject*) { setModalResult(QDialog::Accepted); }
void TF_PesquisaGlobal2::B_CancelaClick(QObject*) { setModalResult(QDialog::Rejected); }
void TF_PesquisaGlobal2::OK1Click(QObject*) { B_OKClick(B_OK); }
void TF_PesquisaGlobal2::Cancela1Click(QObject*) { B_CancelaClick(B_Cancela); }
void TF_PesquisaGlobal2::Pesquisar1Click(QObject*) { B_PesquisaClick(B_Pesquisa); }
void TF_PesquisaGlobal2::DBGrid1DblClick(QObject*) { B_OKClick(B_OK); }

void TF_PesquisaGlobal2::Localizar1Click(QObject*) {
    B_PesquisaClick(B_Pesquisa);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) B_OKClick(B_OK);
}

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) {
    applySearch(*DBGrid1, search_.whereLine());
    DBGrid1->fitColumns();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int Column) {
    applyTitleOrder(*DBGrid1, Column);
    DBGrid1->fitColumns();
}
