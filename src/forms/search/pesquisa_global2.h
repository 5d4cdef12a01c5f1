#pragma once
#include "forms/search/search_types.h"
#include "forms/search/search_window.h"
#include "platform/db/value.h"

#include <string>

// The second generation of the look-up: the same wrapped query, search and
// title-click ordering as TF_PesquisaGlobal5, with its own search button
// `B_Pesquisa` on the search panel, the operators led by "Contendo", no
// immediate acceptance of a single row, no order field and no hidden ROWID
// columns. Enter anywhere in the search panel searches.
class TF_PesquisaGlobal2 : public forms::search::SearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    platform::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                             pgStyle Style);

    void B_PesquisaClick(QObject* Sender);
    void DBGrid1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);

    QToolButton* B_Pesquisa = nullptr;
    forms::DBGrid* DBGrid1 = nullptr;
    QAction* Localizar1 = nullptr;  // PopupMenu2's item

protected:
    void FormShow() override;
    void runSearch() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
