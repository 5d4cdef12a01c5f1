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

// The second generation of the look-up: the same wrapped query, search and
// title-click ordering as TF_PesquisaGlobal5, with its own search button
// `B_Pesquisa` on the search panel, the operators led by "Contendo", no
// immediate acceptance of a single row, no order field and no hidden ROWID
// columns. Enter anywhere in the search panel searches.
class TF_PesquisaGlobal2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    platform::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                             pgStyle Style);

    static std::string Predicado(const std::string& operador, const std::string& valor);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void DBGrid1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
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
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Tabela = nullptr;

    int Tag = 0;

protected:
    void FormShow() override;

private:
    forms::search::SearchControls search_;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
