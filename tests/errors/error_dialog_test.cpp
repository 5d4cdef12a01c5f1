// The error dialog as the module's application-level error handler: real
// widgets offscreen, the database's translation from a real embedded
// database, modal display scripted.
#include "errors_fixture.h"

#include "errors/error_dialog.h"
#include "platform/core/abort.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

using namespace errors_test;
using platform::ui::ScriptedMessages;
using platform::ui::ScriptedModal;

namespace {
// The fixture stores this same text between percent signs as a match pattern, so an error text
// containing it gets the two-line translation. Change both together, or the clipboard test gets
// the technical text instead of Linha A and Linha B.
const char* const kTwoLineMarker = "ERRO_DE_TESTE_DUAS_LINHAS";

std::runtime_error error(const std::string& text) { return std::runtime_error(text); }
}  // namespace

// Member order matters. The database and its connection come up first, then the dialog and its
// handler, then the message counter. Destruction runs in reverse, so the dialog is deleted while
// the database object still exists. ScriptedMessages is there so a test can show that no plain
// error box took the dialog's place.
class ErrorDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // Three patterns with three kinds of answer: text with a real line break (the \n is
        // resolved by C++ before the SQL is sent), an empty text, and three blanks. The last two
        // exist to make the dialog fall back to the technical text.
        db.database().sql(
            "INSERT INTO dorvel.mensagem_erro (chave, padrao, mensagem, prioridade) VALUES "
            "('TESTE_DUAS_LINHAS', '%ERRO_DE_TESTE_DUAS_LINHAS%', 'Linha A\nLinha B', 1), "
            "('TESTE_VAZIA', '%MENSAGEM_VAZIA%', '', 1), "
            "('TESTE_EM_BRANCO', '%MENSAGEM_EM_BRANCO%', '   ', 1)");
    }

    ErrorsDatabase db;
    InstalledErrorDialog installed;
    ScriptedMessages messages;
};

TEST_F(ErrorDialog, AnErrorInAWindowShowsTheDatabasesTranslationAndEnterClosesIt) {
    ScriptedModal modal;
    QString shown;
    bool memoHadFocus = false;
    // The step has to be queued before the click, because the dialog opens and closes inside
    // window.click(). Values that exist only while it is open are copied to locals here and
    // checked afterwards.
    modal.then([&](QDialog& dialog) {
        EXPECT_EQ(&dialog, F_Erro);
        shown = F_Erro->shownText();
        memoHadFocus = F_Erro->Memo1->hasFocus();
        QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);  // Fechar1
        EXPECT_FALSE(dialog.isVisible()) << "Enter closes the dialog";
    });
    TriggerWindow window([&] {
        // Company 1 already exists, so this insert breaks the unique key. The exception leaves the
        // click handler through the guard and reaches Translate by way of the installed handler.
        db.execute("insert into dorvel_fis.empresa (codigo_empresa, razao_social) values (1, 'Outra Empresa')");
    });
    window.click();

    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(modal.pending(), 0) << "the script ran";
    EXPECT_TRUE(memoHadFocus);
    EXPECT_TRUE(shown.startsWith("Já existe um registro com estas informações")) << shown.toStdString();
    // The technical text is the engine's own wording, so the expected fragment depends on the
    // engine under test. The translated text checked above must be the same for both.
    const char* engineText =
        db.database().engine() == testsupport::Engine::Server ? "(SQLSTATE 23505)" : "UNIQUE constraint failed";
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(engineText)) << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
    EXPECT_EQ(messages.count(), 0) << "the plain error box is not used";
}

TEST_F(ErrorDialog, TheOkButtonClosesWithOk) {
    ScriptedModal modal;
    modal.then([](QDialog&) { QTest::mouseClick(F_Erro->SpeedButton1, Qt::LeftButton); });
    // Calls Translate directly, without a window or the guard, and with a null sender. The call
    // comes back only after the queued step has pressed OK, so the result can be read straight
    // away.
    F_Erro->Translate(nullptr, error("ORA-01031: insufficient privileges"));
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
    EXPECT_EQ(F_Erro->shownText(), "O usuário não tem permissão para executar esta operação.");
}

TEST_F(ErrorDialog, CopyPutsTheShownAndTheTechnicalTextOnTheClipboard) {
    ScriptedModal modal;
    // The translation is stored with a bare \n, but the clipboard text must use \r\n throughout,
    // with one empty line between the two sections.
    const QString expected =
        "****** Mensagem Exibida ******\r\nLinha A\r\nLinha B\r\n\r\n"
        "****** Mensagem Técnica ******\r\nERRO_DE_TESTE_DUAS_LINHAS: T\r\n";
    QString copiedWhileShown;
    modal.then([&](QDialog&) {
        ASSERT_EQ(platform::ui::attachedPopupMenu(F_Erro->Memo1), F_Erro->PopupMenu1);
        F_Erro->Copiarinformaestcnicas1->trigger();
        // Read while the dialog is still open, so this value comes from the menu action alone and
        // not from the direct call further down.
        copiedWhileShown = QGuiApplication::clipboard()->text();
    });
    // The error text becomes "ERRO_DE_TESTE_DUAS_LINHAS: T". The pattern has a percent sign at
    // both ends, so the trailing ": T" does not stop the match, and the whole text appears as the
    // technical part.
    F_Erro->Translate(nullptr, error(std::string(kTwoLineMarker) + ": T"));
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), "Linha A\nLinha B") << "shown on two lines";
    EXPECT_EQ(copiedWhileShown, expected);

    // Emptying the clipboard first makes the second check meaningful: the text can only be there
    // again if the handler rebuilt it after the dialog closed.
    QGuiApplication::clipboard()->clear();
    F_Erro->Copiarinformaestcnicas1Click(nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected) << "the copy uses what the dialog showed last";
}

TEST_F(ErrorDialog, WithoutATranslationTheTechnicalTextIsShown) {
    struct Case {
        std::string technical;
        const char* why;
    };
    const Case cases[] = {
        {"Erro sem tradução conhecida 4711", "the database answers null"},
        {"ORA-20999: MENSAGEM_VAZIA", "the database answers an empty text"},
        {"MENSAGEM_EM_BRANCO\nsegunda linha", "the database answers blanks"},
    };
    for (const Case& c : cases) {
        // A new ScriptedModal for each case starts the count at zero, so the expected count of 1
        // belongs to this case alone.
        ScriptedModal modal;
        F_Erro->Translate(nullptr, error(c.technical));
        EXPECT_EQ(modal.count(), 1) << c.why;
        // The shown text has its line breaks turned into \r\n, while sMensagemTecnica keeps the
        // error as raised. For the third case that means "MENSAGEM_EM_BRANCO\r\nsegunda linha" on
        // display and a bare \n in the field.
        EXPECT_EQ(F_Erro->shownText(), QString::fromStdString(c.technical).replace("\n", "\r\n")) << c.why;
        EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromStdString(c.technical)) << c.why;
        // Having no usable translation is a normal outcome, not a failure. The failure text is
        // filled only when the lookup itself breaks, as the closed-connection test shows.
        EXPECT_TRUE(F_Erro->translationFailure().isEmpty()) << c.why;
    }
}

TEST_F(ErrorDialog, AFailingTranslationKeepsTheOriginalError) {
    ScriptedModal modal;
    // Shows that the lookup works before the connection goes, and leaves a translated text in the
    // dialog that the next error must replace. It also accounts for the first of the two displays
    // counted below.
    F_Erro->Translate(nullptr, error("ORA-00001: unique constraint violated"));  // translated while connected
    ASSERT_TRUE(F_Erro->shownText().startsWith("Já existe um registro"));

    db.closeConnection();  // every query on "Data_Base" fails from now on
    QString copied;
    // Queued only now, after the first display is over, so that it runs on the second one and
    // copies the text of the failed translation.
    modal.then([&](QDialog&) {
        F_Erro->Copiarinformaestcnicas1->trigger();
        copied = QGuiApplication::clipboard()->text();
    });
    TriggerWindow window([] { throw std::runtime_error("Falha original ao gravar o romaneio 77"); });
    window.click();

    EXPECT_EQ(modal.count(), 2) << "the dialog is shown for the original error";
    EXPECT_EQ(messages.count(), 0) << "the translation's failure does not replace the original error";
    EXPECT_EQ(F_Erro->shownText(), "Falha original ao gravar o romaneio 77");
    EXPECT_EQ(F_Erro->sMensagemTecnica, "Falha original ao gravar o romaneio 77");
    EXPECT_TRUE(F_Erro->translationFailure().contains("Data_Base")) << F_Erro->translationFailure().toStdString();
    EXPECT_TRUE(copied.startsWith("****** Mensagem Exibida ******\r\nFalha original ao gravar o romaneio 77\r\n"));
    // A failed lookup adds a third section to the copied text, so whoever receives it sees both
    // the original error and why it was not translated.
    EXPECT_TRUE(copied.contains("****** Falha na Tradução da Mensagem ******\r\n" + F_Erro->translationFailure()));
}

TEST_F(ErrorDialog, TheSilentAbortNeverOpensTheDialog) {
    ScriptedModal modal;
    TriggerWindow window([] {
        platform::abort();  // a validation that showed its own message
    });
    window.click();
    // The click above takes the abort through the guard; this call hands it to Translate itself.
    // Neither route may open a dialog, show a message box or store a technical text.
    F_Erro->Translate(nullptr, platform::Abort());
    EXPECT_EQ(modal.count(), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(F_Erro->sMensagemTecnica.isEmpty());
}

TEST_F(ErrorDialog, TheMarkInLowerCaseTakesTheNormalPath) {
    ScriptedModal modal;
    // Differs from the accounting mark CTB_ONLINE only in letter case. The list of shown dialogs
    // must hold F_Erro and nothing else, which rules out the accounting path.
    F_Erro->Translate(nullptr, error("ORA-20100: ctb_online - 2 inconsistências"));
    EXPECT_EQ(modal.shown(), std::vector<QString>{"F_Erro"});
    EXPECT_EQ(F_Erro->sMensagemTecnica, "ORA-20100: ctb_online - 2 inconsistências");
}

TEST_F(ErrorDialog, LayoutPicturesAndFocus) {
    EXPECT_EQ(F_Erro->windowTitle(), "Mensagem");
    EXPECT_TRUE(F_Erro->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(F_Erro->size(), QSize(479, 208));
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    const Place places[] = {
        {F_Erro->Image1, QRect(0, 0, 479, 208)},
        {F_Erro->Image2, QRect(164, 14, 53, 57)},
        {F_Erro->Memo1, QRect(159, 71, 305, 90)},
        {F_Erro->SpeedButton1, QRect(270, 169, 100, 25)},
    };
    for (const Place& p : places) EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    // These are the sizes of the pictures held by the labels, not of the labels: 479 by 209 sits
    // in a label 208 high, and 48 by 49 in one of 53 by 57.
    EXPECT_EQ(F_Erro->Image1->pixmap().size(), QSize(479, 209));
    EXPECT_EQ(F_Erro->Image2->pixmap().size(), QSize(48, 49));
    EXPECT_EQ(F_Erro->SpeedButton1->text(), "&OK");
    EXPECT_TRUE(F_Erro->SpeedButton1->font().bold());
    EXPECT_EQ(F_Erro->SpeedButton1->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(F_Erro->Memo1->isReadOnly());
    EXPECT_EQ(F_Erro->Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
    // Memo1 must be the only child that Tab can reach. Testing the bit also catches StrongFocus
    // and WheelFocus, since both include TabFocus.
    for (QWidget* child : F_Erro->findChildren<QWidget*>()) {
        if (child->focusPolicy() & Qt::TabFocus) {
            EXPECT_EQ(child, F_Erro->Memo1) << child->objectName().toStdString() << " takes the focus";
        }
    }
    const QList<QAction*> items = F_Erro->PopupMenu1->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->text().startsWith("Copiar informações técnicas"));
    EXPECT_TRUE(items[1]->text().startsWith("Fechar"));
    EXPECT_EQ(platform::ui::menuItemShortcut(items[1]), QKeySequence(Qt::Key_Return));
}

// Renders the dialog as a person sees it. With ERRORS_DIALOG_SNAPSHOT set,
// the picture is also written to that file.
TEST_F(ErrorDialog, RendersTheMessageOverItsPictures) {
    ScriptedModal modal;
    QImage shot;
    // The picture has to be taken inside the step, while the dialog is up. If the step never ran,
    // shot would stay a null image and the assertion below would stop the test.
    modal.then([&](QDialog& dialog) { shot = dialog.grab().toImage(); });
    F_Erro->Translate(nullptr, error("ORA-12899: value too large for column \"DORVEL_VEN\".\"PEDIDO\".\"CLIENTE\""));
    ASSERT_FALSE(shot.isNull());
    // On a high-density screen the grabbed image has more pixels than the dialog's 479 logical
    // units. An image 958 pixels wide gives a scale of 2, so at(176, 38) reads pixel (352, 76).
    const double scale = shot.width() / 479.0;
    auto at = [&](int x, int y) { return QColor(shot.pixel(int(x * scale), int(y * scale))); };
    // Image2 starts at (164, 14), so this point lies 12 units right of and 24 below its corner.
    const QColor iconCentre = at(176, 38);  // left of the exclamation mark
    EXPECT_GT(iconCentre.red(), 150);
    EXPECT_LT(iconCentre.green(), 130) << "the icon's red disc";
    EXPECT_LT(at(20, 100).red(), 245) << "the band on the left is tinted";
    EXPECT_GT(at(20, 100).blue(), at(20, 100).red());
    bool navyText = false;
    // Searches the top strip of Memo1, which starts at (159, 71), and stops at the first match.
    // Full navy is (0, 0, 128); the looser limits also accept glyph edges blended with the
    // background.
    for (int y = 71; y < 90 && !navyText; ++y)
        for (int x = 160; x < 460 && !navyText; ++x) {
            const QColor c = at(x, y);
            navyText = c.blue() > 80 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_TRUE(navyText) << "the message is drawn in navy";
    if (const QByteArray path = qgetenv("ERRORS_DIALOG_SNAPSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(path)));
    }
}
