// The export operations of the report-form base and the export dialog, with
// scripted message boxes and dialogs; files read back with openpyxl and
// pdftotext.
#include "export_fixture.h"
#include "output/print_form5.h"
#include "output/relatorio_exportar.h"
#include "output/spreadsheet_opener.h"
#include "output_fixture.h"
#include "platform/core/abort.h"
#include "platform/i18n/format_settings.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/progress.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace output_test;
using platform::ui::MessageButton;
using platform::ui::MessageKind;
using platform::ui::ScriptedMessages;
using platform::ui::ScriptedModal;

namespace {

// The cause of the failure follows this prefix, so the tests match it with startsWith rather than
// as a whole text.
const QString kErrorText = QStringLiteral("Erro ao Gerar Arquivo!\r\n");
const QString kReplaceText =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
QString doneText(const QString& path) { return QStringLiteral("Relatório exportado com sucesso\r\nArquivo: ") + path; }

// An opener whose steps record what they were asked and answer as told.
struct OpenerScript {
    bool desktopHandles = false;
    // Left empty, it plays the case where no office suite is found.
    QString suite;
    bool suiteStarts = true;
    QStringList desktopUrls;
    QStringList started;  // program, then its arguments, one per entry

    // The three steps capture `this`, so the script must outlive the opener's use. They read the
    // answers when called, which means that fields changed after make() still take effect.
    std::unique_ptr<output::SpreadsheetOpener> make() {
        return std::make_unique<output::SpreadsheetOpener>(
            output::SpreadsheetOpener::Steps{[this](const QUrl& url) {
                                                 desktopUrls << url.toString();
                                                 return desktopHandles;
                                             },
                                             [this] { return suite; },
                                             [this](const QString& program, const QStringList& arguments) {
                                                 // Program and arguments go into one flat list, so
                                                 // one start with one file records exactly two
                                                 // entries.
                                                 started << program << arguments;
                                                 return suiteStarts;
                                             }});
    }
};

// A file that cannot be opened gives the same empty result as an empty file; where the difference
// matters, check for existence as well.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportFormTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    ExportDatabase db;
    // Default format settings are put in place for the test, so expected number and date texts
    // don't hang on settings from elsewhere.
    platform::i18n::ScopedFormatSettings formats{platform::i18n::FormatSettings{}};
};

}  // namespace

TEST_F(ExportFormTest, SpreadsheetExportOffersToOpenTheFile) {
    struct Case {
        MessageButton answer;
        bool desktopHandles;
        QString suite;
        int desktopCalls;
        int started;
        bool warned;
    };
    // The rows walk down the chain of fallbacks: answer No and nothing is tried; the desktop takes
    // the file and the suite is left alone; the desktop declines and the suite is started; no
    // suite is found either and a warning follows.
    const Case cases[] = {
        {MessageButton::No, true, {}, 0, 0, false},
        {MessageButton::Yes, true, QStringLiteral("/usr/bin/libreoffice"), 1, 0, false},
        {MessageButton::Yes, false, QStringLiteral("/usr/bin/libreoffice"), 1, 1, false},
        {MessageButton::Yes, false, {}, 1, 0, true},
    };
    for (const Case& c : cases) {
        TF_Print_Form5 form;
        OpenerScript opener;
        opener.desktopHandles = c.desktopHandles;
        opener.suite = c.suite;
        form.setSpreadsheetOpener(opener.make());
        ScriptedMessages messages;
        // Only the first box gets the scripted answer. The warning in the last case is a second
        // message.
        messages.answerNext(c.answer);
        auto query = db.openProducts();
        // The space, semicolon and `$(...)` would be split or executed if the path ever went
        // through a shell command line.
        const QString path = db.file(QStringLiteral("relatório com espaço; $(rm).xlsx"));
        form.exportar_excel2(*query, path);

        ASSERT_GE(messages.count(), 1);
        const auto& question = messages.shown().front();
        EXPECT_EQ(question.kind, MessageKind::Confirmation);
        EXPECT_EQ(question.text,
                  QStringLiteral("Exportação concluída! \r\nArquivo: %1\r\nDeseja visualizar a planilha?").arg(path));
        EXPECT_EQ(question.title, QStringLiteral(".:: Processo Concluído ::."));
        EXPECT_EQ(question.buttons, MessageButton::Yes | MessageButton::No);
        // One heading row plus the three products that the fixture inserts.
        EXPECT_EQ(readWorkbook(path).at(0).rows.size(), 4u);
        EXPECT_EQ(opener.desktopUrls.size(), c.desktopCalls);
        if (c.desktopCalls) EXPECT_EQ(opener.desktopUrls.first(), QUrl::fromLocalFile(path).toString());
        if (c.started) {
            // The suite gets the file as its one argument, spaces and all.
            EXPECT_EQ(opener.started, (QStringList{c.suite, path}));
        } else {
            EXPECT_TRUE(opener.started.isEmpty());
        }
        EXPECT_EQ(messages.count(), c.warned ? 2 : 1);
        if (c.warned) {
            EXPECT_EQ(messages.last().kind, MessageKind::Warning);
            EXPECT_EQ(messages.last().title, QStringLiteral(".:: Advertência ::."));
            EXPECT_EQ(
                messages.last().text,
                QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum "
                               "destes softwares estão instalado!"));
        }
        // Each round writes to the same path, so the file is removed to let the next case start
        // without one.
        QFile::remove(path);
    }
}

TEST_F(ExportFormTest, TheOfficeSuiteIsStartedWithoutAShell) {
    // A stand-in suite on the PATH writes down the arguments it was given.
    const QString bin = db.file(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString record = db.file(QStringLiteral("argumentos.txt"));
    // The script bears the name that the search looks for, inside a folder of its own that can be
    // put on the PATH.
    const QString suite = bin + QStringLiteral("/libreoffice");
    {
        QFile script(suite);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each received argument is appended as a line of its own, so a path split at its space
        // would show up as two lines. The record path sits inside single quotes in the script and
        // therefore must not contain one.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                         .arg(record)
                         .toUtf8());
    }
    // Without the execute permission the search on the PATH would pass over the script and it
    // could not be started.
    QFile::setPermissions(suite, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // Placed in front of the old value, so that this script is found before an office suite
    // installed on the machine.
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    EXPECT_EQ(output::SpreadsheetOpener::findOfficeSuiteOnPath(), suite);

    // The middle step searches the PATH when open() runs, not when the steps are built, so the
    // changed PATH must stay in force until then.
    const output::SpreadsheetOpener::Steps steps{[](const QUrl&) { return false; },  // no desktop program for the file
                                                 [] { return output::SpreadsheetOpener::findOfficeSuiteOnPath(); },
                                                 [](const QString& program, const QStringList& arguments) {
                                                     return QProcess::startDetached(program, arguments);
                                                 }};
    const QString tricky = db.file(QStringLiteral("a b;$(touch hacked)'x'.xlsx"));
    // This result says only that the process was started. A detached process runs on by itself,
    // which is why its output has to be waited for.
    EXPECT_EQ(output::SpreadsheetOpener(steps).open(tricky), output::SpreadsheetOpener::OpenedWith::OfficeSuite);
    // The stand-in creates the file before it writes the argument: wait for the whole line.
    for (int i = 0; i < 100 && !contents(record).endsWith('\n'); ++i) QTest::qWait(50);
    // The environment belongs to the whole process, so later tests would otherwise search the
    // temporary folder too.
    qputenv("PATH", oldPath);
    EXPECT_EQ(QString::fromUtf8(contents(record)), tricky + QStringLiteral("\n"));
    EXPECT_FALSE(QFile::exists(db.file(QStringLiteral("hacked"))));
}

TEST_F(ExportFormTest, ASpreadsheetFailureNamesTheCauseAndThePath) {
    TF_Print_Form5 form;
    ScriptedMessages messages;
    auto query = db.openProducts();
    // exportar_excel2 reports a failure in a message box and returns normally, whereas
    // exportar_pdf lets the exception out to its caller. The failure tests handle the two
    // differently for that reason.
    form.exportar_excel2(*query, db.file(QStringLiteral("pasta/que/nao/existe.xlsx")));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().kind, MessageKind::Information);
    EXPECT_TRUE(messages.last().text.startsWith(kErrorText));
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("não existe")));
    // The expected part stops at the folder, because the missing folder is the cause to be named,
    // not the file inside it.
    EXPECT_TRUE(messages.last().text.contains(db.file(QStringLiteral("pasta/que/nao"))))
        << messages.last().text.toStdString();
}

TEST_F(ExportFormTest, PdfExportAsksBeforeReplacingAFile) {
    SampleReport sample(30);
    TF_Print_Form5 form;
    const QString path = db.file(QStringLiteral("relatorio.pdf"));

    {
        // Each block has its own ScriptedMessages, so its count covers that one export and not the
        // earlier ones.
        ScriptedMessages messages;
        form.exportar_pdf(sample.report, path);
        ASSERT_EQ(messages.count(), 1) << "no question for a new file";
        EXPECT_EQ(messages.last().text, doneText(path));
        EXPECT_EQ(messages.last().kind, MessageKind::Information);
    }
    EXPECT_TRUE(pdfText(path).contains(weightText(sample.totalWeight)));
    // The export leaves its settings on the report object: PDF device, target path and no print
    // dialog. Code that uses the same report afterwards sees these values.
    EXPECT_EQ(sample.report.deviceType, output::OutputDevice::PdfFile);
    EXPECT_EQ(sample.report.textFileName, path);
    EXPECT_FALSE(sample.report.showPrintDialog);

    QFile::remove(path);
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. Because it is empty, any byte found after the answer No would betray a write.
    QFile(path).open(QIODevice::WriteOnly);  // an empty file stands there now
    {
        ScriptedMessages messages;
        messages.answerNext(MessageButton::No);
        form.exportar_pdf(sample.report, path);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        EXPECT_EQ(messages.last().text, kReplaceText);
        EXPECT_EQ(messages.last().buttons, MessageButton::Yes | MessageButton::No);
        EXPECT_TRUE(contents(path).isEmpty()) << "nothing written after No";
    }
    {
        ScriptedMessages messages;
        messages.answerNext(MessageButton::Yes);
        form.exportar_pdf(sample.report, path);
        // The overwrite question comes first and the success message second.
        EXPECT_EQ(messages.count(), 2);
        EXPECT_TRUE(pdfText(path).contains(QStringLiteral("TOTAL")));
    }
}

TEST_F(ExportFormTest, AFullDiskNamesTheCauseReportsNoSuccessAndKeepsTheEarlierFiles) {
    SampleReport sample(30);
    TF_Print_Form5 form;
    const QString pdf = db.file(QStringLiteral("cheio.pdf"));
    const QString sheet = db.file(QStringLiteral("cheio.xlsx"));
    {
        // The first round runs without a limit to produce two complete files, which the failing
        // round then tries to replace.
        ScriptedMessages messages;
        form.exportar_pdf(sample.report, pdf);
        auto query = db.openProducts();
        form.exportar_excel2(*query, sheet);
    }
    const QByteArray pdfBefore = contents(pdf), sheetBefore = contents(sheet);
    // The folder listing is compared at the end, so a partly written temporary file left behind
    // would fail the test.
    const QStringList filesBefore = QDir(QFileInfo(pdf).path()).entryList(QDir::Files);
    ScriptedMessages messages(MessageButton::Yes);  // yes, replace the earlier file
    QString pdfError;
    {
        auto query = db.openProducts();
        // Caps file size at 1024 bytes to imitate a full disk. It is confined to this block so
        // that only the two exports run under it, not the checks that follow.
        const FileSizeLimit fullDisk(1024);
        try {
            form.exportar_pdf(sample.report, pdf);
        } catch (const std::exception& error) {
            pdfError = QString::fromUtf8(error.what());
        }
        form.exportar_excel2(*query, sheet);
    }
    // The overwrite question may be among these messages, so the loop rules out the success text
    // alone instead of demanding an empty list.
    for (const auto& shown : messages.shown()) {
        EXPECT_FALSE(shown.text.startsWith(QStringLiteral("Relatório exportado com sucesso")))
            << shown.text.toStdString();
    }
    EXPECT_TRUE(pdfError.contains(pdf)) << "the PDF's failure names the file: " << pdfError.toStdString();
    EXPECT_TRUE(messages.last().text.startsWith(kErrorText)) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("cheio.xlsx"))) << messages.last().text.toStdString();
    // Equal bytes mean that the old file was not truncated or partly overwritten before the new
    // one was complete.
    EXPECT_EQ(contents(pdf), pdfBefore);
    EXPECT_EQ(contents(sheet), sheetBefore);
    EXPECT_EQ(QDir(QFileInfo(pdf).path()).entryList(QDir::Files), filesBefore);
}

TEST_F(ExportFormTest, ReadableSpreadsheetExportAsksBeforeReplacingAndReportsSuccess) {
    TF_Print_Form5 form;
    const QString path = db.file(QStringLiteral("automacao.xlsx"));
    {
        ScriptedMessages messages;
        auto query = db.openProducts();
        // The last argument limits the columns: the query returns six, and 3 leaves the code,
        // description and box count.
        form.exportar_excel(*query, path, 3);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, doneText(path));
    }
    // Row 0 holds the headings. This export turns the text code 00123 into the number 123, so its
    // leading zeros are lost.
    EXPECT_EQ(readWorkbook(path).at(0).rows.at(1), (QStringList{"int:123", "str:Picanha Maturada", "int:12"}));
    const QByteArray before = contents(path);
    {
        ScriptedMessages messages;
        messages.answerNext(MessageButton::No);
        // A query with different contents is used on purpose: had the file been replaced despite
        // the No, its bytes would no longer match.
        auto query = db.openProducts("codigo = 'A-77'");
        form.exportar_excel(*query, path, 0);
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, kReplaceText);
    }
    EXPECT_EQ(contents(path), before);
}

TEST_F(ExportFormTest, TheExportDialogWritesTheChosenFormat) {
    SampleReport sample(12);
    auto query = db.openProducts();
    ScriptedModal modal;
    ScriptedMessages messages(MessageButton::No);  // "open the spreadsheet?" No
    const QString typedPdf = db.file(QStringLiteral("digitado"));
    const QString endsInPdf = db.file(QStringLiteral("relatorio.pdf"));
    const QString sheet = db.file(QStringLiteral("planilha_sem_extensao"));
    QString chosenInDialog;
    QStringList shownFormats;
    // The lambda is only queued here; it runs once exportar_relatorio opens the dialog. An ASSERT
    // that fails inside it leaves the lambda alone, not the test.
    modal.then([&](QDialog& dialog) {
        auto& window = static_cast<TF_RelatorioExportar&>(dialog);
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Exportar"));
        EXPECT_EQ(window.B_Localiza->text(), QStringLiteral("Sa&lvar"));
        EXPECT_FALSE(window.b_detalhe->isVisible());
        EXPECT_FALSE(window.b_imprime->isVisible());
        // This is the column count passed to exportar_relatorio at the end of the test.
        EXPECT_EQ(window.NumeroTotalColunas, 4);
        EXPECT_EQ(window.cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        // The dialog has a print form of its own, separate from `opener`. The global pointer
        // refers to that hidden form, and both globals are expected to be null once the dialog has
        // closed.
        ASSERT_NE(window.printForm(), nullptr);
        EXPECT_EQ(F_Print_Form5.data(), window.printForm());
        EXPECT_FALSE(window.printForm()->isVisible());
        for (int i = 0; i < window.cxComboFormaExportar->count(); ++i)
            shownFormats << window.cxComboFormaExportar->itemText(i);

        // No path: the message, and the focus goes to the path.
        QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        EXPECT_TRUE(window.caminho->hasFocus());

        // Excel: the path as typed.
        window.caminho->setText(sheet);
        // The Excel path is used exactly as typed: the workbook is read back below under a name
        // without an extension.
        QTest::mouseClick(window.B_Localiza, Qt::LeftButton);

        // PDF: ".pdf" appended, once; Enter in the path saves.
        window.cxComboFormaExportar->setCurrentIndex(1);
        window.caminho->setText(typedPdf);
        window.caminho->setFocus();
        QTest::keyClick(window.caminho, Qt::Key_Return);
        // The second PDF path already has its extension; the check after the dialog confirms that
        // no relatorio.pdf.pdf was written.
        window.caminho->setText(endsInPdf);
        QTest::mouseClick(window.B_Localiza, Qt::LeftButton);
        // Back to Excel, because the save dialog takes its default suffix from the selected
        // format.
        window.cxComboFormaExportar->setCurrentIndex(0);

        // The file button fills the path from the save dialog.
        modal.then([&](QDialog& save) {
            auto& files = static_cast<QFileDialog&>(save);
            EXPECT_EQ(files.defaultSuffix(), QStringLiteral("xlsx"));
            files.setDirectory(QFileInfo(db.file(QStringLiteral("escolhido"))).path());
            // The name field is reached through the object name Qt gives it inside its own widget
            // dialog; a native system dialog would have no such child.
            auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("escolhido"));  // typed by the user
            // accept() is protected in QFileDialog but public in QDialog, hence the cast.
            // Accepting adds the default suffix, so escolhido comes back as escolhido.xlsx.
            static_cast<QDialog&>(files).accept();
            EXPECT_EQ(files.result(), QDialog::Accepted);
        });
        QTest::mouseClick(window.b_arquivo, Qt::LeftButton);
        // Copied out while the dialog exists, since the window is released on closing.
        chosenInDialog = window.caminho->text();
        EXPECT_TRUE(window.isVisible()) << "the dialog stays open after an export";
    });
    TF_Print_Form5 opener;
    opener.exportar_relatorio(query.get(), &sample.report, 4);

    // The names are listed in the order the dialogs opened, the save dialog from within the export
    // dialog.
    EXPECT_EQ(modal.shown(), (std::vector<QString>{"F_RelatorioExportar", "SaveDialog1"}));
    EXPECT_EQ(shownFormats, (QStringList{"Excel", "PDF"}));
    EXPECT_EQ(readWorkbook(sheet).at(0).name, QStringLiteral("Relatório"));
    EXPECT_TRUE(pdfText(typedPdf + QStringLiteral(".pdf")).contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(pdfText(endsInPdf).contains(QStringLiteral("TOTAL")));
    EXPECT_FALSE(QFile::exists(endsInPdf + QStringLiteral(".pdf")));
    EXPECT_EQ(chosenInDialog, db.file(QStringLiteral("escolhido.xlsx")));
    EXPECT_TRUE(F_RelatorioExportar.isNull()) << "the dialog is released when it closes";
    EXPECT_TRUE(F_Print_Form5.isNull()) << "its report form goes with it";
}

namespace {

// Runs a step as a user who may not write where root could (tests run as
// root on the build machines, and root writes into read-only folders).
template <typename Step>
void asOrdinaryUser(Step step) {
    // An ordinary user is already bound by the folder's permissions, so no switch is needed.
    if (::geteuid() != 0) return step();
    constexpr uid_t kNobody = 65534;
    // If the switch fails, ASSERT returns from this helper and the step is not run.
    ASSERT_EQ(::setresuid(kNobody, kNobody, 0), 0);  // root stays the saved user, to come back
    // Created only after the switch succeeded. Its destructor restores root even when the step
    // throws, so later tests don't run with the reduced rights.
    struct Back {
        ~Back() { EXPECT_EQ(::setresuid(0, 0, 0), 0); }
    } back;
    step();
}

// A folder nobody may write into, inside a temporary folder others may enter.
QString readOnlyFolder(const ExportDatabase& db) {
    const QString folder = db.file(QStringLiteral("somente leitura"));
    // The folder is created first and loses its write permission afterwards. The parent keeps the
    // owner's write permission, which is needed to remove the folder during cleanup.
    QDir().mkpath(folder);
    QFile::setPermissions(QFileInfo(folder).path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    return folder;
}

}  // namespace

TEST_F(ExportFormTest, AReadOnlyFolderIsNamedWithTheSystemsReason) {
    const QString folder = readOnlyFolder(db);
    SampleReport sample(5);
    TF_Print_Form5 form;
    auto query = db.openProducts();
    const QString sheet = folder + QStringLiteral("/planilha.xlsx");
    const QString pdf = folder + QStringLiteral("/relatorio.pdf");
    ScriptedMessages messages;
    QString pdfError;
    // Only the two exports run as the other user; the folder, sample report and query are prepared
    // beforehand.
    asOrdinaryUser([&] {
        form.exportar_excel2(*query, sheet);
        try {
            form.exportar_pdf(sample.report, pdf);
        } catch (const std::exception& error) {
            pdfError = QString::fromUtf8(error.what());
        }
    });
    // The one message comes from the spreadsheet export. The PDF export throws, and its text is
    // kept in `pdfError`.
    ASSERT_EQ(messages.count(), 1) << "no overwrite question, no success";
    EXPECT_TRUE(messages.last().text.startsWith(kErrorText));
    for (const QString& text : {messages.last().text, pdfError}) {
        EXPECT_TRUE(text.contains(QStringLiteral("permissão negada"))) << text.toStdString();
        EXPECT_TRUE(text.contains(folder)) << text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(sheet));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ExportFormTest, AFolderGivenAsTheFileIsRefusedBeforeAnyQuestion) {
    const QString folder = db.file(QStringLiteral("destino.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SampleReport sample(5);
    auto query = db.openProducts();
    TF_Print_Form5 form;
    // Yes is the standing answer, so a question asked by mistake would let the export go on and be
    // noticed.
    ScriptedMessages messages(MessageButton::Yes);
    try {
        form.exportar_pdf(sample.report, folder);
        // Reached only if the export returned without throwing.
        ADD_FAILURE() << "a folder cannot take a PDF";
    } catch (const std::exception& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("é uma pasta"))) << error.what();
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(folder)) << error.what();
    }
    EXPECT_EQ(messages.count(), 0) << "no offer to overwrite a folder";
    // Like exportar_pdf, this export throws for a folder, while exportar_excel2 below shows the
    // same cause in a message box.
    EXPECT_THROW(form.exportar_excel(*query, folder, 0), std::runtime_error);
    EXPECT_EQ(messages.count(), 0);
    form.exportar_excel2(*query, folder);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("é uma pasta")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ExportFormTest, TheSaveDialogProposesTheChosenFormatsExtension) {
    SampleReport sample(3);
    auto query = db.openProducts();
    ScriptedModal modal;
    ScriptedMessages messages(MessageButton::No);
    QStringList suffixes;
    QString pathAfterSwitch;
    modal.then([&](QDialog& dialog) {
        auto& window = static_cast<TF_RelatorioExportar&>(dialog);
        // Each button its own mnemonic.
        QSet<QChar> mnemonics;
        for (QToolButton* button : window.findChildren<QToolButton*>()) {
            // Hidden buttons can't clash on the keyboard, and those without an ampersand have no
            // mnemonic to compare.
            if (!button->isVisibleTo(&window) || !button->text().contains('&')) continue;
            // The letter after the ampersand counts, in lower case: `Sa&lvar` gives l.
            const QChar m = button->text().at(button->text().indexOf('&') + 1).toLower();
            EXPECT_FALSE(mnemonics.contains(m)) << button->text().toStdString();
            mnemonics.insert(m);
        }
        // PDF comes before Excel, so a suffix fixed at the dialog's initial format would give the
        // wrong list.
        for (int format : {1, 0}) {
            window.cxComboFormaExportar->setCurrentIndex(format);
            // Queued before the click, because the click does not return until the save dialog has
            // closed.
            modal.then([&](QDialog& save) {
                suffixes << static_cast<QFileDialog&>(save).defaultSuffix();
                save.reject();
            });
            QTest::mouseClick(window.b_arquivo, Qt::LeftButton);
        }
        window.caminho->setText(db.file(QStringLiteral("x.xlsx")));
        // Changing the format also rewrites an extension already typed: x.xlsx becomes x.pdf.
        window.cxComboFormaExportar->setCurrentIndex(1);
        pathAfterSwitch = window.caminho->text();
    });
    TF_Print_Form5 opener;
    opener.exportar_relatorio(query.get(), &sample.report, 0);
    EXPECT_EQ(suffixes, (QStringList{"pdf", "xlsx"}));
    EXPECT_EQ(pathAfterSwitch, db.file(QStringLiteral("x.pdf"))) << "no x.xlsx.pdf";
}

TEST_F(ExportFormTest, ACancelledExportLeavesTheEarlierFileAsItWas) {
    // With no delay the progress window appears at once, so the test doesn't depend on how long an
    // export takes on a given machine.
    platform::ui::Progress::setShowDelay(0);
    // The destructor puts 500 back however the test ends, including after a failed ASSERT.
    struct DelayBack {
        ~DelayBack() { platform::ui::Progress::setShowDelay(500); }
    } delayBack;
    // Clicks "Cancelar" in the progress window as soon as it shows: the
    // click is queued at its show and lands at the next events it lets run.
    struct CancelWhenShown : QObject {
        int clicks = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Installed on the application, the filter sees the events of every widget, so it
            // picks out progress dialogs by type and then checks the button's caption.
            if (event->type() == QEvent::Show)
                if (auto* progress = qobject_cast<QProgressDialog*>(watched)) {
                    auto* cancel = progress->findChild<QPushButton*>();
                    if (cancel && cancel->text() == QStringLiteral("Cancelar")) {
                        ++clicks;
                        // The button is also the timer's context object, so the queued click is
                        // dropped if the button is destroyed first.
                        QTimer::singleShot(0, cancel, &QPushButton::click);
                    }
                }
            // Returning false lets the show event go on to the window.
            return false;
        }
    } canceller;
    qApp->installEventFilter(&canceller);
    // Declared after the canceller and so destroyed before it: the filter is taken off the
    // application while the object still exists.
    struct FilterBack {
        QObject* filter;
        ~FilterBack() { qApp->removeEventFilter(filter); }
    } filterBack{&canceller};
    db.addProducts(3000);
    TF_Print_Form5 form;
    const QString sheet = db.file(QStringLiteral("anterior.xlsx"));
    const QString pdf = db.file(QStringLiteral("anterior.pdf"));
    for (const QString& path : {sheet, pdf}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the earlier file");
    }
    ScriptedMessages messages(MessageButton::No);  // never open the spreadsheet
    // The queued Yes is for the PDF's question. The cancelled spreadsheet export asks nothing, so
    // the answer is still waiting when the PDF export starts.
    messages.answerNext(MessageButton::Yes);       // replace the earlier PDF

    auto query = db.openProducts();
    // A cancel leaves exportar_excel2 as Abort and shows no message, unlike a write failure, which
    // it turns into a message box.
    EXPECT_THROW(form.exportar_excel2(*query, sheet), platform::Abort);
    EXPECT_EQ(canceller.clicks, 1);
    EXPECT_EQ(contents(sheet), QByteArray("the earlier file"));
    EXPECT_EQ(messages.count(), 0);

    SampleReport sample(3000);
    EXPECT_THROW(form.exportar_pdf(sample.report, pdf), platform::Abort);
    // The count rises from 1 to 2, so the progress window appeared and was cancelled once for each
    // export.
    EXPECT_EQ(canceller.clicks, 2);
    EXPECT_EQ(contents(pdf), QByteArray("the earlier file"));
    ASSERT_EQ(messages.count(), 1) << "only the overwrite question, no success, no error";
    EXPECT_EQ(messages.last().text, kReplaceText);
    // Hidden files are listed too, so a temporary file with `.gravacao` in its name would be found
    // even if its name began with a dot.
    EXPECT_TRUE(QDir(QFileInfo(pdf).path()).entryList(QDir::Files | QDir::Hidden).filter(".gravacao").isEmpty());
}

TEST_F(ExportFormTest, TheStripButtonsCarryPictures) {
    SampleReport sample(3);
    auto query = db.openProducts();
    ScriptedModal modal;
    QImage picture;
    modal.then([&](QDialog& dialog) {
        auto& window = static_cast<TF_RelatorioExportar&>(dialog);
        for (QToolButton* button : {window.B_Sair, window.B_Localiza}) {
            EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            EXPECT_GE(button->width(), button->sizeHint().width()) << "caption and picture both show";
        }
        window.caminho->setText(db.file(QStringLiteral("relatorio")));
        // Pending layout and paint events are handled before the window is grabbed.
        QCoreApplication::processEvents();
        // The image is a copy held outside the lambda, because the dialog no longer exists when it
        // is checked.
        picture = window.grab().toImage();
        window.close();
    });
    TF_Print_Form5 opener;
    opener.exportar_relatorio(query.get(), &sample.report, 0);
    ASSERT_FALSE(picture.isNull());
    // The picture is saved only when the variable gives a path, for looking at the dialog by eye;
    // an ordinary run writes nothing.
    if (qEnvironmentVariableIsSet("EXPORT_DIALOG_PNG")) picture.save(qEnvironmentVariable("EXPORT_DIALOG_PNG"));
}
