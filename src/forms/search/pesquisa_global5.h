#pragma once
#include "forms/search/search_controls.h"
#include "forms/search/search_types.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/form.h"

#include <string>

class QAction;
class QFrame;
class QMenu;
class QToolButton;

namespace forms {
class DBGrid;
}

// The module's general look-up: runs the caller's query as an inline view,
// shows its rows, lets the user narrow them by one column (operator, case
// option, search text) and re-order them by a title click, and returns one
// column of the row picked (null when cancelled). One shared instance is
// reused for every look-up.
class TF_PesquisaGlobal5 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Runs the whole look-up modally. ResultField, DefaultField and
    // DefaultOperator are 1-based; OrderField orders the rows at the start.
    platform::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                             pgStyle Style, const std::string& OrderField = {});

    static std::string Predicado(const std::string& operador, const std::string& valor);

    // Handlers, bound as the window's components name them.
    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void Word_SearchChange(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    void QueryAfterOpen();

    // Components.
    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    platform::db::Query Query;
    forms::DBGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* N1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QFrame* Panel_ToolBar = nullptr;
    QWidget* ToolBar2 = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    QWidget* ToolButton2 = nullptr;

    // 1 while the current look-up has the search panel, else 0.
    int Tag = 0;

protected:
    void FormShow() override;

private:
    // The sort arrow on the column an Open orders by at the start.
    void showStartingOrder(const std::string& OrderField);
    void openQuery();
    forms::search::SearchControls search_;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
