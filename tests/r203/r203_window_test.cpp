// The R203 window driven as a user drives it, offscreen, on a demo database.
#include "demo_database.h"
#include "run_program.h"

#include "db/demo/catalog.h"
#include "db/demo/logo.h"
#include "errors/error_dialog.h"
#include "forms/dateedit/date_edit.h"
#include "forms/numedit/num_edit.h"
#include "forms/search/pesquisa_global5.h"
#include "output/preview.h"
#include "output/report_viewer.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/report/elements.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/beep.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"
#include "platform/ui/testing/scripted_progress.h"
#include "reports/r203/r203_run.h"
#include "reports/r203/r203_window.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace platform::ui;
using platform::report::Label;

namespace {

// The day the replaced clock reports. The default dates "20/03/2026" and the PDF creation stamp in
// the last test are written out from it, so they must change together.
const QDate kToday(2026, 3, 20);

// The database, the connection and the search window are built once for the suite, while each test
// gets a fresh report window. A test that changes the shared part has to put it back, as the
// language and connection tests do with scope guards.
class R203Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt needs its application object before the first widget exists, so this precedes the
        // search window and the report windows.
        Application::instance().ensureQApplication();
        // Set before any report window is built, because a window takes its initial dates from
        // today's date when it opens.
        platform::setLocalClock([] { return QDateTime(kToday, QTime(9, 0)); });
        demo = new testsupport::DemoDatabase(4000, 11);
        // Two of company 1's manifests stay open for the manifest search.
        demo->sql(
            "UPDATE dorvel_ven.romaneio SET situacao = 'A' WHERE sequencial_romaneio IN ("
            " SELECT sequencial_romaneio FROM dorvel_ven.romaneio WHERE codigo_empresa = 1"
            " AND data_saida IS NOT NULL ORDER BY sequencial_romaneio DESC LIMIT 2)");
        // Held as a raw pointer because one test deletes the connection and makes a new one under
        // the same name. Ownership passes to this fixture, which deletes it at the end.
        connection = demo->connect("Data_Base").release();
        // The manifest search shows this global window, so it has to exist before a test clicks
        // the search button or presses F3.
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    }
    // Takes things down in reverse: the search window, then the connection, then the database it
    // is connected to. The empty function removes the fixed clock.
    static void TearDownTestSuite() {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        delete connection;
        delete demo;
        platform::setLocalClock({});
    }

    // The company is set before the window is built, because the window picks its company when it
    // opens. Resetting it to 1 here also undoes the test that leaves company 5 active.
    void SetUp() override {
        setCompany(1);
        window = std::make_unique<TF_RRelatorioCarregamentoRastreabilidade>();
        // The window must be active, since many tests check the focus widget or depend on a
        // field's exit handler.
        showActive(*window);
    }

    static void setCompany(int company) {
        platform::db::Query q;
        q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:e); END;");
        q.bind("e", double(company));
        q.execute();
    }

    // A manifest of the company with lots, and its date as the window shows it.
    static std::pair<long long, QString> manifestWithLots(int company) {
        // Takes the highest manifest number among orders that have lots, so a report run for it
        // has rows to show. Without the exists condition the number could belong to an empty
        // manifest, and the run would end in the no-data message.
        platform::db::Query q;
        q.setText(
            "select max(p.sequencial_romaneio) r from dorvel_ven.pedido p "
            "where p.codigo_empresa = :c and exists (select 1 from dorvel_ven.item_pedido i "
            "join dorvel_ven.item_pedido_lote ipl on ipl.sequencial_item_pedido = i.sequencial_item_pedido "
            "where i.sequencial_pedido = p.sequencial_pedido)");
        q.bind("c", double(company));
        q.open();
        const long long manifest = q.field("r").toInt();
        platform::db::Query d;
        // The session's date format: the day, without the manifest's time.
        d.setText("select to_char(data, 'dd/mm/yyyy') d from dorvel_ven.romaneio where sequencial_romaneio = :r");
        d.bind("r", double(manifest));
        d.open();
        return {manifest, QString::fromStdString(d.field("d").toString())};
    }

    // Selecting the old content first makes the typed digits replace it instead of being added to
    // it. The number is looked up when the field is left, so callers can check the label straight
    // afterwards.
    void typeManifest(long long number) {
        window->edtRomaneio->setFocus();
        window->edtRomaneio->selectAll();
        QTest::keyClicks(window->edtRomaneio, QString::number(number));
        window->DBLookupComboBox1->setFocus();  // leaving the field runs its exit handler
        QApplication::processEvents();
    }

    // A click that opens a modal window returns after that window has closed. What a dialog should
    // do must therefore be queued with ScriptedModal before calling this.
    void click(QToolButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        showActive(*window);  // back from a modal window, as the user would be
    }

    // Reads the label from the report layout itself, so it shows what the latest run filled in
    // rather than what the window displays.
    QString headerText(const char* name) const {
        return window->R203.RB_Relatorio->element<Label>(QLatin1String(name)).text;
    }

    static testsupport::DemoDatabase* demo;
    static platform::db::Connection* connection;
    // Destroyed with the fixture object after each test, which is before the suite's connection
    // and database go away.
    std::unique_ptr<TF_RRelatorioCarregamentoRastreabilidade> window;
};
testsupport::DemoDatabase* R203Window::demo = nullptr;
platform::db::Connection* R203Window::connection = nullptr;

}  // namespace

TEST_F(R203Window, OpensOnTheCurrentCompanyTodayAndAllManifests) {
    EXPECT_EQ(window->windowTitle(), "R203 - Relatório de Carregamento");
    // The combo shows the company code in brackets, padded to two digits, ahead of the name.
    EXPECT_TRUE(window->DBLookupComboBox1->currentText().startsWith("( 01) "));
    EXPECT_EQ(window->codigoEmpresaSelecionada(), 1.0);
    EXPECT_EQ(window->edtDataInicial->dateText(), "20/03/2026");
    EXPECT_EQ(window->edtDataFinal->dateText(), "20/03/2026");
    EXPECT_EQ(window->lblRomaneio->text(), "< Todos >");
    EXPECT_EQ(window->edtRomaneio->text(), "0");
    // only the companies the user may see are offered
    for (int i = 0; i < window->DBLookupComboBox1->count(); ++i)
        EXPECT_NE(window->DBLookupComboBox1->itemData(i).toInt(), 5);
}

TEST_F(R203Window, CurrentCompanyNotPermittedLeavesTheComboEmptyOnTheFirstRow) {
    setCompany(5);
    // A second window is needed because the fixture's own one was already opened for company 1.
    auto other = std::make_unique<TF_RRelatorioCarregamentoRastreabilidade>();
    showActive(*other);
    EXPECT_EQ(other->DBLookupComboBox1->currentText(), "");
    // The text is empty, yet the selected company is that of the first row. Code that reads the
    // selection gets a valid company here even though the user sees none.
    EXPECT_EQ(other->codigoEmpresaSelecionada(), other->DBLookupComboBox1->itemData(0).toDouble());
}

// Walks one window through a valid number, an unknown one and zero. The steps build on each other:
// the unknown number is entered while the date fields are still disabled from the valid one.
TEST_F(R203Window, ManifestFieldSwitchesBetweenTheTwoModes) {
    ScriptedMessages messages;
    const auto [manifest, date] = manifestWithLots(1);
    typeManifest(manifest);
    EXPECT_EQ(window->lblRomaneio->text(), QString("%1 %2").arg(manifest).arg(date));
    EXPECT_TRUE(window->edtDataInicial->isEmpty());
    EXPECT_FALSE(window->edtDataInicial->isEnabled());
    EXPECT_FALSE(window->edtDataFinal->isEnabled());
    EXPECT_EQ(messages.count(), 0);

    typeManifest(987654321);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, MessageKind::Error);
    EXPECT_EQ(messages.last().text, "Romaneio Inválido");
    EXPECT_EQ(window->lblRomaneio->text(), "");
    // The focus goes back to the field even though typeManifest moved it to the combo, so a
    // refused number cannot be left behind by moving on.
    EXPECT_TRUE(window->edtRomaneio->hasFocus());
    EXPECT_FALSE(window->edtDataInicial->isEnabled());  // the mode stays as it was

    // The start field is enabled by hand, so the return to the all-manifests mode is judged by the
    // end field, which was still disabled, and by the start date, which was empty and comes back
    // as today.
    window->edtDataInicial->setEnabled(true);
    typeManifest(0);
    EXPECT_EQ(window->lblRomaneio->text(), "< Todos >");
    EXPECT_EQ(window->edtRomaneio->text(), "0");
    EXPECT_TRUE(window->edtDataFinal->isEnabled());
    EXPECT_EQ(window->edtDataInicial->dateText(), "20/03/2026");
}

// A pasted number far beyond any manifest is refused like an unknown one.
TEST_F(R203Window, ManifestNumberBeyondAnyManifestIsInvalid) {
    ScriptedMessages messages;
    // The last value is 2 to the power of 63, one more than the largest signed 64-bit integer.
    // Converting a double of that size to such an integer is undefined in C++, so the refusal must
    // not depend on the conversion.
    for (double pasted : {1e30, -1e30, 9223372036854775808.0}) {
        window->edtRomaneio->setFocus();
        // Sets the value directly, which gets past the limit on typed digits and reaches the
        // lookup with a number no one could type.
        window->edtRomaneio->setValue(pasted);
        window->DBLookupComboBox1->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(window->lblRomaneio->text(), "") << pasted;
    }
    // One message per value: each refusal is reported once, even though the focus returns to the
    // field afterwards.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().text, "Romaneio Inválido");
}

TEST_F(R203Window, SearchPicksAManifestLikeTypingIt) {
    ScriptedMessages messages;
    ScriptedModal modal;
    // The search is bounded by the dates in the window, so a whole year is used to include the
    // manifests the suite setup left open. With today's default dates the list could be empty and
    // there would be nothing to pick.
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 1, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 12, 31)));
    EXPECT_NE(window->sqlPesquisaRomaneio().find("between '01/01/2026' and '31/12/2026'"), std::string::npos);
    // Queued before the click that opens the search. B_OK accepts the row the search window has
    // current, so the test reads the chosen number from the field instead of assuming it.
    modal.then([](QDialog& dialog) { QTest::mouseClick(dialog.findChild<QToolButton*>("B_OK"), Qt::LeftButton); });
    click(window->b_romaneio);
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(messages.count(), 0);
    const QString chosen = window->edtRomaneio->text();
    EXPECT_NE(chosen, "0");
    EXPECT_TRUE(window->lblRomaneio->text().startsWith(chosen + " "));
    EXPECT_FALSE(window->edtDataInicial->isEnabled());

    // With the dates now empty the search still runs, over every open manifest.
    EXPECT_EQ(window->sqlPesquisaRomaneio().find("between"), std::string::npos);
    // The chosen manifest emptied the dates, so this second search carries no date range. Escape
    // must then leave the number from the first search in place.
    modal.then([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    click(window->b_romaneio);
    EXPECT_EQ(modal.count(), 2);
    EXPECT_EQ(messages.count(), 0);                  // no database error
    EXPECT_EQ(window->edtRomaneio->text(), chosen);  // cancelling changes nothing
}

TEST_F(R203Window, PreviewOfAPeriodFillsTheHeaderAndUsesOnlyThePeriodClause) {
    ScriptedMessages messages;
    ScriptedModal modal;
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 3, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 3, 31)));
    int pages = 0;
    // The page count is read while the preview is open, since the callback runs inside the modal
    // call and the preview need not exist after it.
    modal.then([&](QDialog&) {
        ASSERT_TRUE(F_Preview);
        pages = F_Preview->ppViewer1->pageCount();
    });
    click(window->B_Visualiza);
    EXPECT_EQ(messages.count(), 0);
    ASSERT_EQ(modal.count(), 1);
    EXPECT_EQ(modal.shown().front(), "F_Preview");
    EXPECT_GT(pages, 0);
    EXPECT_EQ(window->vFiltroPeriodo, 1);
    EXPECT_EQ(window->vFiltroRomaneio, 0);
    EXPECT_EQ(headerText("ppLblRomaneio"), "< Todos >");
    EXPECT_EQ(headerText("ppLblPeriodo"), "01/03/2026 a 31/03/2026");
    EXPECT_EQ(headerText("ppNomeUsuario"), "Usuário: DEMO");
    EXPECT_EQ(headerText("ppLblEmpresa"), window->DBLookupComboBox1->currentText());
    // The company's logo, as the demo database stores it, heads the report.
    const auto& company = dorvel::embedded::demo::companies().front();
    ASSERT_EQ(company.codigo, 1);
    ASSERT_TRUE(company.hasLogo);
    // The expected picture is generated afresh from the catalogue's name and colour, so the test
    // shows that the logo survived being stored in the database and read back.
    const QImage stored =
        QImage::fromData(dorvel::embedded::demo::companyLogo(company.nomeFantasia, company.logoColor), "PNG");
    ASSERT_FALSE(stored.isNull());
    const QImage shown =
        window->R203.RB_Relatorio->element<platform::report::ImageElement>(QStringLiteral("ppLogo")).image;
    // Both images are brought to one pixel format first, because QImage treats images of different
    // formats as unequal even when they look the same.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), stored.convertToFormat(QImage::Format_RGB32));
    const std::string sql = window->R203.Q_RelatorioCarregamento.text();
    // The two clauses leave different markers in the SQL: the (I) marker is looked for together
    // with its closing comment sign, the (R) marker without one. The period clause is in force
    // here and the manifest clause is not.
    EXPECT_NE(sql.find("/*PERIODO(I)*/"), std::string::npos);
    EXPECT_NE(sql.find("/*ROMANEIO(R)"), std::string::npos);
    // The click flag is down again once the run is over. The refused runs are checked for the same
    // thing, so an early exit must lower it too.
    EXPECT_FALSE(window->BotaoClicado);
}

TEST_F(R203Window, RunsInTurnUseOnlyTheirOwnClause) {
    ScriptedMessages messages;
    ScriptedModal modal;
    const auto [manifest, date] = manifestWithLots(1);
    (void)date;
    // Manifest mode empties the dates, which is why the period label in the report header is
    // expected to be empty below.
    typeManifest(manifest);
    click(window->B_Visualiza);
    EXPECT_EQ(headerText("ppLblRomaneio"), QString::number(manifest));
    EXPECT_EQ(headerText("ppLblPeriodo"), "");
    std::string sql = window->R203.Q_RelatorioCarregamento.text();
    EXPECT_NE(sql.find("/*ROMANEIO(I)*/"), std::string::npos);
    EXPECT_NE(sql.find("/*PERIODO(R)"), std::string::npos);

    // Zero returns to period mode with the dates refilled. Moving the start back to 1 January then
    // widens the period, so the second run finds rows on the same query object whose SQL the first
    // run had set up the other way round.
    typeManifest(0);
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 1, 1)));
    click(window->B_Visualiza);
    sql = window->R203.Q_RelatorioCarregamento.text();
    EXPECT_NE(sql.find("/*PERIODO(I)*/"), std::string::npos);
    EXPECT_NE(sql.find("/*ROMANEIO(R)"), std::string::npos);
    // No script was queued for either preview. ScriptedModal still closes and counts them, so two
    // runs give two.
    EXPECT_EQ(modal.count(), 2);
    EXPECT_EQ(messages.count(), 0) << (messages.count() ? messages.last().text.toStdString() : "");
}

TEST_F(R203Window, RefusedRunsShowTheirMessageAndShowNoPreview) {
    struct Case {
        QDate from, to;
        MessageKind kind;
        const char* text;
    };
    // With both dates missing, the start date is the one asked for. The 2001 period is valid and
    // gets as far as the query, so its message is information rather than a warning.
    const Case cases[] = {
        {QDate(2026, 3, 10), QDate(2026, 3, 1), MessageKind::Warning,
         "Atenção! A Data Inicial não pode ser maior que a Data Final"},
        {QDate(), QDate(2026, 3, 1), MessageKind::Warning, "ATENÇÃO: É necessário informar a data inicial"},
        {QDate(), QDate(), MessageKind::Warning, "ATENÇÃO: É necessário informar a data inicial"},
        {QDate(2001, 1, 1), QDate(2001, 1, 31), MessageKind::Information,
         "Não há dados para a Impressão do Relatório! "},
    };
    for (const auto& c : cases) {
        // Created anew for each case, so the counts of 0 dialogs and 1 message belong to that case
        // alone.
        ScriptedMessages messages;
        ScriptedModal modal;
        // Minus one is how an empty date is given to the field. An invalid QDate in the table
        // stands for it.
        window->edtDataInicial->setDate(c.from.isValid() ? platform::toDayCount(c.from) : -1);
        window->edtDataFinal->setDate(c.to.isValid() ? platform::toDayCount(c.to) : -1);
        click(window->B_Visualiza);
        EXPECT_EQ(modal.count(), 0) << c.text;
        ASSERT_EQ(messages.count(), 1) << c.text;
        EXPECT_EQ(messages.last().kind, c.kind);
        EXPECT_EQ(messages.last().text.toStdString(), c.text);
        EXPECT_FALSE(window->BotaoClicado);
    }
}

TEST_F(R203Window, ClickingWhileTypingAManifestLooksItUpBeforeTheRun) {
    ScriptedMessages messages;
    ScriptedModal modal;
    const auto [manifest, date] = manifestWithLots(1);
    (void)date;
    window->edtRomaneio->setFocus();
    window->edtRomaneio->selectAll();
    QTest::keyClicks(window->edtRomaneio, QString::number(manifest));
    // Clicking the tool button does not take the focus out of the manifest field, so its exit
    // handler has not run yet. The run has to finish the entry itself, otherwise it would use the
    // previous filter, all manifests, with the dates shown.
    click(window->B_Visualiza);  // the focus is still in the field
    EXPECT_TRUE(window->lblRomaneio->text().startsWith(QString::number(manifest)));
    EXPECT_EQ(window->vFiltroRomaneio, 1);
    EXPECT_EQ(modal.count(), 1);
}

TEST_F(R203Window, PrintingAsksThePrintDialogAndCancellingPrintsNothing) {
    ScriptedMessages messages;
    ScriptedModal modal;
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 3, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 3, 31)));
    // Rejecting stands for pressing Cancel in the print dialog. The checks after the click show
    // that this counts as a normal end, without a message.
    modal.then([](QDialog& dialog) { dialog.reject(); });
    click(window->B_Imprime);
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(window->R203.Relatorio.deviceType, output::OutputDevice::Printer);
    EXPECT_TRUE(window->R203.Relatorio.allowPrintToFile);
}

// Calls the preparation directly with its own choices, so the progress callback can be controlled
// and counted without the window in between.
TEST_F(R203Window, TheReportQueryStopsWhenItsProgressSaysSo) {
    R203Escolha escolha;
    escolha.codigoEmpresa = 1;
    // Zero is the manifest field's value for all manifests, so this run filters by the period.
    escolha.textoRomaneio = QStringLiteral("0");
    escolha.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
    escolha.dataFinal = platform::toDayCount(QDate(2026, 12, 31));
    R203Filtros filtros;
    platform::db::Query& query = window->R203.Q_RelatorioCarregamento;
    int asked = 0;
    // Returning true asks for a stop. The callback does so on the first question and would say
    // false on a second one, so a count of 1 shows that the query ended at the first request.
    EXPECT_THROW(PreparaRelatorioR203(query, escolha, filtros, [&](long) { return ++asked == 1; }),
                 platform::db::QueryCancelled);
    EXPECT_EQ(asked, 1) << "asked while the engine computed the rows, stopped at once";
    EXPECT_FALSE(query.isOpen());

    // The progress is the query's only for that run: the layout reads the
    // rows of the next one without asking it.
    asked = 0;
    // The counter rises from 0, so the comparison is false each time: the run goes through to the
    // end while the questions are counted.
    PreparaRelatorioR203(query, escolha, filtros, [&](long) { return ++asked < 0; });
    EXPECT_GT(asked, 0);
    const int askedByTheQuery = asked;
    // Reads all rows as the layout would. If the query still held the callback, the count would
    // grow here, and the callback refers to local variables of the caller that may be gone by
    // then.
    for (; !query.eof(); query.next()) {}
    EXPECT_EQ(asked, askedByTheQuery);
}

TEST_F(R203Window, CancellingWhileTheQueryRunsEndsTheRunSilently) {
    // Cancels from the start until setCancelling(false) is called, so both runs below are stopped
    // while they wait for the database.
    ScriptedProgress canceller;
    ScriptedMessages messages;
    ScriptedModal modal;
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 1, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 12, 31)));
    click(window->B_Visualiza);
    click(window->B_Imprime);
    // One text for the preview run and one for the print run: both go through the same waiting
    // step, and neither gets as far as a later one.
    EXPECT_EQ(canceller.texts(), QStringList({QStringLiteral("Consultando o banco de dados..."),
                                              QStringLiteral("Consultando o banco de dados...")}));
    EXPECT_EQ(modal.count(), 0) << "no preview, no print dialog";
    EXPECT_EQ(messages.count(), 0) << "no error for a cancel";
    EXPECT_FALSE(window->R203.Q_RelatorioCarregamento.isOpen());

    // The next run, left alone, shows the preview as ever.
    canceller.setCancelling(false);
    // A cancelled run must leave nothing behind that blocks the next, neither a half-open query
    // nor a raised click flag.
    click(window->B_Visualiza);
    EXPECT_EQ(modal.count(), 1);
}

// The period the run binds is exactly the dates typed, after a Tab or a
// click, with or without separators, over the whole date or a part of it.
TEST_F(R203Window, TheRunUsesExactlyTheDatesTyped) {
    struct Case {
        const char* label;
        bool byClick;
        const char* from;
        const char* to;
        QDate fromDate, toDate;
    };
    const Case cases[] = {
        {"Tab, as the field shows them", false, "31/01/2026", "05/11/2026", QDate(2026, 1, 31), QDate(2026, 11, 5)},
        {"click, no separators", true, "01022026", "28022026", QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {"Tab, single digits", false, "1/3/2026", "9/3/2026", QDate(2026, 3, 1), QDate(2026, 3, 9)},
    };
    for (const Case& c : cases) {
        ScriptedMessages messages;
        ScriptedModal modal;
        for (auto [field, typed] : {std::pair{window->edtDataInicial, c.from}, std::pair{window->edtDataFinal, c.to}}) {
            if (c.byClick) {
                // Clicks near the left edge, so the caret lands in the date text itself and not on
                // anything at the right end of the field.
                QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(10, field->height() / 2));
            } else {
                // Starts at the combo and tabs forward: one Tab reaches the start date, and the
                // end date takes the extra Tab of the next line. The field is thus entered by
                // keyboard and not by a direct setFocus.
                window->DBLookupComboBox1->setFocus();
                if (field == window->edtDataFinal) QTest::keyClick(window->DBLookupComboBox1, Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            // Stops the case if the focus is elsewhere, because the following checks would
            // otherwise blame the date parsing for a focus problem.
            ASSERT_EQ(QApplication::focusWidget(), field) << c.label;
            QTest::keyClicks(field, QString::fromLatin1(typed));
        }
        click(window->B_Visualiza);
        const auto& query = window->R203.Q_RelatorioCarregamento;
        EXPECT_EQ(query.parameter("data_inicial").toDouble(), platform::toDayCount(c.fromDate)) << c.label;
        EXPECT_EQ(query.parameter("data_final").toDouble(), platform::toDayCount(c.toDate)) << c.label;
        // The field shows the completed date after the run, so typing "1/3/2026" ends up as
        // "01/03/2026".
        EXPECT_EQ(window->edtDataInicial->text(), c.fromDate.toString("dd/MM/yyyy")) << c.label;
    }
}

TEST_F(R203Window, AnErasedStartDateAsksForTheStartDate) {
    ScriptedMessages messages;
    ScriptedModal modal;
    // The click, Ctrl+A and Delete empty the field without leaving it, so the run starts while the
    // erased field is still being edited.
    QTest::mouseClick(window->edtDataInicial, Qt::LeftButton, Qt::NoModifier, QPoint(10, 8));
    QTest::keyClick(window->edtDataInicial, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->edtDataInicial, Qt::Key_Delete);
    click(window->B_Visualiza);
    EXPECT_EQ(modal.count(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text.toStdString(), "ATENÇÃO: É necessário informar a data inicial");
    EXPECT_TRUE(window->edtDataInicial->isEmpty()) << "the old date does not come back";
    EXPECT_EQ(QApplication::focusWidget(), window->edtDataInicial);
}

// With "3102" the final 2 is refused because 31 February does not exist, which leaves the month
// unfinished. With "29022025" the final 5 is refused because 2025 is not a leap year, which leaves
// three digits of the year.
TEST_F(R203Window, AHalfTypedDateIsNamedIncompleteInTheModulesLanguage) {
    struct Case {
        int language;
        bool startDate;
        const char* typed;  // the key refused last leaves the date half typed
        const char* text;
    };
    const Case cases[] = {
        {1, true, "3102", "ATENÇÃO: A data inicial está incompleta"},
        {1, false, "29022025", "ATENÇÃO: A data final está incompleta"},
        {2, true, "3102", "ATENCIÓN: La fecha inicial está incompleta"},
        {3, false, "29022025", "WARNING: The end date is incomplete"},
    };
    auto& dispatcher = platform::i18n::LanguageDispatcher::main();
    const int languageBefore = dispatcher.activeLanguage();
    // The dispatcher is shared by the whole program. The guard restores its language even when an
    // ASSERT leaves the test early, since later tests expect the first language's texts.
    const auto restore = qScopeGuard([&] { dispatcher.setActiveLanguage(languageBefore); });
    for (const Case& c : cases) {
        ScriptedMessages messages;
        ScriptedModal modal;
        dispatcher.setActiveLanguage(c.language);
        // Both dates are made complete again in each round, so the half-typed field is the sole
        // reason for refusing the run and a leftover from the previous case cannot cause the
        // message.
        window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 3, 1)));
        window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 3, 31)));
        DateEdit* field = c.startDate ? window->edtDataInicial : window->edtDataFinal;
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(10, field->height() / 2));
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        click(window->B_Visualiza);
        EXPECT_EQ(modal.count(), 0) << c.text;
        ASSERT_EQ(messages.count(), 1) << c.text;
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        EXPECT_EQ(messages.last().text.toStdString(), c.text);
        EXPECT_EQ(QApplication::focusWidget(), field) << c.text;
    }
}

// A database error on the way to the report reaches the module's error
// dialog in the module's language. With the connection gone even the
// dialog's translation query fails, so the person reads the database
// layer's own words.
TEST_F(R203Window, ADatabaseErrorReachesTheErrorDialogInTheModulesLanguage) {
    struct Case {
        int language;
        const char* shown;
    };
    const Case cases[] = {
        {1, "Alias de banco de dados desconhecido: 'Data_Base'"},
        {2, "Alias de base de datos desconocido: 'Data_Base'"},
        {3, "Unknown database alias 'Data_Base'"},
    };
    auto& dispatcher = platform::i18n::LanguageDispatcher::main();
    const int languageBefore = dispatcher.activeLanguage();
    // The error dialog is a global that the suite setup does not create, so this test makes it and
    // routes errors to it through the handler.
    F_Erro = new TF_Erro(Application::instance().ownerWindow());
    setErrorHandler([](QObject* sender, const std::exception& e) { F_Erro->Translate(sender, e); });
    // Set up before the connection is removed, so a failing ASSERT cannot leave the later tests
    // without one. The handler is cleared before the dialog is deleted, because the handler uses
    // that dialog.
    const auto restore = qScopeGuard([&] {
        dispatcher.setActiveLanguage(languageBefore);
        setErrorHandler({});
        delete std::exchange(F_Erro, nullptr);
        connection = demo->connect("Data_Base").release();
    });
    // From here on the alias "Data_Base" is unknown, so the run's first database access fails. The
    // exchange leaves a null pointer, which keeps the suite's teardown from deleting the old
    // connection again.
    delete std::exchange(connection, nullptr);
    for (const Case& c : cases) {
        ScriptedMessages messages;
        ScriptedModal modal;
        QString shown;
        // The text is captured while the dialog is open, and just from the error dialog. Another
        // modal window would leave the string empty and fail the comparison.
        modal.then([&](QDialog& dialog) {
            if (&dialog == F_Erro) shown = F_Erro->shownText();
        });
        dispatcher.setActiveLanguage(c.language);
        window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 3, 1)));
        window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 3, 31)));
        click(window->B_Visualiza);
        ASSERT_EQ(modal.count(), 1) << c.shown;
        EXPECT_EQ(modal.shown().front(), "F_Erro");
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_EQ(messages.count(), 0) << "the plain error box is not used";
    }
}

// The focus is checked after each key press, so a Return handled twice, which would skip a field,
// is caught at the step where it happens.
TEST_F(R203Window, EnterWalksTheFieldsOnePressEach) {
    window->DBLookupComboBox1->setFocus();
    QTest::keyClick(window->DBLookupComboBox1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->edtDataInicial);
    QTest::keyClick(window->edtDataInicial, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->edtDataFinal);
    QTest::keyClick(window->edtDataFinal, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window->edtRomaneio);
}

TEST_F(R203Window, F3InTheManifestFieldOpensTheManifestSearch) {
    ScriptedMessages messages;
    ScriptedModal modal;
    // Escape closes the search without a choice. F3 has to open the same search window as the
    // button beside the field.
    modal.then([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    window->edtRomaneio->setFocus();
    QTest::keyClick(window->edtRomaneio, Qt::Key_F3);
    ASSERT_EQ(modal.count(), 1);
    EXPECT_EQ(modal.shown().front(), "F_PesquisaGlobal5");
    EXPECT_EQ(messages.count(), 0);
}

// A manifest number takes as many digits pasted as typed: one too long for
// the field is refused, not sent on to "Romaneio Inválido".
TEST_F(R203Window, TypedAndPastedManifestNumbersHaveTheSameLimit) {
    int beeps = 0;
    // The hook counts the beeps. It refers to a local variable, so it must be removed before the
    // test ends.
    platform::ui::setBeepHook([&] { ++beeps; });
    window->edtRomaneio->setFocus();
    window->edtRomaneio->selectAll();
    // Typing thirty nines fills the field to its limit, and what stays in it serves as the longest
    // number allowed. The test thereby needs no fixed digit count.
    QTest::keyClicks(window->edtRomaneio, QString(30, QLatin1Char('9')));
    const QString typed = window->edtRomaneio->text();
    EXPECT_LT(typed.size(), 30) << "the digits past the field's width do not go in";

    // Typing beyond the limit may have beeped as well, so the count restarts to measure the paste
    // alone.
    beeps = 0;
    window->edtRomaneio->selectAll();
    // One digit more than fits must be refused as a whole, with a beep and the old text kept.
    // Cutting it to size would silently turn it into a different number.
    window->edtRomaneio->pasteText(typed + QLatin1Char('9'));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(window->edtRomaneio->text(), typed);
    window->edtRomaneio->selectAll();
    window->edtRomaneio->pasteText(typed);
    EXPECT_EQ(beeps, 1) << "as many digits as can be typed can be pasted";
    // Puts the field back to all manifests, so that leaving it later does not look up the long
    // number and raise a message no ScriptedMessages is there to take.
    window->edtRomaneio->setValue(0);
    platform::ui::setBeepHook({});
}

// Every run opens the report's statement once, the first run of a window as
// the second; printing from the preview prints the pages shown.
TEST_F(R203Window, EveryRunOpensTheReportStatementOnce) {
    ScriptedMessages messages;
    ScriptedModal modal;
    QTemporaryDir folder;
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 1, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 12, 31)));
    const auto& query = window->R203.Q_RelatorioCarregamento;
    // The counter belongs to the query and keeps growing, so the checks are made against its value
    // before the first run.
    const long before = query.openCount();
    int pages = 0;
    const auto previewAndPrint = [&](QDialog& preview) {
        pages = F_Preview->ppViewer1->pageCount();
        // Queued from inside the preview's own script, because the print dialog opens while the
        // preview is still running. The outer callback returns after the nested dialog is done.
        modal.then([&](QDialog& print) {
            auto& printDialog = static_cast<QPrintDialog&>(print);
            printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog.printer()->setOutputFileName(folder.filePath("impresso.pdf"));
            printDialog.done(QDialog::Accepted);
        });
        // Ctrl+P is sent to a field inside the preview, so the shortcut has to work while that
        // field receives the keys.
        QTest::keyClick(F_Preview->NumEdit1, Qt::Key_P, Qt::ControlModifier);
        EXPECT_FALSE(preview.isHidden());
    };
    modal.then(previewAndPrint);
    click(window->B_Visualiza);
    // Building the preview, counting its pages and printing them must share one set of rows.
    // Reading the data again for printing would raise the count to 2 here and could print
    // something other than what was shown.
    EXPECT_EQ(query.openCount(), before + 1) << "first run, its preview and printing from it";
    modal.then(previewAndPrint);
    click(window->B_Visualiza);
    EXPECT_EQ(query.openCount(), before + 2) << "second run in the same window";
    // Two previews and two print dialogs.
    EXPECT_EQ(modal.count(), 4);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_GT(pages, 0);
    // pdftotext ends each page with a form feed, so their number is the page count of the printed
    // file. It is compared with the pages of the second preview, whose print went to the same file
    // name.
    EXPECT_EQ(testsupport::pdfText(folder.filePath("impresso.pdf")).count(QLatin1Char('\f')), pages);
}

// Printing to a file proposes the report's title as the name, in the
// documents folder when it exists, else in the home folder; the PDF says what
// it is, who printed it, what made it and when.
TEST_F(R203Window, PrintingToAFileProposesTheTitleInAnExistingFolderAndDescribesThePdf) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    // On Linux, Qt can take the documents folder from a settings file below this directory.
    // Pointing it into the empty temporary home keeps the settings of whoever runs the tests out
    // of the result.
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        // A variable that did not exist is removed again instead of being set to an empty value,
        // which programs may treat differently.
        if (oldConfig.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString name = QStringLiteral("R203 - Relatório de Carregamento.pdf");
    EXPECT_EQ(window->R203.Relatorio.printFileName(), QDir(home.path()).filePath(name)) << "no documents folder";
    // The folder is created between the two checks, so the second one shows that the folder is
    // looked up at each call and not remembered from the first.
    ASSERT_TRUE(QDir(home.path()).mkdir("Documents"));
    EXPECT_EQ(window->R203.Relatorio.printFileName(), QDir(home.filePath("Documents")).filePath(name));

    ScriptedMessages messages;
    ScriptedModal modal;
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 3, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 3, 31)));
    const QString pdf = home.filePath("r203.pdf");
    QString proposed;
    modal.then([&](QDialog& dialog) {
        auto& printDialog = static_cast<QPrintDialog&>(dialog);
        // Qt's Unix print dialog has a line edit of this name. Where it is missing the proposal
        // stays empty, and the check below allows for that when printers are installed.
        if (auto* fileName = printDialog.findChild<QLineEdit*>("filename")) proposed = fileName->text();
        printDialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog.printer()->setOutputFileName(pdf);
        printDialog.done(QDialog::Accepted);
    });
    click(window->B_Imprime);
    ASSERT_EQ(messages.count(), 0);
    // With a real printer available the dialog may open on it and show no file name. The proposal
    // is therefore checked when there is no printer or when a name was shown.
    if (QPrinterInfo::availablePrinterNames().isEmpty() || !proposed.isEmpty())
        EXPECT_EQ(proposed, QDir(home.filePath("Documents")).filePath(name));
    const testsupport::ProgramResult info = testsupport::runProgram("pdfinfo", {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    // pdfinfo prints one property per line, so the newline at the end of the pattern makes sure
    // that nothing follows the title.
    EXPECT_TRUE(info.out.contains(QRegularExpression("Title:\\s+R203 - Relatório de Carregamento\n")))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Author:\\s+DEMO\n"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Subject:\\s+Rastreabilidade - Carregamento de Produtos\n")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("Creator:\\s+Relatórios \\d+\\.\\d+"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Producer:\\s+Relatórios \\d+\\.\\d+\n")))
        << info.out.toStdString();
    // The file is read raw because the creation stamp is looked for as the PDF stores it. The
    // fixed clock's 20 March 2026, 09:00:00, becomes 20260320090000.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/CreationDate(D:20260320090000")) << "the module's clock, as Emissão";
}
