/*
 * Puts report preview, printing and export behind a small fixed window with a tool strip. Clicks
 * on the view and print buttons go through runGuarded, which settles the focused field, drops the
 * click while another run is going, and then calls the handler held in EventoVisualizaFilho or
 * EventoImprimeFilho. The constructor fills those two with calls to the virtual click methods, and
 * a descendant may rebind them afterwards. The export methods check the target path first, write,
 * and then tell the user the result; the spreadsheet ones show their own progress window, while
 * the PDF one leaves that to the report.
 */
#include "output/print_form5.h"

#include "output/dataset_workbooks.h"
#include "output/export_target.h"
#include "output/preview.h"
#include "output/print_form5_texts.h"
#include "output/printable_report.h"
#include "output/relatorio_exportar.h"
#include "output/spreadsheet_opener.h"
#include "platform/core/abort.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/application.h"
#include "platform/ui/enter_as_tab.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/file_dialog_locale.h"
#include "platform/ui/guard.h"
#include "platform/ui/key_routing.h"
#include "platform/ui/message_box.h"
#include "platform/ui/progress.h"
#include "platform/ui/wait_cursor.h"

#include <QFileInfo>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>
#include <typeinfo>

// A QPointer turns null by itself when its window is destroyed, so test it before each use instead
// of keeping a raw copy.
QPointer<TF_Print_Form5> F_Print_Form5;

namespace {

using platform::ui::MessageButton;
using platform::ui::MessageKind;
using platform::ui::showMessage;

const QString kReplaceQuestion =
    QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?");
const QString kExportedMessage = QStringLiteral("Relatório exportado com sucesso");

// The success message, with where the file went.
QString exportedMessage(const QString& path) {
    return kExportedMessage + QStringLiteral("\r\nArquivo: ") + output::shownPath(path);
}

// Shows how far a spreadsheet export has gone and lets the person cancel it.
output::RowProgress spreadsheetProgress(platform::ui::Progress& progress) {
    // The callback holds a reference to the progress window, so it must not be kept after that
    // window is gone. Its result is the cancel answer: true asks the writer to stop. At 1200
    // records the window reads "Gravando a planilha: 1200 registros".
    return [&progress](std::uint32_t records) {
        progress.report(QStringLiteral("Gravando a planilha: %1 registros").arg(records));
        return progress.cancelRequested();
    };
}

// Asks before a file is replaced; true when there is none or the user agrees.
bool mayWrite(const QString& path) {
    if (!QFileInfo::exists(path)) return true;
    // Only an explicit Yes lets the write go on; whatever else the message box returns counts as a
    // refusal.
    return showMessage(MessageKind::Warning, kReplaceQuestion, MessageButton::Yes | MessageButton::No) ==
           MessageButton::Yes;
}

// Clears the run-in-progress mark on every way out of a guarded run.
class RunMark {
public:
    // The destructor sets the mark to false instead of restoring its earlier value, so create a
    // RunMark only while the mark is false. It keeps a reference, so the flag must outlive it.
    explicit RunMark(bool& mark) : mark_(mark) { mark_ = true; }
    ~RunMark() { mark_ = false; }
    // A copy would clear the mark when it died, while the first object's run was still going.
    RunMark(const RunMark&) = delete;
    RunMark& operator=(const RunMark&) = delete;

private:
    bool& mark_;
};

}  // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : platform::ui::Form(parent), strip_(this, QStringLiteral("ToolBar1")) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setScreenCentred(true);

    // The strip builds its widgets in the initializer list, before this body runs, which is why
    // they can be fetched here. The two looked up by object name would be null if no child bore
    // that name.
    Panel_ToolBar = strip_.panel();
    Panel_TopToolBar = findChild<QWidget*>(QStringLiteral("Panel_TopToolBar"));
    ToolBar1 = strip_.bar();
    Bevel_Panel = findChild<QFrame*>(QStringLiteral("Bevel_Panel"));
    B_Visualiza = strip_.addButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                   QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = strip_.addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                 QStringLiteral("Imprimir o relatório"));
    B_Exportar =
        strip_.addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"), QStringLiteral("Exportar"));
    B_Envia = strip_.addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"), QStringLiteral("Enviar E-mail"));
    B_Sair = strip_.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    ToolButton1 = strip_.addDivider(QStringLiteral("ToolButton1"), 8);
    // Hidden instead of left out, so the pointers stay valid for a descendant that shows one of
    // these buttons and connects it.
    B_Exportar->hide();
    B_Envia->hide();

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(clientArea_, 1);
    setFixedSize(481, 199);

    // B_Sair goes straight to its handler, without runGuarded, so BotaoClicado does not hold it
    // back. The other two buttons take the guarded way.
    platform::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });
    platform::ui::connectGuarded(B_Visualiza, &QToolButton::clicked, this,
                                 [this](bool) { ExecutaVisualizaFilho(B_Visualiza); });
    platform::ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                                 [this](bool) { ExecutaImprimeFilho(B_Imprime); });
    platform::ui::setKeyPreview(this, [this](QChar& key) { FormKeyPress(this, key); });
    // Its print dialog's file chooser, and the export window's, speak the module's language.
    platform::ui::localizeFileDialogs();

    auto& dispatcher = platform::i18n::LanguageDispatcher::main();
    // The components follow the dispatcher; the caption is the base's own
    // only on a window of this very class (a descendant keeps its caption).
    dispatcher.link(this, &translations(), QString());
    // The dispatcher link does not carry the window's caption, so it is followed separately. Qt
    // drops this connection when the window is destroyed.
    connect(&dispatcher, &platform::i18n::LanguageDispatcher::languageChanged, this,
            [this](int language) { applyWindowCaption(language); });
    applyWindowCaption(dispatcher.activeLanguage());

    // Runs before the body of a descendant's constructor, so a bindVisualiza or bindImprime call
    // made there replaces the defaults set here. Calling it later would overwrite the descendant's
    // binding.
    FormCreate();
}

// The dispatcher was given this window's pointer by link() in the constructor, and must let go of
// it before the window is gone.
TF_Print_Form5::~TF_Print_Form5() { platform::i18n::LanguageDispatcher::main().unlink(this); }

const platform::i18n::TranslationTable& TF_Print_Form5::translations() {
    // Built on the first call and shared by the windows of this class and its descendants. Being
    // static, it stays at the same address, which matters because the dispatcher is handed a
    // pointer to it.
    static const platform::i18n::TranslationTable table = output::printFormTranslations();
    return table;
}

void TF_Print_Form5::applyWindowCaption(int language) {
    // While the base constructor runs, the object's dynamic type is still this class, so the call
    // made there passes the test even for a descendant, whose own constructor can set its title
    // afterwards. On a later language change the test sees the real type and leaves a descendant's
    // title alone.
    if (typeid(*this) != typeid(TF_Print_Form5)) return;
    const QString caption = translations().text(QLatin1String(output::kPrintFormWindowKey),
                                                platform::i18n::TranslatedProperty::Caption, language);
    // A missing translation leaves the title as it stands instead of blanking it.
    if (!caption.isEmpty()) setWindowTitle(caption);
}

void TF_Print_Form5::FormCreate() {
    platform::ui::Application::instance().processMessages();
    // Bound by name: the handlers are virtual, so a descendant's own
    // B_VisualizaClick / B_ImprimeClick are the ones called.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    // The virtual call is resolved at click time, when the object is fully built; a direct call
    // during construction would reach only the base's version.
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    BotaoClicado = false;
}

void TF_Print_Form5::FormShow() {}

// Replaces the handler but not the guard, since the button's connection calls
// ExecutaVisualizaFilho, which reads this member at each click. An empty handler makes the button
// do nothing.
void TF_Print_Form5::bindVisualiza(ClickHandler handler) { EventoVisualizaFilho = std::move(handler); }
void TF_Print_Form5::bindImprime(ClickHandler handler) { EventoImprimeFilho = std::move(handler); }

// Calling through the member pointer keeps virtual dispatch: bound to B_ImprimeClick, the button
// runs the descendant's override. A method first declared in a descendant needs a static_cast to
// ClickMethod to be passed here.
void TF_Print_Form5::bindVisualiza(ClickMethod handler) {
    EventoVisualizaFilho = [this, handler](QObject* sender) { (this->*handler)(sender); };
}

void TF_Print_Form5::bindImprime(ClickMethod handler) {
    EventoImprimeFilho = [this, handler](QObject* sender) { (this->*handler)(sender); };
}

QPrintDialog* TF_Print_Form5::PrintDialog1() {
    // The printer and the dialog are created together on the first call, and later calls return
    // the same dialog. The dialog only refers to the printer, so printer_ has to hold it.
    if (!printDialog_) {
        printer_ = std::make_unique<QPrinter>();
        printDialog_ = new QPrintDialog(printer_.get(), this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
        printDialog_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return printDialog_;
}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}
void TF_Print_Form5::B_SairClick(QObject*) { close(); }

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key) { platform::ui::enterAsTab(this, Key); }

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender) { runGuarded(EventoVisualizaFilho, Sender); }
void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender) { runGuarded(EventoImprimeFilho, Sender); }

// Both buttons share the one flag. If B_Imprime is clicked while a B_Visualiza run is going,
// BotaoClicado is true and the second click ends before its handler is reached.
void TF_Print_Form5::runGuarded(const ClickHandler& handler, QObject* Sender) {
    // The focused field's exit handling runs now, guarded on its own: its
    // failure does not stop the click.
    platform::ui::clearFocusRunningExit(this);
    if (BotaoClicado) platform::abort();  // a run is in progress: the click is dropped
    // Must come after the check. Set earlier, the mark would make the check drop the very click
    // that set it, and the RunMark of a dropped click would clear the flag of the run still going.
    RunMark mark(BotaoClicado);
    if (handler) handler(Sender);
}

void TF_Print_Form5::Preview(QObject*, output::PrintableReport& report) {
    // The unique_ptr destroys the preview as soon as Execute returns or throws, and the report
    // must live at least that long.
    std::unique_ptr<TF_Preview> preview(new TF_Preview(platform::ui::Application::instance().ownerWindow()));
    F_Preview = preview.get();
    preview->Execute(report);
}

void TF_Print_Form5::exportar_relatorio(platform::db::Query* Q_Registro, output::PrintableReport* ppRelatorio,
                                        int NumeroTotalColunas) {
    std::unique_ptr<TF_RelatorioExportar> dialog(
        new TF_RelatorioExportar(platform::ui::Application::instance().ownerWindow()));
    F_RelatorioExportar = dialog.get();
    // The dialog's values are filled in before showModal, because the dialog is destroyed when
    // this method ends.
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->showModal();
}

void TF_Print_Form5::exportar_excel2(platform::db::Query& Q_Registro, const QString& caminho) {
    try {
        output::requireWritableFile(caminho);
        {
            // The inner block ends the wait cursor and the progress window before the question
            // appears.
            platform::ui::WaitCursor wait;
            platform::ui::Progress progress(QStringLiteral("Exportar planilha"), this);
            output::writeDatasetWorkbook(Q_Registro, caminho, spreadsheetProgress(progress));
        }
        const MessageButton answer =
            showMessage(MessageKind::Confirmation,
                        QStringLiteral("Exportação concluída! \r\nArquivo: %1\r\nDeseja visualizar a planilha?")
                            .arg(output::shownPath(caminho)),
                        MessageButton::Yes | MessageButton::No, QStringLiteral(".:: Processo Concluído ::."));
        if (answer == MessageButton::Yes) AbrirPlanilha(caminho);
    } catch (const platform::Abort&) {
        // Caught ahead of the general handler so that an abort travels on to the caller and does
        // not turn into the error message below.
        throw;
    } catch (const std::exception& error) {
        // The cause and the path, as the writer or the check gave them.
        showMessage(MessageKind::Information,
                    QStringLiteral("Erro ao Gerar Arquivo!\r\n") + QString::fromUtf8(error.what()), MessageButton::Ok);
    }
}

void TF_Print_Form5::exportar_pdf(output::PrintableReport& ppRelatorio, const QString& caminho) {
    // The path is checked before the question, so the user is not asked about replacing a file
    // that cannot be written.
    output::requireWritableFile(caminho);
    if (!mayWrite(caminho)) return;
    ppRelatorio.deviceType = output::OutputDevice::PdfFile;
    ppRelatorio.textFileName = caminho;
    ppRelatorio.showPrintDialog = false;
    // With the PDF device set, print() goes to printToPdf(textFileName) and can only return true
    // or throw. The result therefore needs no test, and the success message is reached only after
    // the file was written.
    ppRelatorio.print(this);
    showMessage(MessageKind::Information, exportedMessage(caminho), MessageButton::Ok);
}

void TF_Print_Form5::exportar_excel(platform::db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas) {
    output::requireWritableFile(caminho);
    // A refusal returns before the writer is called, leaving the existing file untouched and
    // showing no message.
    if (!mayWrite(caminho)) return;
    {
        platform::ui::WaitCursor wait;
        platform::ui::Progress progress(QStringLiteral("Exportar planilha"), this);
        output::writeReadableWorkbook(Q_Registro, caminho, NumeroTotalColunas, spreadsheetProgress(progress));
    }
    showMessage(MessageKind::Information, exportedMessage(caminho), MessageButton::Ok);
}

output::SpreadsheetOpener& TF_Print_Form5::spreadsheetOpener() {
    // Created on demand, so an opener set beforehand is used instead. Setting a null one brings
    // back the standard opener at the next call.
    if (!opener_) opener_ = std::make_unique<output::SpreadsheetOpener>();
    return *opener_;
}

void TF_Print_Form5::setSpreadsheetOpener(std::unique_ptr<output::SpreadsheetOpener> opener) {
    // The former opener is destroyed here, so references obtained earlier from spreadsheetOpener()
    // end with it.
    opener_ = std::move(opener);
}

void TF_Print_Form5::AbrirPlanilha(const QString& caminho) {
    // Any result but Nothing means some program took the file, and no message is needed.
    if (spreadsheetOpener().open(caminho) != output::SpreadsheetOpener::OpenedWith::Nothing) return;
    showMessage(MessageKind::Warning,
                QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum "
                               "destes softwares estão instalado!"),
                MessageButton::Ok, QStringLiteral(".:: Advertência ::."));
}
