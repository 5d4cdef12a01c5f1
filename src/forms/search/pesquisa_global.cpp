/*
 * Runs a modal look-up over a query whose SQL the caller has already written. FormShow prepares
 * the search panel, binds the WordSearch parameter when it is in use and runs the query; Open then
 * collects the confirmed row. A search only binds a new pattern and reopens, whereas a title click
 * rewrites the SQL itself. Both work on the same Query, so parameter values have to be carried
 * across each change of its text.
 */
#include "forms/search/pesquisa_global.h"

#include "forms/data/db_grid.h"
#include "forms/search/search_query.h"
#include "forms/sql/sql_lines.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tool_strip.h"
#include "platform/ui/wait_cursor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

using platform::ui::connectGuarded;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
        : SearchWindow({.objectName = QStringLiteral("F_PesquisaGlobal"),
                        .size = {426, 336},
                        .screenCentred = true,
                        .searchItemCaption = QStringLiteral("&Pesquisar"),
                        .panelItemName = QStringLiteral("Pesquisar2"),
                        .panelItemCaption = QStringLiteral("&Localizar"),
                        .windowMenu = false},
                       parent) {
    Panel1->setFixedHeight(54);
    // This "%" lasts only until FormShow clears the box.
    Word_Search = new QLineEdit(QStringLiteral("%"), Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = platform::ui::makeToolButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    RadioButton1 = new QRadioButton(QStringLiteral("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    // bindWordSearch never asks for this button: its "contains" pattern is what remains when
    // neither of the other two is checked.
    RadioButton1->setChecked(true);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(Word_Search, 1);
    row->addWidget(B_Pesquisa);
    auto* options = new QVBoxLayout;
    options->setSpacing(0);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) options->addWidget(r);
    row->addLayout(options);

    DBGrid1 = new forms::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(&Query);
    Pesquisar2 = placeGridAndMenus(DBGrid1);

    connectGuarded(B_Pesquisa, &QToolButton::clicked, this, [this](bool) { B_PesquisaClick(B_Pesquisa); });
    connectGuarded(DBGrid1, &forms::DBGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connectGuarded(DBGrid1, &forms::DBGrid::gridDoubleClicked, this, [this] { DBGrid1DblClick(DBGrid1); });
}

platform::db::Value TF_PesquisaGlobal::Open() {
    // Lives until Open returns, by any path, so the row below is read before its destructor runs.
    forms::search::QueryCloser closer(*DBGrid1);
    DBGrid1->clearOrder();  // the caller's query orders the rows as it likes
    // Cancelling returns an empty Value and leaves Results as the last confirmed row filled it.
    if (showModal() != QDialog::Accepted) return {};
    const platform::db::Value result = forms::search::resultValue(*DBGrid1, ResultField);
    Results.clear();
    const int row = DBGrid1->currentRow();
    // The whole row is copied, in column order, so that GetResults can answer after Open has
    // returned. Without a current row (-1) Results stays empty.
    for (int c = 0; row >= 0 && c < DBGrid1->dataModel().columnCount(); ++c)
        Results.push_back(DBGrid1->dataModel().value(row, c));
    return result;
}

platform::db::Value TF_PesquisaGlobal::GetResults(int index) const {
    // Index 1 is the first column; a position outside the row, or a call before any row was
    // confirmed, gives an empty Value.
    if (index < 1 || index > int(Results.size())) return {};
    return Results[std::size_t(index - 1)];
}

void TF_PesquisaGlobal::FormShow() {
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before the binding, so the first run starts from an empty search text: "%%" with the
    // "contains" option.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    // The parameter is bound only when the caller asked for the panel, since other queries need
    // not have it. It has to happen before the reopen below, which runs the query with it.
    if (WordSearch) {
        Word_Search->setFocus();
        bindWordSearch();
    }
    forms::search::reopen(*DBGrid1);
    DBGrid1->fitColumns();
}

void TF_PesquisaGlobal::bindWordSearch() {
    // A typed " silva " becomes "%SILVA%", "SILVA%" or "%SILVA" depending on the option. Percent
    // signs typed by the user stay in the pattern.
    const std::string text = forms::sql::trimmed(forms::sql::asciiUpper(Word_Search->text().toStdString()));
    std::string pattern = "%" + text + "%";
    if (RadioButton2->isChecked()) pattern = text + "%";
    if (RadioButton3->isChecked()) pattern = "%" + text;
    Query.bind("WordSearch", platform::db::Value(pattern));
}

void TF_PesquisaGlobal::runSearch() { B_PesquisaClick(B_Pesquisa); }

void TF_PesquisaGlobal::B_PesquisaClick(QObject*) {
    // Bound first, so that the reopened query runs with the new pattern.
    bindWordSearch();
    forms::search::reopen(*DBGrid1);
}

void TF_PesquisaGlobal::DBGrid1DblClick(QObject*) { B_OKClick(B_OK); }

void TF_PesquisaGlobal::DBGrid1TitleClick(int Column) { OrdenaGrade(DBGrid1, Column); }

void TF_PesquisaGlobal::OrdenaGrade(forms::DBGrid* Grid, int Column) {
    platform::db::Query* query = Grid ? Grid->query() : nullptr;
    if (!query) return;
    platform::ui::WaitCursor wait;
    // Kept whole, as the text to go back to if the ordered query does not open.
    const std::string S = query->text();
    std::vector<std::pair<std::string, platform::db::Value>> saved;
    // The values are copied out before the text changes, and put back by name after each change,
    // both for the ordered SQL and for the way back. A name the current text does not have is
    // skipped.
    for (const std::string& name : query->parameterNames()) saved.emplace_back(name, query->parameter(name));
    const auto restoreParameters = [&] {
        for (const auto& [name, value] : saved)
            if (query->hasParameter(name)) query->bind(name, value);
    };

    const std::string ordered = forms::sql::OrdenaGradeText(S, Grid->fieldName(Column));
    query->setLines({ordered});
    restoreParameters();
    // Only the ordered text is tried here. The reopening in the handler is outside the try, so if
    // the previous SQL fails as well, that exception leaves the method.
    try {
        Grid->openQuery();
    } catch (const std::exception&) {
        platform::ui::showMessage(platform::ui::MessageKind::Error, QStringLiteral("Erro no filtro!"),
                                  platform::ui::MessageButton::Ok);
        query->setText(S);
        restoreParameters();
        Grid->openQuery();
        // Returns before the arrow is touched, so a failed ordering makes no showOrder or
        // clearOrder call.
        return;
    }
    // The arrow follows the direction the text now orders by (none when the
    // click took the ordering away).
    if (ordered.find(" DESC /* ORDER DESC */") != std::string::npos) Grid->showOrder(Column, Qt::DescendingOrder);
    else if (ordered.find(" ASC /* ORDER ASC */") != std::string::npos) Grid->showOrder(Column, Qt::AscendingOrder);
    else Grid->clearOrder();
    Grid->fitColumns();
}
