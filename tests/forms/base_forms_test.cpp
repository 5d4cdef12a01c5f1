/*
 * Drives consultation windows with key presses and mouse clicks and checks their captions, Esc and
 * Enter handling, locating and ordering by grid title. ConsultWindow stands in for a descendant
 * window and appends to events, so a test can compare the order in which exit handling and button
 * handling ran. Where rows are needed, FormsDatabase is declared before the window, so that it is
 * destroyed after the window and its query, and openQuery() runs before the grid is used.
 * Simulated keys go to whichever widget has the focus, so focus is set up before keys are pressed.
 */
#include "forms/base/consult_form5.h"
#include "forms/data/db_grid.h"
#include "forms_database.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/testing/scripted_modal.h"
#include "platform/ui/wait_cursor.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A consultation window as descendants build one: two fields with an exit
// handler on the first, a memo and a grid over a query.
class ConsultWindow : public TF_Consult_Form5 {
public:
    // These initializers run after the base constructor, so clientArea() can already be called
    // here. As Qt parent, the client area owns the widgets.
    QLineEdit* edtCodigo = new QLineEdit(clientArea());
    QLineEdit* edtNome = new QLineEdit(clientArea());
    QPlainTextEdit* memo = new QPlainTextEdit(clientArea());
    forms::DBGrid* DBGrid1 = new forms::DBGrid(clientArea());
    platform::db::Query Query;
    std::vector<std::string> events;

    ConsultWindow() {
        edtCodigo->setObjectName("edtCodigo");
        DBGrid1->setObjectName("DBGrid1");
        auto* layout = new QVBoxLayout(clientArea());
        for (QWidget* w : std::initializer_list<QWidget*>{edtCodigo, edtNome, memo, DBGrid1}) layout->addWidget(w);
        platform::ui::onExit(edtCodigo, [this](QObject*) { events.push_back("edtCodigoExit"); });
        DBGrid1->setQuery(&Query);
        bindTitleClick(DBGrid1);
        resize(500, 400);
    }

    // The entry is added after the base handler returns, so whatever that handler triggers, such
    // as a field's exit handling, is logged ahead of it.
    void B_LocalizaClick(QObject* Sender) override {
        TF_Consult_Form5::B_LocalizaClick(Sender);
        events.push_back("B_LocalizaClick");
    }
};

// Looks the focus up anew on each call, so a key pressed after Enter moved the focus reaches the
// new widget. Some widget must have the focus.
void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

}  // namespace

TEST(BaseWindows, EachLevelCarriesItsComponentsCaptionsAndHints) {
    testApp();
    TF_Single_Form5 single;
    EXPECT_EQ(single.windowTitle(), "<Inserir um Título>");
    EXPECT_EQ(single.B_Sair->text(), "&Sair");
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(single.Sair1->objectName(), "Sair1");
    for (const char* name :
         {"Panel_ToolBar", "Panel_TopToolBar", "ToolBar1", "Bevel_Panel", "Panel_Separator_1", "B_Sair"})
        EXPECT_NE(single.findChild<QWidget*>(name), nullptr) << name;

    TF_Consult_Form5 consult;
    EXPECT_EQ(consult.windowTitle(), "F_Consult_Form5");
    EXPECT_EQ(consult.B_Sair->toolTip(), "Fechar a janela");
    struct Button {
        QToolButton* button;
        const char* caption;
        const char* hint;
        bool hidden;
    };
    const Button buttons[] = {
        {consult.B_Localiza, "&Localizar", "Localiza um registro", false},
        {consult.b_detalhe, "&Detalhes", "Exibir detalhes do item selecionado", false},
        {consult.b_imprime, "&Imprime", "Imprimir os dados da consulta", false},
        {consult.b_grafico, "&Gráfico", "Exibir o gráfico da consulta", true},
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        // The window has not been shown yet, so isVisible() would be false for all four buttons;
        // isHidden() singles out the one hidden explicitly.
        EXPECT_EQ(b.button->isHidden(), b.hidden) << b.caption;
        // A button without focus policy does not take the focus from the edited field when
        // clicked, so the click alone causes no focus change that would run the field's exit
        // handling.
        EXPECT_EQ(b.button->focusPolicy(), Qt::NoFocus);
    }
    // Left to right on the strip: Sair, the divider, Localizar, Detalhes, Imprime.
    consult.show();
    EXPECT_LT(consult.B_Sair->x(), consult.ToolButton1->x());
    EXPECT_LT(consult.ToolButton1->x(), consult.B_Localiza->x());
    EXPECT_LT(consult.B_Localiza->x(), consult.b_detalhe->x());
    EXPECT_LT(consult.b_detalhe->x(), consult.b_imprime->x());
}

TEST(BaseWindows, EscClosesThroughExitAndARebindOfExitChangesEsc) {
    FormsDatabase data;
    platform::ui::ScriptedModal modal;
    ConsultWindow window;
    // The step is queued beforehand because showModal() blocks until the dialog ends; Esc is
    // pressed from inside that call.
    modal.then([](QDialog&) { press(Qt::Key_Escape); });
    EXPECT_EQ(window.showModal(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());

    int ownExit = 0;
    // The null signal and null method are wildcards: all connections from B_Sair to the window are
    // dropped, so Esc reaches just the counter connected next.
    QObject::disconnect(window.B_Sair, nullptr, &window, nullptr);
    QObject::connect(window.B_Sair, &QToolButton::clicked, &window, [&] { ++ownExit; });
    bool stillOpen = false;
    modal.then([&](QDialog& d) {
        press(Qt::Key_Escape);
        // Read while the dialog is still running; once showModal() has returned, visibility no
        // longer tells whether Esc closed it.
        stillOpen = d.isVisible();
    });
    window.showModal();
    EXPECT_EQ(ownExit, 1);
    EXPECT_TRUE(stillOpen);
}

TEST(BaseWindows, EnterMovesOnAsTabKeepsItInMemosAndWrapsGridColumns) {
    FormsDatabase data;
    ConsultWindow window;
    window.Query.setText("SELECT codigo, nome, cidade FROM dorvel_ven.pesquisa_teste ORDER BY codigo");
    window.DBGrid1->openQuery();
    platform::ui::showActive(window);
    window.edtCodigo->setFocus();
    QTest::keyClicks(window.edtCodigo, "12");
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.edtNome);
    EXPECT_EQ(window.edtCodigo->text(), "12") << "the edit receives no Enter";
    EXPECT_EQ(window.events, std::vector<std::string>{"edtCodigoExit"});

    window.memo->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(window.memo->toPlainText(), "\n");

    window.DBGrid1->setFocus();
    // Starts in nome, column 1 of 0 to 2, so the first Enter goes to column 2 and the second has
    // to wrap to 0.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->model()->index(3, 1));
    press(Qt::Key_Return);
    EXPECT_EQ(window.DBGrid1->currentIndex().column(), 2);
    press(Qt::Key_Return);
    EXPECT_EQ(window.DBGrid1->currentIndex().column(), 0) << "the last column wraps to the first";
    EXPECT_EQ(window.DBGrid1->currentIndex().row(), 3) << "the row stays";
}

TEST(BaseWindows, LocateRunsTheFocusedFieldsExitHandlingFirst) {
    FormsDatabase data;
    ConsultWindow window;
    platform::ui::showActive(window);
    window.edtCodigo->setFocus();
    QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(window.events, (std::vector<std::string>{"edtCodigoExit", "B_LocalizaClick"}));
    EXPECT_EQ(window.focusWidget(), nullptr);
}

TEST(BaseWindows, TitleClickOrdersTheGridsQueryAscendingAndReplacesEarlierOrdering) {
    FormsDatabase data;
    ConsultWindow window;
    // Doubled quotes inside a quoted SQL name stand for one, so the field is called Nome do
    // "cliente" and the ordering has to double them again.
    window.Query.setText("SELECT codigo, nome AS \"Nome do \"\"cliente\"\"\", valor FROM dorvel_ven.pesquisa_teste");
    window.DBGrid1->openQuery();
    platform::ui::showActive(window);

    const auto columnValues = [&](int column) {
        std::vector<std::string> values;
        for (int r = 0; r < window.DBGrid1->dataModel().rowCount(); ++r)
            values.push_back(window.DBGrid1->dataModel().value(r, column).toString());
        return values;
    };
    // Mouse events of a header belong to its viewport, and the point lies 5 pixels inside the left
    // edge of column 2, valor.
    QTest::mouseClick(window.DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(window.DBGrid1->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    // Codes 1, 2, 3, 4, 6 hold 10.5, 20, 30, 40, 60, and code 5 holds the null.
    EXPECT_EQ(columnValues(0), (std::vector<std::string>{"1", "2", "3", "4", "6", "5"}))
        << "by valor, the null last as the server sorts it";
    const auto afterFirstClick = window.Query.lines();
    // In upper case on both engines, as Oracle folds unquoted names.
    EXPECT_EQ(afterFirstClick.back(), "ORDER BY \"VALOR\"") << "the field name as the database gives it";

    window.CliqueTitulo(window.DBGrid1, 1);
    EXPECT_EQ(window.Query.lines().back(), "ORDER BY \"Nome do \"\"cliente\"\"\"");
    EXPECT_EQ(columnValues(0), (std::vector<std::string>{"1", "2", "3", "6", "4", "5"}))
        << "binary order of the names: upper-case first";
    // Ordering twice more by the same column must replace the earlier lines instead of adding to
    // them, so the text stays at four lines.
    window.CliqueTitulo(window.DBGrid1, 1);
    const auto twice = window.Query.lines();
    window.CliqueTitulo(window.DBGrid1, 1);
    EXPECT_EQ(window.Query.lines(), twice);
    EXPECT_EQ(twice.size(), 4u) << "the caller's line, the two markers, one ORDER BY line";
}

TEST(BaseWindows, ATitleClickTheDatabaseRejectsReachesTheErrorHandlerWithTheCursorRestored) {
    FormsDatabase data;
    RecordedErrors errors;
    ConsultWindow window;
    window.Query.setText("SELECT codigo, nome FROM dorvel_ven.pesquisa_teste");
    window.DBGrid1->openQuery();
    // The table goes away while the query is open, so the rerun caused by the title click fails
    // inside the database.
    data.database().sql("DROP TABLE dorvel_ven.pesquisa_teste;");
    emit window.DBGrid1->titleClicked(1);
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("pesquisa_teste"), std::string::npos) << errors.messages[0];
    // Depth 0 means the wait cursor had already been released when the handler ran, not merely by
    // the end of the test.
    EXPECT_EQ(errors.waitCursorDepth[0], 0);
    EXPECT_EQ(window.Query.lines().back(), "ORDER BY \"NOME\"") << "the SQL keeps the new ORDER BY lines";
    EXPECT_EQ(window.DBGrid1->dataModel().rowCount(), 0);
}
