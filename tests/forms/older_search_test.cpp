/*
 * Runs two search dialogs, TF_PesquisaGlobal2 and TF_PesquisaGlobal, against the test database.
 * Open() blocks while a dialog is shown, so a test first queues a script with modal.then; the
 * script presses keys and clicks in the open dialog and stores what it sees in captured locals,
 * which are checked after Open() returns the chosen value or null. The first dialog receives its
 * SQL through Open(), the second through its Query and fields set beforehand. FormsDatabase has to
 * be created before the dialog that queries it.
 */
#include "forms/search/pesquisa_global.h"
#include "forms/search/pesquisa_global2.h"
#include "forms_database.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"
#include "search_test_support.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using platform::db::Value;
using platform::ui::ScriptedMessages;
using platform::ui::ScriptedModal;

namespace {
// The third column repeats the code under the alias ROWID, to show what the dialog does with a
// column of that name.
const std::string kClientes =
    "SELECT codigo AS \"Código\", nome AS \"Nome\", codigo AS \"ROWID\" FROM dorvel_ven.pesquisa_teste ORDER BY codigo";
}

TEST(PesquisaGlobal2, SearchesWithoutAcceptingASingleRowAndEnterInThePanelSearches) {
    FormsDatabase data;
    TF_PesquisaGlobal2 dialog;
    ScriptedModal modal;
    std::vector<std::string> found;
    bool stillOpen = false, rowidShown = false;
    QString firstOperator;
    modal.then([&](QDialog& d) {
        EXPECT_EQ(QApplication::focusWidget(), dialog.Word_Search);
        EXPECT_TRUE(dialog.B_Pesquisa->isEnabled());
        firstOperator = dialog.ComboBox2->itemText(0);
        rowidShown = !dialog.DBGrid1->isColumnHidden(2);
        typeText("alf");
        // Moves the focus off the search box, so that Enter is shown to work from another control
        // of the panel.
        dialog.ComboBox1->setFocus();
        pressKey(Qt::Key_Return);  // Enter anywhere in the panel searches
        found = gridColumn(*dialog.DBGrid1, 0);
        stillOpen = d.isVisible();
        EXPECT_EQ(QApplication::focusWidget(), dialog.DBGrid1);
        // The focus is now in the grid, where Enter accepts the current row; the same key in the
        // panel just searched.
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kClientes, 2, 2, 1, pgWordSearch), Value("Frigorífico Alfa"));
    EXPECT_EQ(firstOperator, "Contendo");
    EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo") << "DefaultOperator 1 is \"Contendo\" here";
    EXPECT_EQ(found, std::vector<std::string>{"2"});
    EXPECT_TRUE(stillOpen) << "no immediate acceptance in this generation";
    EXPECT_TRUE(rowidShown) << "ROWID columns are not handled";
    EXPECT_EQ(dialog.ComboBox1->count(), 3);
}

TEST(PesquisaGlobal2, TitleClickOrdersAndSingleStyleHidesThePanel) {
    FormsDatabase data;
    TF_PesquisaGlobal2 dialog;
    ScriptedModal modal;
    std::vector<std::string> names, lines;
    bool panelHidden = false;
    modal.then([&](QDialog&) {
        panelHidden = !dialog.Panel1->isVisible();
        const auto before = dialog.Query.lines();
        pressKey(Qt::Key_F3);
        EXPECT_EQ(dialog.Query.lines(), before) << "F3 is off without the search panel";
        // Ordering twice by the same column must leave one ORDER BY line: a click replaces the
        // previous ordering instead of adding to it.
        dialog.DBGrid1TitleClick(1);
        dialog.DBGrid1TitleClick(1);
        names = gridColumn(*dialog.DBGrid1, 1);
        lines = dialog.Query.lines();
        dialog.DBGrid1->setFocus();
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kClientes, 1, 1, 1, pgSingle), Value(std::int64_t(1)));
    EXPECT_TRUE(panelHidden);
    EXPECT_EQ(names.front(), "Açougue Central");
    EXPECT_EQ(lines.back(), "ORDER BY \"Nome\"");
    EXPECT_EQ(linesContaining(lines, "ORDER BY \"Nome\""), 1);
}

namespace {
// The dialog is declared after the database and so destroyed before it, which keeps the connection
// alive as long as its query.
class PesquisaGlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<FormsDatabase>();
        dialog = std::make_unique<TF_PesquisaGlobal>();
        // The caller writes the condition and the dialog supplies the value of :WordSearch. The
        // text ends in a line break because Query.text() gives it back that way, and the tests
        // compare the two.
        dialog->Query.setText(
            "SELECT codigo, nome FROM dorvel_ven.pesquisa_teste\r\nwhere upper(nome) like :WordSearch\r\n");
        dialog->ResultField = 2;
        dialog->WordSearch = true;
    }
    std::unique_ptr<FormsDatabase> data;
    std::unique_ptr<TF_PesquisaGlobal> dialog;
    ScriptedModal modal;
};
}  // namespace

TEST_F(PesquisaGlobalTest, TheSearchBindsTheUpperCasedTextByTheMatchOptionAndKeepsTheCallersQuery) {
    // The option decides where the % signs go: on both sides, behind the text or in front of it.
    // The text is trimmed and upper-cased first, so " fri " binds "%FRI%"; an empty text under the
    // second option binds "%" and matches the six rows.
    struct Case {
        const char* option;
        const char* text;
        const char* pattern;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"RadioButton1", " fri ", "%FRI%", {"2", "3"}},
        {"RadioButton2", "mer", "MER%", {"4"}},
        {"RadioButton3", "beta", "%BETA", {"3"}},
        {"RadioButton2", "", "%", {"1", "2", "3", "4", "5", "6"}},
    };
    const std::string callersText = dialog->Query.text();
    for (const Case& c : cases) {
        std::vector<std::string> codes;
        modal.then([&](QDialog&) {
            dialog->findChild<QRadioButton*>(c.option)->setChecked(true);
            typeText(QString::fromUtf8(c.text));
            pressKey(Qt::Key_Return);  // the panel's menu: search, then the grid
            codes = gridColumn(*dialog->DBGrid1, 0);
            EXPECT_EQ(dialog->Query.parameter("WordSearch"), Value(c.pattern)) << c.text;
            EXPECT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
            // Escape works from the grid, where the search has just put the focus, and makes
            // Open() return null. The same dialog then serves the next row.
            pressKey(Qt::Key_Escape);
        });
        EXPECT_TRUE(dialog->Open().isNull());
        EXPECT_EQ(codes, c.codes) << c.option << " " << c.text;
        EXPECT_EQ(dialog->Query.text(), callersText) << "the search never changes the caller's SQL";
    }
}

TEST_F(PesquisaGlobalTest, ShowClearsTheBoxAndConfirmationFillsTheResults) {
    // A leftover text that the show has to remove; the box must be empty when the script looks at
    // it.
    dialog->Word_Search->setText("%");
    QString shownText = "?";
    modal.then([&](QDialog&) {
        shownText = dialog->Word_Search->text();
        EXPECT_EQ(dialog->DBGrid1->dataModel().rowCount(), 6) << "the empty text matches every row";
        typeText("alfa");
        dialog->B_PesquisaClick(dialog->B_Pesquisa);
        dialog->DBGrid1->setFocus();
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(dialog->Open(), Value("Frigorífico Alfa"));
    EXPECT_EQ(shownText, "");
    // Results are counted from 1 in the order of the columns, so 1 is the code and 2 the name, the
    // same counting as ResultField.
    EXPECT_EQ(dialog->GetResults(1), Value(std::int64_t(2)));
    EXPECT_EQ(dialog->GetResults(2), Value("Frigorífico Alfa"));

    modal.then([&](QDialog&) {
        dialog->DBGrid1->setFocus();
        pressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_EQ(dialog->Results.size(), 2u) << "a cancelled look-up leaves the results as they were";
}

TEST_F(PesquisaGlobalTest, TheMenuWithF3EnterAndEscActsOnlyInTheGrid) {
    bool openAfterEsc = false;
    Value wordSearchAfterF3;
    modal.then([&](QDialog& d) {
        ASSERT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        typeText("beta");
        pressKey(Qt::Key_Escape);
        openAfterEsc = d.isVisible();
        pressKey(Qt::Key_F3);
        // Still the value bound when the dialog was shown with an empty box. Had F3 searched from
        // the box, it would already be "%BETA%".
        wordSearchAfterF3 = dialog->Query.parameter("WordSearch");
        dialog->DBGrid1->setFocus();
        pressKey(Qt::Key_F3);  // searches from the grid
        EXPECT_EQ(dialog->Query.parameter("WordSearch"), Value("%BETA%"));
        pressKey(Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog->Open().isNull());
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(wordSearchAfterF3, Value("%%")) << "F3 in the search box does nothing";
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchThePanelIsHiddenAndF3IsOff) {
    // Without the panel nothing binds :WordSearch, so the query is replaced by one that has no
    // parameter.
    dialog->WordSearch = false;
    dialog->Query.setText("SELECT codigo, nome FROM dorvel_ven.pesquisa_teste ORDER BY codigo");
    modal.then([&](QDialog&) {
        EXPECT_FALSE(dialog->Panel1->isVisible());
        EXPECT_FALSE(dialog->Pesquisar1->isEnabled());
        EXPECT_EQ(dialog->DBGrid1->dataModel().rowCount(), 6);
        dialog->DBGrid1->setFocus();
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(dialog->Open(), Value("Frigorífico Alfa"));
}

TEST_F(PesquisaGlobalTest, TitleClicksToggleAscendingAndDescendingAndKeepTheParameter) {
    std::vector<std::vector<std::string>> orders;
    std::vector<std::string> texts;
    std::vector<Qt::SortOrder> arrows;
    modal.then([&](QDialog&) {
        // Narrows the rows to codes 2 and 3 first. If an ordering lost the bound parameter, the
        // grids below would no longer hold just these two.
        typeText("fri");
        dialog->B_PesquisaClick(dialog->B_Pesquisa);
        for (int click = 0; click < 3; ++click) {
            dialog->DBGrid1TitleClick(0);
            orders.push_back(gridColumn(*dialog->DBGrid1, 0));
            texts.push_back(dialog->Query.text());
            EXPECT_EQ(dialog->DBGrid1->orderedColumn(), 0);
            arrows.push_back(dialog->DBGrid1->horizontalHeader()->sortIndicatorOrder());
        }
        // Another column starts again with ascending order, whatever direction the previous one
        // had: "Alfa" comes before "Beta", so the codes are 2, 3.
        dialog->DBGrid1TitleClick(1);
        orders.push_back(gridColumn(*dialog->DBGrid1, 0));
        texts.push_back(dialog->Query.text());
    });
    dialog->Open();
    const std::vector<std::vector<std::string>> expected{{"2", "3"}, {"3", "2"}, {"2", "3"}, {"2", "3"}};
    EXPECT_EQ(orders, expected) << "the WordSearch parameter survives the new text";
    EXPECT_EQ(arrows, (std::vector<Qt::SortOrder>{Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}))
        << "the arrow follows the direction";
    // The field names as the engines give them, in upper case as Oracle
    // folds unquoted names.
    const std::string codigo = "\"CODIGO\"", nome = "\"NOME\"";
    EXPECT_NE(texts[0].find("order by " + codigo + " ASC /* ORDER ASC */"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("order by " + codigo + " DESC /* ORDER DESC */"), std::string::npos) << texts[1];
    EXPECT_NE(texts[3].find("order by " + nome + " ASC"), std::string::npos) << texts[3];
}

TEST_F(PesquisaGlobalTest, AFailedOrderingShowsErroNoFiltroAndPutsThePreviousSqlBack) {
    ScriptedMessages messages;
    dialog->WordSearch = false;
    const std::string sql = "SELECT codigo, nome AS somewhere FROM dorvel_ven.pesquisa_teste ORDER BY codigo";
    dialog->Query.setText(sql);
    std::vector<std::string> codes;
    std::string textAfter;
    modal.then([&](QDialog&) {
        dialog->DBGrid1TitleClick(1);
        // Read while the dialog is still open, after the failed ordering has been handled.
        textAfter = dialog->Query.text();
        codes = gridColumn(*dialog->DBGrid1, 0);
    });
    dialog->Open();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Erro no filtro!");
    EXPECT_EQ(messages.last().kind, platform::ui::MessageKind::Error);
    // Setting the text splits it into lines and reading it ends each with a line break, hence the
    // addition to the one-line SQL.
    EXPECT_EQ(textAfter, sql + "\r\n");
    EXPECT_EQ(codes, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"})) << "the query runs again";
}
