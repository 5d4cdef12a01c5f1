// The error handler's accounting path on a real embedded database: an
// accounting run fails with CTB_ONLINE in a window's handler, the
// inconsistencies are recorded, listed, and cleared in every case.
#include "errors_fixture.h"

#include "dbhelpers/query_helpers.h"
#include "errors/error_dialog.h"
#include "errors/inconsistency_grid.h"
#include "errors/inconsistency_window.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/i18n/format_settings.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace errors_test;
using platform::ui::ScriptedMessages;
using platform::ui::ScriptedModal;

namespace {
const char* const kRecorded = "dorvel_fis.inconsistencia_contabilizacao";
}

// Members are built in this order and destroyed in reverse, so the database exists before the
// error dialog is installed and until after it is gone.
class AccountingPath : public ::testing::Test {
protected:
    ErrorsDatabase db;
    InstalledErrorDialog installed;
    ScriptedMessages messages;
};

TEST_F(AccountingPath, AFailedAccountingListsItsInconsistenciesAndClearsThem) {
    ScriptedModal modal;
    // A QPointer turns null when its object is destroyed, which lets the test ask later whether
    // the window still exists without touching freed memory.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    QStringList cells;
    QString footer, empresa, periodo;
    // Starts at -1 so that a script that never ran cannot pass for a count of 0.
    long recordedWhileShown = -1;
    // The script runs while the window is shown. Cells, footer and the number of recorded rows are
    // copied out here because the rows are cleared and the window is released afterwards.
    modal.then([&](QDialog& dialog) {
        window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(&dialog);
        // Inside a lambda ASSERT_TRUE leaves only the lambda; the test itself goes on to the
        // checks after the click.
        ASSERT_TRUE(window);
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, window.data());
        const QAbstractItemModel* model = window->cxGrid1->view()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 5; ++c) row << model->index(r, c).data().toString();
            cells << row.join('|');
        }
        footer = window->cxGrid1->footerText();
        empresa = window->sEmpresaContabil;
        periodo = window->sPeriodoContabil;
        recordedWhileShown = db.count(kRecorded);
        QTest::keyClick(window->cxGrid1->view(), Qt::Key_Escape);  // Sair1 -> B_Sair
        EXPECT_FALSE(dialog.isVisible()) << "Esc closes the window";
    });
    TriggerWindow trigger([&] { db.failAccounting("501"); });
    trigger.click();

    // The list must hold this one name, so a second dialog shown before or after it would fail the
    // test too.
    EXPECT_EQ(modal.shown(), std::vector<QString>{"F_ProcessarContabilizacaoInconsistencia"})
        << "the error dialog itself is not shown";
    EXPECT_EQ(messages.count(), 0);
    // Three rows while the window is open and none after it closes: the cleanup must wait for the
    // window, or there would be nothing to list.
    EXPECT_EQ(recordedWhileShown, 3);
    EXPECT_EQ(cells,
              (QStringList{"1|02/03/2026|11|PEDIDO|501", "1|02/03/2026|11|PEDIDO|501", "1|02/03/2026|11|PEDIDO|501"}));
    EXPECT_EQ(footer, "Total:3");
    EXPECT_EQ(empresa, "FRIGORíFICO ALFA LTDA");
    // Both ends of the period are the server's date, so the expected text is built from
    // GetDataServidor() and not from the local clock.
    const QString today = platform::i18n::formatDate(platform::dateFromDayCount(GetDataServidor()));
    EXPECT_EQ(periodo, today + " a " + today);
    EXPECT_TRUE(F_Erro->sMensagemTecnica.isEmpty()) << "the accounting path leaves the dialog's text alone";

    EXPECT_EQ(db.count(kRecorded), 0) << "cleared after showing";
    ASSERT_TRUE(window) << "destroyed only once the event has been processed";
    // The window is released by a deferred delete, so it is still alive after the click. Running
    // those deletes destroys it, and the global pointer must be null afterwards.
    runDeferredDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

    // Nothing is left over for the next failure: it lists only its own rows.
    db.database().sql("UPDATE dorvel_ven.pedido SET data_faturamento = '2026-03-05' WHERE numero_pedido = 501");
    int rowsShown = -1;
    modal.then([&](QDialog& dialog) {
        rowsShown = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(dialog).inconsistencyCount();
    });
    trigger.click();
    // With the invoicing date filled in, the order gives two inconsistencies instead of three. Had
    // the first three been left behind, the window would list five.
    EXPECT_EQ(rowsShown, 2);
    runDeferredDeletes();
}

TEST_F(AccountingPath, WithNothingRecordedNoWindowIsShownAndTheWindowIsStillReleased) {
    ScriptedModal modal;
    // The CTB_ONLINE text alone leads to the accounting path; no accounting has run, so there is
    // nothing to list.
    TriggerWindow trigger([] { throw std::runtime_error("ORA-20100: CTB_ONLINE - nada a listar"); });
    trigger.click();
    EXPECT_EQ(modal.count(), 0);
    EXPECT_EQ(messages.count(), 0);
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window = F_ProcessarContabilizacaoInconsistencia;
    ASSERT_TRUE(window) << "the window was created";
    EXPECT_FALSE(window->isVisible());
    runDeferredDeletes();
    EXPECT_FALSE(window);
}

TEST_F(AccountingPath, TheCleanupRunsWhenTheWindowFails) {
    // breakIt and repair change the database around the call, script decides what the window does
    // when shown, and errorPart is a piece of the text expected from the failure that reaches the
    // caller.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> repair;
        std::function<void(ScriptedModal&)> script;
        const char* errorPart;
    };
    testsupport::TestDatabase& files = db.database();
    const Case cases[] = {
        {"showing the window fails", [] {}, [] {},
         [](ScriptedModal& modal) {
             modal.then([](QDialog&) { throw std::runtime_error("Falha ao exibir a janela"); });
         },
         "Falha ao exibir a janela"},
        {"creating the window fails (company name)",
         [&] { files.sql("ALTER TABLE dorvel_fis.empresa RENAME TO empresa_guardada"); },
         [&] { files.sql("ALTER TABLE dorvel_fis.empresa_guardada RENAME TO empresa"); }, [](ScriptedModal&) {},
         "no such table"},
    };
    for (const Case& c : cases) {
        ScriptedModal modal;
        c.script(modal);
        // Accounting has to fail before anything is broken, so that there are inconsistencies to
        // clean up; with none, the count of 0 below would prove nothing.
        EXPECT_THROW(db.failAccounting("501"), platform::db::DatabaseError);
        c.breakIt();
        std::string raised;
        try {
            // Translate is called directly, with no sender, so that the exception leaving it can
            // be caught and its text compared.
            F_Erro->Translate(nullptr,
                              platform::db::DatabaseError("ORA-20100: CTB_ONLINE - 3 inconsistências encontradas"));
        } catch (const std::exception& e) {
            raised = e.what();
        }
        // Repaired before the checks, so the next case starts from a complete schema even if one
        // of them fails.
        c.repair();
        EXPECT_NE(raised.find(c.errorPart), std::string::npos) << c.what << ": " << raised;
        EXPECT_EQ(db.count(kRecorded), 0) << c.what << ": the cleanup ran";
        runDeferredDeletes();
        // Holds in both cases: a window that was created must be destroyed, and one whose creation
        // failed must not leave the global pointer set.
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr) << c.what;
    }

    // Through the platform: the failure reaches the plain error box.
    ScriptedModal modal;
    modal.then([](QDialog&) { throw std::runtime_error("Falha ao exibir a janela"); });
    TriggerWindow trigger([&] { db.failAccounting("501"); });
    trigger.click();
    // An ASSERT, because last() on the next line needs a message to have been recorded.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, "Falha ao exibir a janela");
    EXPECT_EQ(db.count(kRecorded), 0);
    runDeferredDeletes();
}

TEST_F(AccountingPath, AFailureToRecordStopsBeforeAnyWindow) {
    ScriptedModal modal;
    // With the connection closed, the first database access of the accounting path fails.
    db.closeConnection();
    // A plain runtime_error goes in and a DatabaseError must come out, so what the caller sees is
    // the failure of the database and not the original error.
    EXPECT_THROW(F_Erro->Translate(nullptr, std::runtime_error("ORA-20100: CTB_ONLINE - x")),
                 platform::db::DatabaseError);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(modal.count(), 0);
}
