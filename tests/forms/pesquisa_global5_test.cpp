/*
 * Runs the search dialog against a test database, mostly through key presses, mouse clicks and
 * direct calls of its handlers. A test first queues a script with modal.then and then calls open,
 * which blocks in the dialog's Open while the script acts on the visible window. The look-up's
 * result comes back as a Value, null when nothing was chosen. Scripts copy rows and query lines
 * into locals of the test, because the dialog's query is closed once the look-up ends. The
 * expected codes depend on the rows of dorvel_ven.pesquisa_teste.
 */
#include "forms/search/pesquisa_global5.h"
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
using platform::ui::ScriptedModal;

namespace {

// The title "Data" stands over cidade, a text column, so searching or ordering by "Data" works on
// city names. The dialog wraps this statement in an outer SELECT, which is why its conditions name
// the quoted titles instead of the table's columns.
const std::string kManifestos =
    "SELECT codigo AS \"Código\", nome AS \"Nome\", cidade AS \"Data\" FROM dorvel_ven.pesquisa_teste ORDER BY codigo";

// GoogleTest builds a new fixture for each test, so typed text and options carry over only between
// open calls within one test.
class PesquisaGlobal5Test : public ::testing::Test {
protected:
    void SetUp() override {
        data = std::make_unique<FormsDatabase>();
        dialog = std::make_unique<TF_PesquisaGlobal5>();
    }
    // The field and operator arguments count from 1, while the combo boxes and grid columns count
    // from 0. With the defaults, field 1 ("Código") is returned, field 2 ("Nome") is searched, and
    // operator 1 is "Iniciado", index 0 in ComboBox2.
    Value open(int resultField = 1, int defaultField = 2, int defaultOperator = 1, pgStyle style = pgWordSearch,
               const std::string& orderField = {}, const std::string& sql = kManifestos) {
        return dialog->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    // Members are destroyed in reverse order of declaration, so the dialog and its query go away
    // before the database they read from.
    std::unique_ptr<FormsDatabase> data;
    std::unique_ptr<TF_PesquisaGlobal5> dialog;
    ScriptedModal modal;
};

}  // namespace

TEST_F(PesquisaGlobal5Test, OpensOnTheWrappedQueryWithTheSearchPanelPreparedAndTheSearchBoxFocused) {
    // Set at the end of the script and checked after open; without it the test would pass even if
    // the script and its expectations never ran.
    bool checked = false;
    modal.then([&](QDialog&) {
        EXPECT_EQ(dialog->windowTitle(), "Pesquisa ");
        EXPECT_EQ(QApplication::focusWidget(), dialog->Word_Search);
        EXPECT_TRUE(dialog->Panel1->isVisible());
        EXPECT_TRUE(dialog->B_Localiza->isVisible());
        EXPECT_FALSE(dialog->B_Localiza->isEnabled()) << "nothing typed yet";
        EXPECT_FALSE(dialog->B_Tabela->isVisible());
        // The word search style sets Tag to 1; under pgSingle it is 0 and F3 does nothing.
        EXPECT_EQ(dialog->Tag, 1);
        EXPECT_EQ(dialog->ComboBox1->count(), 3);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Nome");
        EXPECT_EQ(dialog->ComboBox2->currentText(), "Iniciado");
        EXPECT_TRUE(dialog->RadioMaiuscula->isChecked());
        // The caller's statement stays whole, its own ORDER BY included, inside the parentheses.
        // The two SQL comments mark where the search condition and the ordering go later.
        EXPECT_EQ(dialog->Query.lines(), (std::vector<std::string>{"SELECT * FROM (", kManifestos, ")",
                                                                   "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
        EXPECT_EQ(gridColumn(*dialog->DBGrid1, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
        checked = true;
    });
    EXPECT_TRUE(open().isNull()) << "left open by the script: cancelled";
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dialog->Query.isOpen()) << "the query is closed when the look-up ends";
}

TEST_F(PesquisaGlobal5Test, SearchingNarrowsTheRowsAndEnterInTheGridReturnsTheChosenRow) {
    std::vector<std::string> afterSearch, lines;
    modal.then([&](QDialog&) {
        typeText("fri");
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        pressKey(Qt::Key_Return);  // the search box's menu: search, then the grid
        afterSearch = gridColumn(*dialog->DBGrid1, 0);
        lines = dialog->Query.lines();
        EXPECT_EQ(QApplication::focusWidget(), dialog->DBGrid1);
        EXPECT_EQ(dialog->DBGrid1->currentRow(), 0);
        // The search left row 0 (code 2) current, so one step down reaches code 3, the value open
        // has to return.
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);  // the window's menu: OK
    });
    EXPECT_EQ(open(), Value(std::int64_t(3)));
    EXPECT_EQ(afterSearch, (std::vector<std::string>{"2", "3"}));
    // The upper-case option turns "fri" into FRI and "Iniciado" appends the %. The condition sits
    // at index 4, one past the position the WHERE marker holds when the dialog opens.
    EXPECT_EQ(lines[4], "WHERE Upper(\"Nome\") LIKE 'FRI%' ");
}

TEST_F(PesquisaGlobal5Test, ASearchWithExactlyOneRowClosesTheDialogAtOnce) {
    bool closedItself = false;
    modal.then([&](QDialog& d) {
        typeText("merc");
        pressKey(Qt::Key_Return);
        // Read inside the script, straight after the key press, so that the acceptance is known to
        // come from the search itself and not from whatever ends the script.
        closedItself = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    EXPECT_EQ(open(), Value(std::int64_t(4)));
    EXPECT_TRUE(closedItself);
}

// The upper and lower case options convert both the typed text and the column, but accented
// letters in the typed text keep their case. "d'á" becomes D'á and misses the database's D'Á,
// whereas "d'Á" becomes D'Á and finds code 4.
TEST_F(PesquisaGlobal5Test, OperatorsCaseOptionsAndQuotesReachTheDatabaseAsLiterals) {
    struct Case {
        const char* text;
        // The order is starts with, ends with, contains, equals, less than. Open's own operator
        // argument is one higher for the same entry.
        int operatorIndex;  // 0-based in the operator list
        // Object name of the radio button, looked up with findChild; a name that matches no button
        // would give a null pointer, which the script dereferences.
        const char* caseOption;
        // Codes in query order. A list of exactly one also means that the dialog accepts the row
        // by itself.
        std::vector<std::string> codes;
    };
    // A quote in the text is doubled, so "x' OR '1'='1" stays a single literal that no name
    // contains. A lone % under "contains" gives a pattern made only of wildcards, hence all six
    // rows.
    const Case cases[] = {
        {"d'á", 2, "RadioMaiuscula", {}},     // á stays lower case; the column is upper-cased by the database
        {"d'Á", 2, "RadioMaiuscula", {"4"}},  // the quote is doubled inside the literal and matches
        {"AÇA", 0, "RadioMinuscula", {}},     // Ç stays upper case
        {"aÇa", 0, "RadioMinuscula", {}},
        {"açaí", 0, "RadioMinuscula", {"5"}},
        {"alfa", 1, "RadioIdentico", {}},  // exact case: "Alfa"
        {"Alfa", 1, "RadioIdentico", {"2"}},
        {"Frigorífico Beta", 3, "RadioIdentico", {"3"}},
        {"M", 4, "RadioIdentico", {"1", "2", "3", "6"}},  // < 'M'
        {"x' OR '1'='1", 2, "RadioIdentico", {}},
        {"%", 2, "RadioIdentico", {"1", "2", "3", "4", "5", "6"}},  // a typed % keeps its LIKE meaning
    };
    // One dialog serves all the cases, and its text and case option survive from one open to the
    // next, so each round sets every input again.
    for (const Case& c : cases) {
        std::vector<std::string> codes;
        modal.then([&](QDialog&) {
            dialog->findChild<QRadioButton*>(c.caseOption)->setChecked(true);
            dialog->ComboBox2->setCurrentIndex(c.operatorIndex);
            dialog->Word_Search->setText(QString::fromUtf8(c.text));
            dialog->B_LocalizaClick(dialog->B_Localiza);
            codes = gridColumn(*dialog->DBGrid1, 0);
            // A search with one row has already closed the dialog here, and cancelling then could
            // disturb the accepted result. The rows could still be read above because open has not
            // returned yet.
            if (dialog->isVisible()) dialog->B_CancelaClick(dialog->B_Cancela);
        });
        const Value result = open();
        EXPECT_EQ(codes, c.codes) << c.text << " " << c.caseOption;
        if (c.codes.size() == 1)
            EXPECT_EQ(result.toString(), c.codes[0]) << c.text << ": a single row is accepted at once";
        else EXPECT_TRUE(result.isNull()) << c.text;
    }
}

// With no text the pattern is just %, which LIKE matches for any value but not for NULL. Code 6
// has no city, so it is the one row left out.
TEST_F(PesquisaGlobal5Test, AnEmptySearchStartsWithMatchesEveryRowWhoseColumnIsNotNull) {
    std::vector<std::string> codes;
    modal.then([&](QDialog&) {
        pressKey(Qt::Key_Return);  // runs the search although the button is disabled
        codes = gridColumn(*dialog->DBGrid1, 0);
    });
    open(1, 3);  // search on "Data" (cidade), "Iniciado"
    EXPECT_EQ(codes, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

TEST_F(PesquisaGlobal5Test, TitleOrderingSurvivesASearchAndTheSearchSurvivesAnOrdering) {
    std::vector<std::string> lines, ordered, searchedAgain;
    modal.then([&](QDialog&) {
        dialog->ComboBox2->setCurrentIndex(2);  // Contendo
        typeText("a");
        dialog->B_LocalizaClick(dialog->B_Localiza);
        QHeaderView* header = dialog->DBGrid1->horizontalHeader();
        EXPECT_EQ(dialog->DBGrid1->orderedColumn(), -1) << "no arrow before an ordering";
        // sectionViewportPosition gives the left edge of section 2 in the viewport's coordinates,
        // so the click lands just inside the title "Data". It must go to the viewport, which
        // receives a header's mouse events.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(2) + 4, 4));
        EXPECT_EQ(dialog->DBGrid1->orderedColumn(), 2) << "the ordered title shows its arrow";
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        lines = dialog->Query.lines();
        ordered = gridColumn(*dialog->DBGrid1, 2);
        dialog->Word_Search->setText("S");
        dialog->B_LocalizaClick(dialog->B_Localiza);
        searchedAgain = dialog->Query.lines();
    });
    open();
    // A single WHERE line shows that the ordering kept the condition without adding a second one.
    EXPECT_EQ(linesStartingWith(lines, "WHERE "), 1);
    EXPECT_EQ(lines.back(), "ORDER BY \"Data\"");
    EXPECT_EQ(ordered, (std::vector<std::string>{"Belém", "Campinas", "Santos", "São Paulo", "São Paulo", ""}))
        << "every name holds an a; nulls last, as the server sorts them";
    // The second search swaps '%A%' for '%S%' and leaves the ordering as the last line. Were the
    // condition appended instead of replaced, the WHERE count below would be 2.
    EXPECT_EQ(searchedAgain.back(), "ORDER BY \"Data\"");
    EXPECT_EQ(linesStartingWith(searchedAgain, "WHERE "), 1);
    EXPECT_EQ(linesContaining(searchedAgain, "LIKE '%S%'"), 1);
}

TEST_F(PesquisaGlobal5Test, OrderFieldOrdersAtTheStart) {
    std::vector<std::string> names;
    int arrow = -1;
    modal.then([&](QDialog&) {
        names = gridColumn(*dialog->DBGrid1, 1);
        arrow = dialog->DBGrid1->orderedColumn();
    });
    // The blanks around the field name are dropped: " Nome " ends up as ORDER BY "Nome", and the
    // arrow appears on grid column 1.
    open(1, 2, 1, pgWordSearch, " Nome ");
    EXPECT_EQ(arrow, 1);
    // Capitals sort before small letters here, so "Açougue Central" comes first and "açaí do
    // norte" last.
    EXPECT_EQ(names.front(), "Açougue Central");
    EXPECT_EQ(names.back(), "açaí do norte");
    EXPECT_EQ(dialog->Query.lines().back(), "ORDER BY \"Nome\"");
}

// A column titled RowId is hidden in the grid and left out of the search list, yet the field
// arguments still count it: field 1 is the hidden code, and field 2 is "Nome", now the list's only
// entry.
TEST_F(PesquisaGlobal5Test, RowidColumnsAreHiddenYetCanBeReturned) {
    const std::string sql =
        "SELECT codigo AS \"RowId\", nome AS \"Nome\" FROM dorvel_ven.pesquisa_teste ORDER BY codigo";
    QStringList columns;
    bool hidden = false;
    modal.then([&](QDialog&) {
        for (int i = 0; i < dialog->ComboBox1->count(); ++i) columns << dialog->ComboBox1->itemText(i);
        hidden = dialog->DBGrid1->isColumnHidden(0);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "Nome") << "the selection moves with its entry";
        // Focus starts in the search box, where Return would search; in the grid, Return confirms
        // the current row.
        dialog->DBGrid1->setFocus();
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
    });
    EXPECT_EQ(open(1, 2, 1, pgWordSearch, {}, sql), Value(std::int64_t(2)));
    EXPECT_EQ(columns, QStringList{"Nome"});
    EXPECT_TRUE(hidden);
}

TEST_F(PesquisaGlobal5Test, SingleStyleHidesThePanelIgnoresF3AndFocusesTheGrid) {
    std::vector<std::string> linesBefore, linesAfter;
    bool panelHidden = false, gridFocused = false;
    modal.then([&](QDialog&) {
        panelHidden = !dialog->Panel1->isVisible() && !dialog->B_Localiza->isVisible();
        gridFocused = QApplication::focusWidget() == dialog->DBGrid1;
        linesBefore = dialog->Query.lines();
        pressKey(Qt::Key_F3);
        linesAfter = dialog->Query.lines();
        // Row index 2 is the third row, code 3. Result field 2 makes open return its name instead
        // of the code. visualRect is in viewport coordinates, so the event goes to the viewport.
        QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {},
                           dialog->DBGrid1->visualRect(dialog->DBGrid1->model()->index(2, 1)).center());
    });
    EXPECT_EQ(open(2, 1, 1, pgSingle), Value("Frigorífico Beta"));
    EXPECT_TRUE(panelHidden);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(linesBefore, linesAfter) << "F3 does nothing while the search is switched off";
    EXPECT_EQ(dialog->Tag, 0);
}

TEST_F(PesquisaGlobal5Test, CancellingAndConfirmingAnEmptyGridBothReturnNull) {
    modal.then([&](QDialog&) { pressKey(Qt::Key_Escape); });
    EXPECT_TRUE(open().isNull());
    modal.then([&](QDialog& d) { d.close(); });  // the title bar's close button
    EXPECT_TRUE(open().isNull());
    modal.then([&](QDialog&) {
        typeText("nada disso");
        pressKey(Qt::Key_Return);
        // Only a search with exactly one row closes the dialog by itself; with none it stays open,
        // and OK then has no row to take a value from.
        EXPECT_EQ(dialog->DBGrid1->dataModel().rowCount(), 0);
        dialog->B_OKClick(dialog->B_OK);
    });
    EXPECT_TRUE(open().isNull());
}

TEST_F(PesquisaGlobal5Test, F3SearchesAndTheSearchTextAndCaseOptionCarryOverToTheNextLookUp) {
    std::vector<std::string> codes;
    modal.then([&](QDialog&) {
        dialog->RadioMinuscula->setChecked(true);
        typeText("frigo");
        pressKey(Qt::Key_F3);
        codes = gridColumn(*dialog->DBGrid1, 0);
        // Cancelling does not reset the search box or the case option, which the second look-up
        // below finds unchanged.
        pressKey(Qt::Key_Escape);
    });
    open();
    EXPECT_EQ(codes, (std::vector<std::string>{"2", "3"}));
    modal.then([&](QDialog&) {
        EXPECT_EQ(dialog->Word_Search->text(), "frigo");
        EXPECT_EQ(dialog->Word_Search->selectedText(), "frigo") << "selected, ready to be replaced";
        EXPECT_TRUE(dialog->RadioMinuscula->isChecked());
        EXPECT_EQ(dialog->ComboBox1->count(), 2) << "the columns of this call only";
    });
    // This statement has two columns against three in the first call, so entries left over in
    // ComboBox1 would show in its count.
    open(1, 2, 1, pgWordSearch, {}, "SELECT codigo, nome FROM dorvel_ven.pesquisa_teste");
}

TEST_F(PesquisaGlobal5Test, AQueryTheDatabaseRejectsShowsTheErrorAndLeavesTheDialogUsable) {
    RecordedErrors errors;
    std::vector<std::string> retried;
    modal.then([&](QDialog& d) {
        // The table is renamed once the dialog is up, so the opening query succeeds and only the
        // search fails.
        data->database().sql("ALTER TABLE dorvel_ven.pesquisa_teste RENAME TO pesquisa_fora;");
        typeText("fri");
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        data->database().sql("ALTER TABLE dorvel_ven.pesquisa_fora RENAME TO pesquisa_teste;");
        // Return searches only from the search box; with the focus in the grid it would confirm a
        // row.
        dialog->Word_Search->setFocus();
        pressKey(Qt::Key_Return);
        retried = gridColumn(*dialog->DBGrid1, 0);
    });
    open();
    // ASSERT stops the test here, since the next lines read element 0. A count of one also shows
    // that the retry raised no error.
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find("pesquisa_teste"), std::string::npos) << errors.messages[0];
    EXPECT_EQ(errors.waitCursorDepth[0], 0) << "the cursor is restored before the error is shown";
    EXPECT_EQ(retried, (std::vector<std::string>{"2", "3"}));
}

TEST_F(PesquisaGlobal5Test, OpenFailuresGoToTheCaller) {
    EXPECT_THROW(open(1, 1, 1, pgWordSearch, {}, "SELECT nada FROM dorvel_ven.nao_existe"), std::exception);
    EXPECT_EQ(modal.count(), 0) << "nothing shown";
    modal.then([&](QDialog&) { pressKey(Qt::Key_Escape); });
    // Field 9 lies beyond the three columns. Escape never reads it, so open returns normally; OK
    // has to read it and throws.
    EXPECT_NO_THROW(open(9)) << "a wrong result column only matters on confirmation";
    modal.then([&](QDialog&) { dialog->B_OKClick(dialog->B_OK); });
    EXPECT_THROW(open(9), std::exception);
    // The query is closed even when open leaves through an exception.
    EXPECT_FALSE(dialog->Query.isOpen());
}

// Stored dates of the embedded schema are dates: the grid shows them with
// the time where they have one; searching a date column matches the date's
// text in the session's date format, dd/mm/yyyy, which has no time of day
// (as the Oracle server converts a date to text).
TEST_F(PesquisaGlobal5Test, DateColumnsShowAndMatchAsTheSessionWritesThem) {
    data->database().sql(
        "INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, situacao) VALUES "
        "(7001, 1, '2026-01-07 08:55:00', '2026-01-07 12:00:00', 'A'), "
        "(7002, 1, '2026-06-24 08:55:00', '2026-06-24 12:00:00', 'A');");
    // "Data" has the time cut off by TRUNC and "Data hora" keeps it, so the same stored moment can
    // be searched both ways. The range bounds are day/month/year text compared with a date column.
    const std::string sql =
        "select r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\", r.data \"Data hora\" "
        "from dorvel_ven.romaneio r where r.data_saida between '1/1/2026' and '31/12/2026' order by 1";
    struct Case {
        const char* column;
        int operatorIndex;  // 0 Iniciado, 1 Finalizado, 2 Contendo, 3 =
        const char* caseOption;
        const char* text;
        std::vector<std::string> manifests;
    };
    // Under "=", the two case conversions turn the column into text, so "7/1/2026" differs from
    // 07/01/2026. RadioIdentico leaves the column a date, and the same input matches 7 January.
    // The LIKE operators work on the date's text under each option.
    const Case cases[] = {
        {"Data", 0, "RadioMaiuscula", "07/01", {"7001"}},
        {"Data", 1, "RadioMinuscula", "06/2026", {"7002"}},
        {"Data", 3, "RadioMaiuscula", "24/06/2026", {"7002"}},
        // Compared with the date itself, the typed text is read as a date.
        {"Data", 3, "RadioIdentico", "7/1/2026", {"7001"}},
        // Compared with the date's text, it is text.
        {"Data", 3, "RadioMaiuscula", "7/1/2026", {}},
        {"Data hora", 2, "RadioIdentico", "08:55", {}},
        {"Data hora", 0, "RadioMaiuscula", "24/06/2026 08:55", {}},
        {"Data hora", 0, "RadioMaiuscula", "24/06/2026", {"7002"}},
        {"Data", 0, "RadioIdentico", "2026-", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> shown, manifests;
        modal.then([&](QDialog&) {
            forms::QueryModel& model = dialog->DBGrid1->dataModel();
            // Everything is fetched before rowCount bounds the loop, and the loop runs before the
            // search narrows the rows.
            model.fetchAll();
            for (int r = 0; r < model.rowCount(); ++r)
                shown.push_back(forms::QueryModel::displayText(model.value(r, 2)).toStdString());
            dialog->findChild<QRadioButton*>(c.caseOption)->setChecked(true);
            dialog->ComboBox1->setCurrentText(QString::fromUtf8(c.column));
            dialog->ComboBox2->setCurrentIndex(c.operatorIndex);
            dialog->Word_Search->setText(QString::fromUtf8(c.text));
            dialog->B_LocalizaClick(dialog->B_Localiza);
            manifests = gridColumn(*dialog->DBGrid1, 0);
            if (dialog->isVisible()) dialog->B_CancelaClick(dialog->B_Cancela);
        });
        open(1, 1, 1, pgWordSearch, {}, sql);
        EXPECT_EQ(shown, (std::vector<std::string>{"07/01/2026 08:55:00", "24/06/2026 08:55:00"}));
        EXPECT_EQ(manifests, c.manifests) << c.column << " " << c.caseOption << " " << c.text;
    }
    // Read without the dialog: the text literals of the INSERT come back as DateTime, so the
    // results above rest on real dates and not on stored strings.
    platform::db::Query stored;
    stored.setText("select data, data_saida from dorvel_ven.romaneio where sequencial_romaneio = 7001");
    stored.open();
    EXPECT_EQ(stored.field("data").kind(), platform::db::ValueKind::DateTime);
    EXPECT_EQ(stored.field("data_saida").kind(), platform::db::ValueKind::DateTime);
}
