#include "forms/search/pesquisa_global5.h"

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
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

using namespace forms::search;
using platform::ui::connectGuarded;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : platform::ui::Form(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(540, 438);

    platform::ui::ToolStrip strip(this, QStringLiteral("ToolBar2"));
    Panel_ToolBar = strip.panel();
    ToolBar2 = strip.bar();
    B_OK = strip.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = strip.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    ToolButton2 = strip.addDivider(QStringLiteral("ToolButton2"));
    Panel2 = strip.addPanel(QStringLiteral("Panel2"), 1);
    B_Localiza = strip.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                 QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = strip.addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    search_ = makeSearchControls(Panel1, operatorsGeneration5());
    ComboBox1 = search_.ComboBox1;
    ComboBox2 = search_.ComboBox2;
    Word_Search = search_.Word_Search;
    RadioMaiuscula = search_.RadioMaiuscula;
    RadioMinuscula = search_.RadioMinuscula;
    RadioIdentico = search_.RadioIdentico;
    layOutSearchPanel(Panel1, search_, 54);

    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    stackWindow(this, {Panel_ToolBar, Panel1, DBGrid1});

    PopupMenu1 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), Qt::Key_F3);
    N1 = platform::ui::addMenuSeparator(PopupMenu1, QStringLiteral("N1"));
    OK1 = platform::ui::addMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 =
        platform::ui::addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 = platform::ui::addMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                           Qt::Key_Return);
    platform::ui::attachPopupMenu(this, PopupMenu1);
    platform::ui::attachPopupMenu(DBGrid1, PopupMenu1);
    platform::ui::attachPopupMenu(Word_Search, PopupMenu2);

    connectGuarded(B_OK, &QToolButton::clicked, this, [this](bool) { B_OKClick(B_OK); });
    connectGuarded(B_Cancela, &QToolButton::clicked, this, [this](bool) { B_CancelaClick(B_Cancela); });
    connectGuarded(B_Localiza, &QToolButton::clicked, this, [this](bool) { B_LocalizaClick(B_Localiza); });
    connectGuarded(Pesquisar1, &QAction::triggered, this, [this](bool) { Pesquisar1Click(Pesquisar1); });
    connectGuarded(OK1, &QAction::triggered, this, [this](bool) { OK1Click(OK1); });
    connectGuarded(Cancela1, &QAction::triggered, this, [this](bool) { Cancela1Click(Cancela1); });
    connectGuarded(Localizar1, &QAction::triggered, this, [this](bool) { Localizar1Click(Localizar1); });
    connectGuarded(Word_Search, &QLineEdit::textChanged, this,
                   [this](const QString&) { Word_SearchChange(Word_Search); });
    onKeyDown(Word_Search,
              [this](int& key, Qt::KeyboardModifiers shift) { Word_SearchKeyDown(Word_Search, key, shift); });
    connectGuarded(DBGrid1, &forms::DBGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &forms::DBGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    setFocusProxy(Word_Search);
}

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor) {
    return forms::sql::Predicado(operador, valor);
}

void TF_PesquisaGlobal5::openQuery() {
    DBGrid1->openQuery();
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::showStartingOrder(const std::string& OrderField) {
    DBGrid1->clearOrder();
    const std::string wanted = forms::sql::trimmed(OrderField);
    const auto& names = DBGrid1->dataModel().fieldNames();
    for (int c = 0; !wanted.empty() && c < int(names.size()); ++c)
        if (names[std::size_t(c)] == wanted) DBGrid1->showOrder(c, Qt::AscendingOrder);
}

platform::db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                             int DefaultOperator, pgStyle Style, const std::string& OrderField) {
    QueryCloser closer(*DBGrid1);
    Query.close();
    Query.setLines(forms::sql::wrapForSearch(SQL, OrderField));
    openQuery();
    showStartingOrder(OrderField);

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        const ColumnList columns = searchColumnList(DBGrid1->dataModel().fieldNames(), DefaultField, true);
        search_.setChoices(columns.entries, columns.selected, DefaultOperator);
        Tag = 1;
    } else {
        B_Localiza->hide();
        Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }
    if (showModal() != QDialog::Accepted) return {};
    return resultValue(*DBGrid1, ResultField);
}

void TF_PesquisaGlobal5::FormShow() {
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_OKClick(QObject*) { setModalResult(QDialog::Accepted); }
void TF_PesquisaGlobal5::B_CancelaClick(QObject*) { setModalResult(QDialog::Rejected); }
void TF_PesquisaGlobal5::OK1Click(QObject*) { B_OKClick(B_OK); }
void TF_PesquisaGlobal5::Cancela1Click(QObject*) { B_CancelaClick(B_Cancela); }
void TF_PesquisaGlobal5::Pesquisar1Click(QObject*) { B_LocalizaClick(B_Localiza); }
void TF_PesquisaGlobal5::DBGrid1DblClick(QObject*) { B_OKClick(B_OK); }

void TF_PesquisaGlobal5::Localizar1Click(QObject*) {
    B_LocalizaClick(B_Localiza);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) B_LocalizaClick(B_Localiza);
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*) { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
    applySearch(*DBGrid1, search_.whereLine());
    QueryAfterOpen();
    switch (countRows(*DBGrid1)) {
        case RowCount::One:
            B_OKClick(B_OK);
            break;
        case RowCount::Many:
            DBGrid1->goToRow(0);
            break;
        case RowCount::None:
            break;
    }
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int Column) {
    applyTitleOrder(*DBGrid1, Column);
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    hideRowidColumns(*DBGrid1);
    DBGrid1->fitColumns();
}
