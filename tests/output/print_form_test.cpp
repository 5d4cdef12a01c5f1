// The report-form base as a real window: the guard in front of the preview
// and print buttons, button binding, languages, keyboard, hidden buttons.
#include "output/print_form5.h"
#include "output_fixture.h"
#include "platform/core/abort.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/scripted_modal.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

using namespace output_test;

namespace {

// A report window as a descendant writes one: two fields, the first with an
// exit handler that fills the second, and its own preview handler.
class ParameterWindow : public TF_Print_Form5 {
public:
    // Both fields are children of the client area, so Qt's parent ownership deletes them and the
    // raw pointers below own nothing.
    ParameterWindow() {
        setWindowTitle(QStringLiteral("R999 - Janela de Teste"));
        manifest = new QLineEdit(clientArea());
        manifest->setObjectName(QStringLiteral("edtRomaneio"));
        manifest->setGeometry(10, 10, 100, 22);
        period = new QLineEdit(clientArea());
        period->setObjectName(QStringLiteral("edtPeriodo"));
        period->setGeometry(10, 40, 100, 22);
        // The handler logs "exit" before it can throw, so a failed exit still leaves its trace in
        // events. The text "validado" is set only when the handler succeeds.
        platform::ui::onExit(manifest, [this](QObject*) {
            events << QStringLiteral("exit");
            if (exitFails) throw std::runtime_error("falha na validação do campo");
            period->setText(QStringLiteral("validado"));
        });
    }

    // The logged line holds the text of period as it stands when the run starts, so
    // "run:validado:B_Visualiza" shows that the exit handler had already finished. The count goes
    // up before the nested click and the throws, so a run that aborts or fails is counted too.
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        events << QStringLiteral("run:") + period->text() + QStringLiteral(":") + Sender->objectName();
        ++runs;
        // The flag stays true during this click, so a click that got through would enter the
        // handler again without end.
        if (clickAgainInside) QTest::mouseClick(B_Visualiza, Qt::LeftButton);  // reaches the window during the run
        if (abortRun) platform::abort();
        if (failRun) throw std::runtime_error("falha no relatório");
    }

    QLineEdit* manifest;
    QLineEdit* period;
    QStringList events;
    int runs = 0;
    // These switches are read at each click or exit, so a test can change them between clicks on
    // the same window.
    bool clickAgainInside = false;
    bool abortRun = false;
    bool failRun = false;
    bool exitFails = false;
};

// A descendant that serves both buttons with one handler, told apart by the sender.
class OneHandlerWindow : public TF_Print_Form5 {
public:
    // The method is virtual, so a pointer to the base's member still calls the override below.
    OneHandlerWindow() { bindVisualiza(&TF_Print_Form5::B_ImprimeClick); }
    void B_ImprimeClick(QObject* Sender) override {
        TF_Print_Form5::B_ImprimeClick(Sender);
        senders << Sender->objectName();
    }
    QStringList senders;
};

// Records what reaches the application's error handler while it lives.
class RecordedErrors {
public:
    RecordedErrors() {
        // The messages are UTF-8 bytes, hence fromUtf8: the accents in the expected texts must
        // survive the comparison.
        platform::ui::setErrorHandler(
            [this](QObject*, const std::exception& e) { messages << QString::fromUtf8(e.what()); });
    }
    // The handler captures this, so it has to be taken away before the object is gone.
    ~RecordedErrors() { platform::ui::setErrorHandler({}); }
    QStringList messages;
};

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    // The active language lives in the one main dispatcher, shared by all tests. The language test
    // ends in Spanish, and without this reset the next test would start with Spanish captions.
    void TearDown() override { platform::i18n::LanguageDispatcher::main().setActiveLanguage(1); }
};

}  // namespace

TEST_F(PrintFormTest, TheFieldsExitValidationRunsBeforeTheRun) {
    ParameterWindow window;
    platform::ui::showActive(window);
    // The exit handler can only fire if the field has focus to lose. The pending events are
    // processed first, and the assertion stops the test here if the focus never arrived.
    window.manifest->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.manifest->hasFocus());
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(window.events, (QStringList{"exit", "run:validado:B_Visualiza"}));
    EXPECT_FALSE(window.manifest->hasFocus()) << "the guard takes the focus off the field";
    EXPECT_FALSE(window.BotaoClicado);
}

TEST_F(PrintFormTest, AClickDuringARunIsDroppedAndOneAfterItStartsANewRun) {
    ParameterWindow window;
    platform::ui::showActive(window);
    // The handler sends the second click from inside the first run, so it arrives while the run is
    // still marked.
    window.clickAgainInside = true;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(window.runs, 1) << "the click that arrived during the run did nothing";
    EXPECT_FALSE(window.BotaoClicado);
    window.clickAgainInside = false;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(window.runs, 2);
}

TEST_F(PrintFormTest, TheRunMarkIsClearedWhenTheRunAbortsOrFails) {
    // Declared before the window so that it is destroyed after it, and the handler stays in place
    // for the window's whole life.
    RecordedErrors errors;
    ParameterWindow window;
    platform::ui::showActive(window);

    window.abortRun = true;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    EXPECT_FALSE(window.BotaoClicado);
    EXPECT_TRUE(errors.messages.isEmpty()) << "a silent abort shows nothing";

    window.abortRun = false;
    window.failRun = true;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    EXPECT_FALSE(window.BotaoClicado);
    // The list holds this one message only, which also shows that the aborted run before it added
    // nothing.
    EXPECT_EQ(errors.messages, QStringList{"falha no relatório"});

    window.failRun = false;
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    // The aborted, the failed and the normal run give 1 + 1 + 1 = 3. The third one starts only
    // because the mark was cleared after both exceptions.
    EXPECT_EQ(window.runs, 3);

    // Called directly while a run is marked, the guard ends with a silent abort.
    window.BotaoClicado = true;
    // With no button click in between, the exception reaches the caller instead of ending in the
    // event handling. The count stays at 3 because the handler is never entered.
    EXPECT_THROW(window.ExecutaVisualizaFilho(window.B_Visualiza), platform::Abort);
    EXPECT_EQ(window.runs, 3);
    window.BotaoClicado = false;
}

TEST_F(PrintFormTest, AFailingExitHandlerIsReportedAndTheRunStillGoesOn) {
    RecordedErrors errors;
    ParameterWindow window;
    window.exitFails = true;
    platform::ui::showActive(window);
    window.manifest->setFocus();
    QCoreApplication::processEvents();
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    // The error goes to the application's handler and not up through the click, so the run below
    // still counts. The throw comes before setText, so that run finds period empty.
    EXPECT_EQ(errors.messages, QStringList{"falha na validação do campo"});
    EXPECT_EQ(window.runs, 1);
}

TEST_F(PrintFormTest, ADescendantCanServeBothButtonsWithOneHandler) {
    OneHandlerWindow window;
    platform::ui::showActive(window);
    // The constructor rebinds only B_Visualiza. B_Imprime gets to the same override by the base's
    // own binding.
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window.senders, (QStringList{"B_Visualiza", "B_Imprime"}));
}

TEST_F(PrintFormTest, TheBaseButtonsDoNothingAndTheHiddenOnesCannotBeReached) {
    TF_Print_Form5 window;
    platform::ui::showActive(window);
    QTest::mouseClick(window.B_Visualiza, Qt::LeftButton);
    QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.B_Exportar->isVisible());
    EXPECT_FALSE(window.B_Envia->isVisible());
    // The spies must be connected before the keys are sent, or a click would go uncounted. Alt+X
    // is the mnemonic of the caption "E&xportar".
    QSignalSpy exported(window.B_Exportar, &QToolButton::clicked);
    QSignalSpy sent(window.B_Envia, &QToolButton::clicked);
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    // Runs the event loop for 50 ms, so that a click delivered late would still be counted.
    QTest::qWait(50);
    EXPECT_EQ(exported.count(), 0);
    EXPECT_EQ(sent.count(), 0);
    // The strip's order: Visualiza, Imprime, (Exportar, Envia), Sair.
    EXPECT_LT(window.B_Visualiza->x(), window.B_Imprime->x());
    EXPECT_LT(window.B_Imprime->x(), window.B_Sair->x());
    QTest::mouseClick(window.B_Sair, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PrintFormTest, EnterMovesToTheNextField) {
    ParameterWindow window;
    platform::ui::showActive(window);
    window.manifest->setFocus();
    QCoreApplication::processEvents();
    // Return moves the focus from manifest to period, and leaving manifest fires its exit handler,
    // which logs "exit".
    QTest::keyClick(window.manifest, Qt::Key_Return);
    EXPECT_TRUE(window.period->hasFocus());
    EXPECT_EQ(window.events.first(), QStringLiteral("exit"));
}

TEST_F(PrintFormTest, CaptionsAndHintsFollowTheLanguage) {
    auto& dispatcher = platform::i18n::LanguageDispatcher::main();
    // Both windows exist before the language first changes, so the loop checks that open windows
    // are retranslated in place.
    TF_Print_Form5 base;
    ParameterWindow descendant;
    struct Case {
        int language;
        const char *title, *view, *print, *exit, *viewHint, *exitHint;
    };
    // Portuguese comes last, so the switch back from a translated state is checked as well.
    const Case cases[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Salir", "Vea el informe en video", "Cierre la ventana"},
        {3, "Report", "&View", "&Print", "E&xit", "View the report on video", "Close the window"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Sair", "Exibir o relatório em vídeo", "Fechar a janela"},
    };
    for (const Case& c : cases) {
        dispatcher.setActiveLanguage(c.language);
        // The braced list needs one element type, so the descendant's pointer is cast to the
        // base's.
        for (TF_Print_Form5* window : {&base, static_cast<TF_Print_Form5*>(&descendant)}) {
            EXPECT_EQ(window->B_Visualiza->text(), QString::fromUtf8(c.view)) << c.language;
            EXPECT_EQ(window->B_Imprime->text(), QString::fromUtf8(c.print)) << c.language;
            EXPECT_EQ(window->B_Sair->text(), QString::fromUtf8(c.exit)) << c.language;
            EXPECT_EQ(window->B_Visualiza->toolTip(), QString::fromUtf8(c.viewHint)) << c.language;
            EXPECT_EQ(window->B_Sair->toolTip(), QString::fromUtf8(c.exitHint)) << c.language;
        }
        EXPECT_EQ(base.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(descendant.windowTitle(), QStringLiteral("R999 - Janela de Teste"))
            << "a descendant keeps its caption";
    }
    // A window created while Spanish is active starts in Spanish, and the
    // standard message boxes speak it too.
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(platform::ui::kindCaption(platform::ui::MessageKind::Warning), QStringLiteral("Advertencia"));
    EXPECT_EQ(dispatcher.dialogTexts().yes, QStringLiteral("&Sí"));
    // No language change follows this construction, so the captions must be set while the window
    // is being built.
    TF_Print_Form5 late;
    EXPECT_EQ(late.B_Sair->text(), QStringLiteral("&Salir"));
    EXPECT_EQ(late.windowTitle(), QStringLiteral("Reporte"));
    // A caption without a translation keeps its own text instead of turning empty.
    EXPECT_EQ(late.B_Exportar->text(), QStringLiteral("E&xportar")) << "no entry for the export button";
}
