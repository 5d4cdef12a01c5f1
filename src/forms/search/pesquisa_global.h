#pragma once
#include "forms/search/search_window.h"
#include "platform/db/value.h"

#include <vector>

// The first generation of the look-up. The caller writes its own query into
// `Query` (with a text parameter WordSearch when it wants the search panel)
// and sets ResultField and WordSearch; the search only sets the parameter
// (upper-cased, with the match option's percent signs) and runs the query
// again. A title click toggles the ordering by that column between
// ascending and descending (OrdenaGrade). The pop-up menu with F3, Enter
// (OK) and Esc belongs to the grid alone.
class TF_PesquisaGlobal : public forms::search::SearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    platform::db::Value Open();
    // Column index (1-based) of the row confirmed last.
    platform::db::Value GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    std::vector<platform::db::Value> Results;

    void B_PesquisaClick(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    // Orders the grid's query by the column; a failed ordering shows
    // "Erro no filtro!" and puts the previous SQL back.
    void OrdenaGrade(forms::DBGrid* Grid, int Column);

    QToolButton* B_Pesquisa = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    forms::DBGrid* DBGrid1 = nullptr;
    QAction* Pesquisar2 = nullptr;  // PopupMenu2's item

protected:
    void FormShow() override;
    void runSearch() override;

private:
    // The WordSearch parameter from the search text and the match option.
    void bindWordSearch();
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
