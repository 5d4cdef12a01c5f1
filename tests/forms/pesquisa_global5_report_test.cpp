/*
 * Tests the report search dialog and the helpers behind its grid. layOutSlots maps the query's
 * columns to a fixed row of grid slots, and cellColours picks the colours of a cell. The dialog
 * itself takes its SQL and options from parametrosPesquisa, searches on show, and returns a list
 * of texts from the chosen or ticked rows, or no list when cancelled or failing. Open() resets the
 * parameters, so they must be filled again before each call, while the search text survives from
 * one call to the next. Scripts queued with modal.then act inside the open dialog.
 */
#include "forms/search/pesquisa_global5_report.h"
#include "forms/search/report_slots.h"
#include "forms/search/row_colours.h"
#include "forms/search/slot_model.h"
#include "forms_database.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"
#include "search_test_support.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using forms::search::kActiveSlot;
using forms::search::kTickSlot;
using platform::ui::ScriptedMessages;
using platform::ui::ScriptedModal;
using Texts = std::vector<std::string>;

namespace {

// The first column holds the ticks and the last is the active flag. Neither is offered as a search
// column, so codes are in slot 1 and names in slot 2.
const std::string kComAtivo =
    "SELECT 0 AS SEL, codigo AS \"Código\", nome AS \"Nome\", ativo AS ATIVO FROM dorvel_ven.pesquisa_teste ORDER BY "
    "codigo";
const std::string kSimples =
    "SELECT codigo AS \"Código\", nome AS \"Nome\" FROM dorvel_ven.pesquisa_teste ORDER BY codigo";

// The database is created first and, being declared first, destroyed last, after the dialog that
// uses it.
class ReportSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<FormsDatabase>();
        dialog = std::make_unique<TF_PesquisaGlobal5Report>();
    }
    // Has to be called again before a further Open(), because the previous one has cleared both
    // fields.
    void multiple(const std::string& sql = kComAtivo) {
        dialog->parametrosPesquisa.Sql = sql;
        dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    }
    // The texts of one slot over every row of the grid.
    Texts slotTexts(int slot) {
        // Rows may be loaded in portions, so they are fetched to the end before being counted;
        // otherwise the list could stop early.
        dialog->rows().fetchAll();
        Texts texts;
        for (int r = 0; r < dialog->rows().rowCount(); ++r)
            texts.push_back(dialog->slotModel().slotText(r, slot).toStdString());
        return texts;
    }
    // Gives the codes of the ticked rows in grid order, not in the order of ticking.
    Texts tickedCodes() {
        dialog->rows().fetchAll();
        Texts codes;
        for (int r = 0; r < dialog->rows().rowCount(); ++r)
            if (dialog->slotModel().ticked(r)) codes.push_back(dialog->slotModel().slotText(r, 1).toStdString());
        return codes;
    }
    std::vector<bool> visibleSlots() {
        std::vector<bool> shown;
        for (int s = 0; s < forms::search::kSlotCount; ++s) shown.push_back(!dialog->cxGrid1->isColumnHidden(s));
        return shown;
    }
    // Toggles rather than sets, so a second call on the same row takes the tick away. It leaves
    // the focus in the grid and the current row on the one ticked, which later keys of a script
    // rely on.
    void tickRow(int row) {
        dialog->cxGrid1->setFocus();
        dialog->cxGrid1->setCurrentIndex(dialog->slotModel().index(row, kTickSlot));
        pressKey(Qt::Key_Space);
    }

    std::unique_ptr<FormsDatabase> data;
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
    ScriptedModal modal;
};

}  // namespace

TEST(ReportSlots, BindingVisibilityAndTheColumnList) {
    using forms::search::layOutSlots;
    // With multiple selection the first column goes to the tick slot 0 and the others follow. The
    // active flag has a slot of its own and is left out of the column list. visibleUpTo is
    // exclusive: 3 shows the slots below it.
    const auto multi = layOutSlots({"SEL", "Código", "Nome", "ATIVO"}, true, "ATIVO");
    EXPECT_EQ(multi.slotField[0], 0);
    EXPECT_EQ(multi.slotField[1], 1);
    EXPECT_EQ(multi.slotField[2], 2);
    EXPECT_EQ(multi.slotField[kActiveSlot], 3);
    EXPECT_EQ(multi.selectionField, 0);
    EXPECT_EQ(multi.activeField, 3);
    EXPECT_EQ(multi.visibleUpTo, 3) << "slots 1 and 2 shown";
    EXPECT_EQ(multi.columnList, (Texts{"Código", "Nome"}));
    EXPECT_FALSE(multi.fitToContents);

    // Without multiple selection slot 0 stays unbound at -1 and the columns move one to the right,
    // so A is in slot 1 and D in slot 4, and visibleUpTo is 5.
    const auto single = layOutSlots({"A", "B", "C", "D"}, false, "");
    EXPECT_EQ(single.slotField[0], -1);
    EXPECT_EQ(single.slotField[1], 0);
    EXPECT_EQ(single.slotField[4], 3);
    EXPECT_EQ(single.visibleUpTo, 5);
    EXPECT_TRUE(single.fitToContents) << "more than three entries";
    EXPECT_EQ(single.slotField[kActiveSlot], -1);

    // There are eleven slots. With ticks eleven columns fill them; without ticks slot 0 is lost
    // and ten is the limit. One column more throws instead of dropping data silently.
    EXPECT_NO_THROW(layOutSlots(Texts(11, "X"), true, ""));
    EXPECT_THROW(layOutSlots(Texts(12, "X"), true, ""), std::exception);
    EXPECT_NO_THROW(layOutSlots(Texts(10, "X"), false, ""));
    EXPECT_THROW(layOutSlots(Texts(11, "X"), false, ""), std::exception);

    // A given name wins. Otherwise the word is looked for anywhere in the SQL and in either case,
    // so a mere condition on it is enough.
    EXPECT_EQ(forms::search::activeFlagColumn("", "select ... where ativo = 1"), "ATIVO");
    EXPECT_EQ(forms::search::activeFlagColumn("", "select codigo from t"), "");
    EXPECT_EQ(forms::search::activeFlagColumn("SITUACAO", "select ativo"), "SITUACAO");
}

TEST(ReportSlots, CellColours) {
    using forms::search::cellColours;
    const QColor base(Qt::white), focusBlue(10, 36, 106);
    struct Case {
        bool focused;
        const char* flag;
        bool panel;
        QColor text, background;
    };
    // The focus comes first: a focused cell is white on blue even when its row is inactive. After
    // that a flag of "0" or an empty one gives red text, but just while the active panel is in
    // use; without the panel the flag is ignored.
    const Case cases[] = {
        {true, "0", true, Qt::white, focusBlue}, {false, "1", true, Qt::black, base}, {false, "0", true, Qt::red, base},
        {false, "0", false, Qt::black, base},    {false, "", true, Qt::red, base},
    };
    for (const Case& c : cases) {
        const auto colours = cellColours(c.focused, c.flag, c.panel, base);
        EXPECT_EQ(colours.text, c.text) << c.focused << c.flag << c.panel;
        EXPECT_EQ(colours.background, c.background);
    }
}

TEST_F(ReportSearchTest, ParametersStartResetAndAreResetAfterEveryCall) {
    // A reference, so the checks below see the resets made by Open() without reading the
    // parameters again.
    const TParametrosPesquisa& p = dialog->parametrosPesquisa;
    EXPECT_EQ(p.Sql, "");
    EXPECT_EQ(p.ResultField, 1);
    EXPECT_EQ(p.DefaultField, 2);
    EXPECT_EQ(p.DefaultOperator, 3);
    EXPECT_FALSE(p.utilizaMultiplasSelecao);

    multiple();
    dialog->parametrosPesquisa.ResultField = 2;
    modal.then([&](QDialog&) { pressKey(Qt::Key_Escape); });
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(p.Sql, "") << "cancelling resets the parameters";
    EXPECT_FALSE(p.utilizaMultiplasSelecao);
    EXPECT_EQ(p.ResultField, 1);

    EXPECT_FALSE(dialog->Open().has_value()) << "a second call without parameters runs an empty query and fails";
    // The count is still 1 from the first call, so the failure came before a dialog was shown, and
    // no script had to be queued for it.
    EXPECT_EQ(modal.count(), 1) << "nothing shown for it";
}

TEST_F(ReportSearchTest, SingleSelectionReturnsTheChosenRowAsAListOfOne) {
    dialog->parametrosPesquisa.Sql = kSimples;
    dialog->parametrosPesquisa.ResultField = 2;
    QStringList columns;
    std::vector<bool> shown;
    bool activePanel = true, tickPanel = true;
    modal.then([&](QDialog&) {
        for (int i = 0; i < dialog->ComboBox1->count(); ++i) columns << dialog->ComboBox1->itemText(i);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Nome");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        shown = visibleSlots();
        activePanel = dialog->pnlAtivo->isVisible();
        tickPanel = dialog->pnlMultiplasSelecao->isVisible();
        EXPECT_EQ(dialog->rows().rowCount(), 6) << "the first search ran on show";
        dialog->cxGrid1->setFocus();
        // The grid starts on the first row, so one step down chooses the second, whose name is
        // then returned.
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
    });
    const auto result = dialog->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Texts{"Frigorífico Alfa"});
    EXPECT_EQ(columns, (QStringList{"Código", "Nome"}));
    // Slot 0, the tick column, is hidden without multiple selection; two query columns use slots 1
    // and 2 and the remaining eight are hidden.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, false, false, false, false, false, false, false, false}));
    EXPECT_FALSE(activePanel);
    EXPECT_FALSE(tickPanel);
    EXPECT_EQ(dialog->parametrosPesquisa.Sql, "") << "reset after the list was built";
}

TEST_F(ReportSearchTest, TickedRowsComeBackInQueryOrderAndASearchDropsTheTicks) {
    multiple();
    Texts afterSearch, activeOnly;
    modal.then([&](QDialog&) {
        activeOnly = slotTexts(1);
        // The grid holds the active codes 1, 2, 4 and 6, so rows 2 and 0 are the codes 4 and 1.
        // Ticked in that order, they still come back as 1, 4.
        tickRow(2);
        tickRow(0);
        EXPECT_EQ(tickedCodes(), (Texts{"1", "4"}));
        dialog->Word_Search->setFocus();
        typeText("a");
        pressKey(Qt::Key_Return);
        afterSearch = tickedCodes();
        // The search for "a" keeps the same four rows: row 3 is code 6, row 0 is code 1, and row 1
        // ends without a tick.
        tickRow(3);
        tickRow(1);
        tickRow(1);  // ticked and unticked again
        tickRow(0);
        pressKey(Qt::Key_Return);
    });
    const auto result = dialog->Open();
    EXPECT_EQ(activeOnly, (Texts{"1", "2", "4", "6"})) << "\"Ativos\" alone is ticked at the start";
    EXPECT_TRUE(afterSearch.empty());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (Texts{"1", "6"}));
}

TEST_F(ReportSearchTest, SelectAllClearAllAndInvertKeepTheCurrentRow) {
    multiple();
    // The tick column is not counted, so 2 means the name here just as it does in a query without
    // ticks.
    dialog->parametrosPesquisa.ResultField = 2;  // "Nome", counting from the first data column
    std::vector<Texts> states;
    int rowAfter = -1;
    modal.then([&](QDialog&) {
        dialog->chkInativos->click();  // both: every row
        dialog->cxGrid1->setCurrentIndex(dialog->slotModel().index(3, 1));
        QTest::mouseClick(dialog->b_SelecionarTodos, Qt::LeftButton);
        states.push_back(tickedCodes());
        dialog->b_InverterSelecaoClick(nullptr);
        states.push_back(tickedCodes());
        tickRow(1);
        tickRow(4);
        // tickRow moved the current row to 4. It is put back on 3, so that rowAfter can show that
        // the bulk actions leave it alone.
        dialog->cxGrid1->setCurrentIndex(dialog->slotModel().index(3, 1));
        dialog->b_InverterSelecaoClick(nullptr);
        states.push_back(tickedCodes());
        dialog->b_DesmarcarTodosClick(nullptr);
        states.push_back(tickedCodes());
        rowAfter = dialog->currentRow();
        dialog->b_InverterSelecaoClick(nullptr);
        pressKey(Qt::Key_Return);
    });
    const auto result = dialog->Open();
    EXPECT_EQ(states[0], (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(states[1], Texts{});
    // Rows 1 and 4 are the codes 2 and 5; inverting leaves the other four ticked.
    EXPECT_EQ(states[2], (Texts{"1", "3", "4", "6"}));
    EXPECT_EQ(states[3], Texts{});
    EXPECT_EQ(rowAfter, 3);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 6u);
    EXPECT_EQ(result->front(), "Açougue Central");
}

TEST_F(ReportSearchTest, ASingleRowIsReturnedUntickedAndADoubleClickAddsItsRow) {
    multiple();
    modal.then([&](QDialog&) {
        typeText("merc");
        // A result of one row closes the dialog and counts as chosen, although nobody ticked it.
        pressKey(Qt::Key_Return);  // one row: accepted at once
    });
    auto result = dialog->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Texts{"4"});

    multiple();
    dialog->Word_Search->clear();  // "merc" would find its one row again on show
    modal.then([&](QDialog&) {
        // Ticks code 1. The double-click then falls on row 2 of the active rows, which is code 4,
        // and closes the dialog with both.
        tickRow(0);
        const QRect cell = dialog->cxGrid1->visualRect(dialog->slotModel().index(2, 2));
        QTest::mouseClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());  // as a user's first click
        QTest::mouseDClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    result = dialog->Open();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (Texts{"1", "4"})) << "the ticked row plus the double-clicked one";
}

TEST_F(ReportSearchTest, TheActiveFilterFollowsTheCheckBoxesAndNeedsOneOfThem) {
    multiple();
    ScriptedMessages messages;
    Texts inactive, both, stillShown;
    std::vector<std::string> lines;
    modal.then([&](QDialog&) {
        // "Ativos" was the one box ticked, so this click leaves no situation to search for: a
        // message appears and no search runs. The box stays unticked, which is why the next click
        // on "Inativos" filters by 0 alone.
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);  // none ticked
        stillShown = slotTexts(1);
        QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);
        inactive = slotTexts(1);
        lines = dialog->Query.lines();
        QTest::mouseClick(dialog->chkAtivos, Qt::LeftButton);
        both = slotTexts(1);
    });
    dialog->Open();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    EXPECT_EQ(messages.last().kind, platform::ui::MessageKind::Information);
    EXPECT_EQ(stillShown, (Texts{"1", "2", "4", "6"})) << "the grid keeps its rows";
    EXPECT_EQ(inactive, (Texts{"3", "5"}));
    EXPECT_EQ(lines.back(), " AND \"ATIVO\" = 0 ");
    EXPECT_EQ(both.size(), 6u);

    // Opens the same dialog again after both boxes were left ticked, to show that this choice is
    // not carried over.
    multiple();
    bool ativos = false, inativos = true;
    modal.then([&](QDialog&) {
        ativos = dialog->chkAtivos->isChecked();
        inativos = dialog->chkInativos->isChecked();
    });
    dialog->Open();
    EXPECT_TRUE(ativos && !inativos) << "every show starts with \"Ativos\" alone";
}

TEST_F(ReportSearchTest, InactiveRowsAreDrawnInRedWhileTheActiveFilterIsInUse) {
    multiple();
    int redInInactiveRow = 0, redInActiveRow = 0;
    modal.then([&](QDialog&) {
        QTest::mouseClick(dialog->chkInativos, Qt::LeftButton);  // both: inactive rows included
        // The current row is drawn in the focus colours, so it is moved to row 0, away from the
        // two rows that are measured.
        dialog->cxGrid1->setCurrentIndex(dialog->slotModel().index(0, 1));
        const QImage picture = dialog->cxGrid1->viewport()->grab().toImage();
        const auto redPixels = [&](int row) {
            const QRect rect = dialog->cxGrid1->visualRect(dialog->slotModel().index(row, 2));
            int n = 0;
            // Counts clearly red pixels in the name cell. Text edges are blended with the
            // background, so the limits leave some tolerance and the test asks for more than 5
            // rather than an exact number.
            for (int x = rect.left(); x <= rect.right(); ++x)
                for (int y = rect.top(); y <= rect.bottom(); ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
                }
            return n;
        };
        redInInactiveRow = redPixels(2);  // "Frigorífico Beta", ATIVO 0
        redInActiveRow = redPixels(1);
    });
    dialog->Open();
    EXPECT_GT(redInInactiveRow, 5);
    EXPECT_EQ(redInActiveRow, 0);
}

TEST_F(ReportSearchTest, ColumnsFollowEachCallAndTooManyColumnsGiveNoList) {
    // The tick column and seven others fill slots 0 to 7. The two-column query that follows has to
    // hide slot 0 and slots 3 to 7 again, as the same grid is reused.
    multiple(
        "SELECT 0 AS SEL, codigo, nome, cidade, valor, codigo AS c2, nome AS n2, cidade AS c3 "
        "FROM dorvel_ven.pesquisa_teste");
    std::vector<bool> wide, narrow;
    modal.then([&](QDialog&) { wide = visibleSlots(); });
    dialog->Open();
    dialog->parametrosPesquisa.Sql = kSimples;
    modal.then([&](QDialog&) { narrow = visibleSlots(); });
    dialog->Open();
    EXPECT_EQ(wide, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false, false}));
    EXPECT_EQ(narrow, (std::vector<bool>{false, true, true, false, false, false, false, false, false, false, false}));

    // Twelve columns, one more than the slots can take. The dialog is not shown, so no script is
    // queued, yet the parameters are reset as after a normal call.
    multiple("SELECT 0 AS SEL, 1 a, 2 b, 3 c, 4 d, 5 e, 6 f, 7 g, 8 h, 9 i, 10 j, 11 k FROM dual");
    EXPECT_FALSE(dialog->Open().has_value());
    EXPECT_EQ(dialog->parametrosPesquisa.Sql, "");
}

TEST_F(ReportSearchTest, ATIVOOnlyInAConditionStillShowsTheActivePanelButFindsNothing) {
    // The active filter names a column that the select list does not give, so the search is
    // expected to fail; the recorder takes the errors it raises.
    RecordedErrors errors;
    dialog->parametrosPesquisa.Sql =
        "SELECT codigo, nome FROM dorvel_ven.pesquisa_teste WHERE ativo IN (0, 1) ORDER BY codigo";
    bool panel = false;
    // Starts at -1, so that the 0 checked below must have been read from the grid.
    int rows = -1;
    modal.then([&](QDialog&) {
        panel = dialog->pnlAtivo->isVisible();
        rows = dialog->rows().rowCount();
    });
    dialog->Open();
    EXPECT_TRUE(panel);
    EXPECT_EQ(rows, 0);
}

TEST_F(ReportSearchTest, TheSearchTextOfThePreviousCallFiltersTheFirstGrid) {
    // Sets nothing but the SQL; the search text comes from the box alone, so the second call can
    // show that "beta" is still there.
    dialog->parametrosPesquisa.Sql = kSimples;
    modal.then([&](QDialog&) {
        typeText("beta");
        pressKey(Qt::Key_Return);
    });
    auto first = dialog->Open();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(*first, Texts{"3"});

    dialog->parametrosPesquisa.Sql = kSimples;
    bool shownAtAll = false;
    modal.then([&](QDialog&) { shownAtAll = true; });  // runs only for a dialog still open
    auto second = dialog->Open();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, Texts{"3"}) << "the first search found one row and closed the dialog";
    EXPECT_FALSE(shownAtAll);
}

TEST_F(ReportSearchTest, TicksByAClickAnywhereInTheCellSpaceInAnyColumnAndTheKeyboardButtons) {
    multiple();
    std::vector<Texts> states;
    std::vector<QString> counts;
    modal.then([&](QDialog&) {
        dialog->chkInativos->click();  // both: every row
        // Notes the ticks together with the label, so that the two are checked against each other
        // after each step.
        const auto record = [&] {
            states.push_back(tickedCodes());
            counts.push_back(dialog->lblMarcados->text());
        };
        record();
        // Far from the check box, at the right of the tick cell.
        const QRect cell = dialog->cxGrid1->visualRect(dialog->slotModel().index(1, kTickSlot));
        // Two pixels inside the right edge, to show that the whole cell takes the click and not
        // just the box drawn in it.
        QTest::mouseClick(dialog->cxGrid1->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, cell.center().y()));
        record();
        // Space on a data column ticks the current row.
        dialog->cxGrid1->setFocus();
        dialog->cxGrid1->setCurrentIndex(dialog->slotModel().index(3, 2));
        pressKey(Qt::Key_Space);
        record();
        // The shortcuts are pressed with the focus in the grid, where the previous step left it.
        pressKey(Qt::Key_T, Qt::ControlModifier);  // select all
        record();
        pressKey(Qt::Key_D, Qt::ControlModifier);  // clear all
        record();
        pressKey(Qt::Key_I, Qt::ControlModifier);  // invert
        record();
        // Tab reaches the buttons, Space presses them.
        dialog->b_DesmarcarTodos->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(dialog->b_DesmarcarTodos->hasFocus());
        pressKey(Qt::Key_Space);
        record();
        pressKey(Qt::Key_Escape);
    });
    dialog->Open();
    // Stops here if a step was not recorded, because the checks below index the list directly.
    ASSERT_EQ(states.size(), 7u);
    EXPECT_EQ(states[6], Texts{});
    EXPECT_EQ(states[0], Texts{});
    EXPECT_EQ(states[1], Texts{"2"});
    EXPECT_EQ(states[2], (Texts{"2", "4"}));
    EXPECT_EQ(states[3], (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(states[4], Texts{});
    EXPECT_EQ(states[5], (Texts{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(counts, (std::vector<QString>{"0 de 6 marcados", "1 de 6 marcados", "2 de 6 marcados", "6 de 6 marcados",
                                            "0 de 6 marcados", "6 de 6 marcados", "0 de 6 marcados"}));
}
