/*
 * Runs a modal look-up over one shared Query: Open wraps the caller's SQL, opens it, fills the
 * search controls and blocks in showModal. While the dialog is up, a search or a title click
 * changes the query through the shared helpers, and each of these paths ends in QueryAfterOpen to
 * set the columns up again. A double click or a search that finds one row accepts the dialog, and
 * Open then reads the result column from the grid.
 */
#include "forms/search/pesquisa_global5.h"

#include "forms/data/db_grid.h"
#include "forms/search/column_list.h"
#include "forms/search/search_query.h"
#include "forms/sql/sql_lines.h"
#include "platform/ui/guard.h"

#include <QToolButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

using namespace forms::search;
using platform::ui::connectGuarded;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
        : SearchWindow(locatingWindowShape(QStringLiteral("F_PesquisaGlobal5"), {540, 438}), parent) {
    createSearchControls(Panel1, operatorsGeneration5());
    layOutSearchPanel(Panel1, search_, 54);

    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    Localizar1 = placeGridAndMenus(DBGrid1);

    connectGuarded(DBGrid1, &forms::DBGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &forms::DBGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
    setFocusProxy(Word_Search);
}

void TF_PesquisaGlobal5::openQuery() {
    DBGrid1->openQuery();
    QueryAfterOpen();
}

// The rows already come ordered from the wrapped SQL, so this only marks the column. Names are
// compared exactly after trimming: with a field NOME, an OrderField of "nome" or "NOME DESC" marks
// nothing, and an empty one skips the loop.
void TF_PesquisaGlobal5::showStartingOrder(const std::string& OrderField) {
    DBGrid1->clearOrder();
    const std::string wanted = forms::sql::trimmed(OrderField);
    const auto& names = DBGrid1->dataModel().fieldNames();
    for (int c = 0; !wanted.empty() && c < int(names.size()); ++c)
        if (names[std::size_t(c)] == wanted) DBGrid1->showOrder(c, Qt::AscendingOrder);
}

platform::db::Value TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                             int DefaultOperator, pgStyle Style, const std::string& OrderField) {
    // Lives until Open returns, so resultValue below still reads from the open query, and its
    // destructor also runs when an exception leaves the method.
    QueryCloser closer(*DBGrid1);
    Query.close();
    Query.setLines(forms::sql::wrapForSearch(SQL, OrderField));
    openQuery();
    showStartingOrder(OrderField);

    if (Style == pgWordSearch) {
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);
        // The names exist only once the query is open, so this must follow openQuery.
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

void TF_PesquisaGlobal5::FormShow() { focusSearchBoxOrGrid(); }

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject*) { B_OKClick(B_OK); }

void TF_PesquisaGlobal5::runSearch() { B_LocalizaClick(B_Localiza); }

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
    applySearch(*DBGrid1, search_.whereLine());
    QueryAfterOpen();
    // With no rows the dialog stays open, so that the user can change the search text and try
    // again.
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
