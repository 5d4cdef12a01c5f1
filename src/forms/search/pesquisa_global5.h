#pragma once
#include "forms/search/search_types.h"
#include "forms/search/search_window.h"
#include "platform/db/value.h"

#include <string>

// The module's general look-up: runs the caller's query as an inline view,
// shows its rows, lets the user narrow them by one column (operator, case
// option, search text) and re-order them by a title click, and returns one
// column of the row picked (null when cancelled). One shared instance is
// reused for every look-up.
class TF_PesquisaGlobal5 : public forms::search::SearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Runs the whole look-up modally. ResultField, DefaultField and
    // DefaultOperator are 1-based; OrderField orders the rows at the start.
    platform::db::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                             pgStyle Style, const std::string& OrderField = {});

    // Handlers, bound as the window's components name them.
    void B_LocalizaClick(QObject* Sender);
    void DBGrid1TitleClick(int Column);
    void DBGrid1DblClick(QObject* Sender);
    void QueryAfterOpen();

    // Components.
    forms::DBGrid* DBGrid1 = nullptr;
    QAction* Localizar1 = nullptr;  // PopupMenu2's item

protected:
    void FormShow() override;
    void runSearch() override;

private:
    // The sort arrow on the column an Open orders by at the start.
    void showStartingOrder(const std::string& OrderField);
    void openQuery();
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
