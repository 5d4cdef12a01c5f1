#pragma once
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/ui/form.h"

#include <vector>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace forms {
class DBGrid;
}

// The first generation of the look-up. The caller writes its own query into
// `Query` (with a text parameter WordSearch when it wants the search panel)
// and sets ResultField and WordSearch; the search only sets the parameter
// (upper-cased, with the match option's percent signs) and runs the query
// again. A title click toggles the ordering by that column between
// ascending and descending (OrdenaGrade). The pop-up menu with F3, Enter
// (OK) and Esc belongs to the grid alone.
class TF_PesquisaGlobal : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    platform::db::Value Open();
    // Column index (1-based) of the row confirmed last.
    platform::db::Value GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<platform::db::Value> Results;

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_PesquisaClick(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void Pesquisar2Click(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    // Orders the grid's query by the column; a failed ordering shows
    // "Erro no filtro!" and puts the previous SQL back.
    void OrdenaGrade(forms::DBGrid* Grid, int Column);

    QWidget* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    platform::db::Query Query;
    forms::DBGrid* DBGrid1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;
    QFrame* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Tabela = nullptr;

protected:
    void FormShow() override;

private:
    // The WordSearch parameter from the search text and the match option.
    void bindWordSearch();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
