/*
 * Runs a modal look-up over SQL text handed to Open. The wrapped SQL is opened in the grid before
 * the window is shown, because the search panel's column choices come from the field names of the
 * opened data. While the window is up, a search and a title click each act on the grid's query and
 * then fit the columns again. A double click or Enter in the grid confirms through the same
 * handler as OK.
 */
#include "forms/search/pesquisa_global2.h"

#include "forms/data/db_grid.h"
#include "forms/search/column_list.h"
#include "forms/search/search_query.h"
#include "forms/sql/sql_lines.h"
#include "platform/ui/guard.h"
#include "platform/ui/tool_strip.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

using namespace forms::search;
using platform::ui::connectGuarded;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
        : SearchWindow({.objectName = QStringLiteral("F_PesquisaGlobal2"),
                        .size = {705, 440},
                        .screenCentred = true,
                        .strip = StripExtras::Divider,
                        .searchItemCaption = QStringLiteral("&Pesquisar"),
                        .panelItemName = QStringLiteral("Localizar1"),
                        .panelItemCaption = QStringLiteral("&Localizar")},
                       parent) {
    createSearchControls(Panel1, operatorsGeneration2());
    layOutSearchPanel(Panel1, search_, 54);
    B_Pesquisa = platform::ui::makeToolButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    // The unchecked cast relies on layOutSearchPanel having given Panel1 a QHBoxLayout, so it must
    // come after that call. Index 3 places the button behind the first three items.
    static_cast<QHBoxLayout*>(Panel1->layout())->insertWidget(3, B_Pesquisa);

    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    Localizar1 = placeGridAndMenus(DBGrid1);

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { B_PesquisaClick(B_Pesquisa); });
    onKeyDown(DBGrid1, [this](int& key, Qt::KeyboardModifiers shift) { DBGrid1KeyDown(DBGrid1, key, shift); });
    connectGuarded(DBGrid1, &forms::DBGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &forms::DBGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
}

platform::db::Value TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                             int DefaultOperator, pgStyle Style) {
    // Declared first so that it covers the whole call: its destructor runs on confirm, on cancel
    // and when openQuery throws.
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
        // DefaultField counts from 1: 2 selects entry 1, and 0 selects nothing. Passing false
        // keeps a ROWID field among the choices.
        const ColumnList columns = searchColumnList(DBGrid1->dataModel().fieldNames(), DefaultField, false);
        search_.setChoices(columns.entries, columns.selected, DefaultOperator);
    }
    if (showModal() != QDialog::Accepted) return {};
    // Read while `closer` is still alive; a cancelled window has already returned an empty Value.
    return resultValue(*DBGrid1, ResultField);
}

void TF_PesquisaGlobal2::FormShow() {
    // isVisibleTo asks whether the box would show once this window does, so it is false when Open
    // has hidden Panel1 and the focus is then left alone.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled()) Word_Search->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1DblClick(QObject*) { B_OKClick(B_OK); }

void TF_PesquisaGlobal2::DBGrid1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter; both confirm.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) B_OKClick(B_OK);
}

void TF_PesquisaGlobal2::runSearch() { B_PesquisaClick(B_Pesquisa); }

void TF_PesquisaGlobal2::B_PesquisaClick(QObject*) {
    applySearch(*DBGrid1, search_.whereLine());
    DBGrid1->fitColumns();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int Column) {
    applyTitleOrder(*DBGrid1, Column);
    DBGrid1->fitColumns();
}
