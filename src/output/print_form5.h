#pragma once
#include "platform/i18n/translation_table.h"
#include "platform/ui/form.h"
#include "platform/ui/tool_strip.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QFrame;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace platform::db {
class Query;
}

namespace output {
class PrintableReport;
class SpreadsheetOpener;
}  // namespace output

// The base of every report-parameter window: a small fixed window with a
// white tool strip ("&Visualiza", "&Imprime", the hidden "E&xportar" and
// "&Envia", "&Sair"), Enter moving on as Tab, captions and hints in the
// module's three languages, the shared preview and the export operations.
//
// Binding the buttons. B_Visualiza and B_Imprime are bound to the virtual
// handlers B_VisualizaClick and B_ImprimeClick, which do nothing here; a
// descendant overrides them (calling the base first), or in its constructor
// binds a button to another handler of its own:
//
//     bindVisualiza(&TF_Print_Form5::B_ImprimeClick);  // one handler for both,
//                                                      // told apart by Sender
//
// Either way the base puts its guard in front (ExecutaVisualizaFilho,
// ExecutaImprimeFilho): a click first takes the focus off the focused field
// so the field's exit handling runs, and is dropped while a run started from
// the tool strip is still in progress (BotaoClicado).
class TF_Print_Form5 : public platform::ui::Form {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* Sender)>;
    using ClickMethod = void (TF_Print_Form5::*)(QObject* Sender);

    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QFrame* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QToolButton* B_Visualiza = nullptr;
    QToolButton* B_Imprime = nullptr;
    QToolButton* B_Exportar = nullptr;  // hidden, no handler
    QToolButton* B_Envia = nullptr;     // hidden, no handler
    QToolButton* B_Sair = nullptr;
    QWidget* ToolButton1 = nullptr;
    // The printer-selection dialog descendants may use; created on first use.
    QPrintDialog* PrintDialog1();

    // The window's parameter fields go here, below the strip.
    QWidget* clientArea() const { return clientArea_; }

    // True while a preview or print run started from the tool strip runs.
    bool BotaoClicado = false;
    // The handlers the guards call.
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;

    // Slots for a descendant's export data; nothing here reads them.
    platform::db::Query* MainTable = nullptr;
    output::PrintableReport* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    virtual void B_VisualizaClick(QObject* Sender);  // does nothing
    virtual void B_ImprimeClick(QObject* Sender);    // does nothing
    void B_SairClick(QObject* Sender);
    void FormKeyPress(QObject* Sender, QChar& Key);

    // The guards in front of the two buttons' handlers.
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);

    // Shows a report in a new preview window (F_Preview) owned by the
    // application, released when it closes.
    void Preview(QObject* Sender, output::PrintableReport& report);

    // --- export ------------------------------------------------------------
    // Opens the export dialog modally with these values.
    void exportar_relatorio(platform::db::Query* Q_Registro, output::PrintableReport* ppRelatorio,
                            int NumeroTotalColunas);
    // Writes the dataset as a spreadsheet file (sheet "Relatório") at exactly
    // that path, replacing any file there, then offers to open it. Any
    // failure is reported as "Erro ao Gerar Arquivo! ...".
    void exportar_excel2(platform::db::Query& Q_Registro, const QString& caminho);
    // Writes the report as a PDF file; asks before replacing a file. The
    // report keeps the PDF device, the file name and no print dialog.
    void exportar_pdf(output::PrintableReport& ppRelatorio, const QString& caminho);
    // Writes the first NumeroTotalColunas fields (0: all) as a spreadsheet
    // whose cells are read from their texts (numbers, dates), with fitted
    // column widths; asks before replacing a file. Errors reach the caller.
    void exportar_excel(platform::db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);

    // How written spreadsheets are opened for the user (tests replace it).
    output::SpreadsheetOpener& spreadsheetOpener();
    void setSpreadsheetOpener(std::unique_ptr<output::SpreadsheetOpener> opener);

    // The translations of the window's texts, keyed by component name.
    static const platform::i18n::TranslationTable& translations();

protected:
    // Binds a button to another handler, as a descendant's window resource
    // would; call from the descendant's constructor. The guard stays in front.
    void bindVisualiza(ClickHandler handler);
    void bindVisualiza(ClickMethod handler);
    void bindImprime(ClickHandler handler);
    void bindImprime(ClickMethod handler);

    void FormCreate();
    void FormShow() override;

private:
    void runGuarded(const ClickHandler& handler, QObject* Sender);
    void applyWindowCaption(int language);
    void AbrirPlanilha(const QString& caminho);

    platform::ui::ToolStrip strip_;
    QWidget* clientArea_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPrintDialog* printDialog_ = nullptr;
    std::unique_ptr<output::SpreadsheetOpener> opener_;
};

// The hidden report-form instance an export dialog runs its exports on.
extern QPointer<TF_Print_Form5> F_Print_Form5;
