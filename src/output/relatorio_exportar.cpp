/*
 * The export dialog reuses a base form: its locate button becomes the save button, and the
 * opener's dataset or report goes to a hidden print form that writes the file. The opener sets
 * Q_Registro or ppRelatorio before saving; just the one that the chosen format needs is checked.
 * The combo box drives the file dialog's suffix and filters and the extension of a typed path, so
 * the three stay in step. Picking a file only fills the path; writing starts in B_LocalizaClick.
 */
#include "output/relatorio_exportar.h"

#include "output/print_form5.h"
#include "platform/ui/application.h"
#include "platform/ui/guard.h"
#include "platform/ui/key_routing.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tool_icons.h"
#include "platform/ui/tool_strip.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <stdexcept>

QPointer<TF_RelatorioExportar> F_RelatorioExportar;

namespace output {

// "vendas.PDF" stays as it is, while "vendas.xlsx" becomes "vendas.xlsx.pdf". An empty path would
// give just ".pdf", so B_LocalizaClick turns empty paths away first.
QString pdfPathFor(const QString& path) {
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return path;
    return path + QStringLiteral(".pdf");
}

}  // namespace output

namespace {

// Places a control by its position in the window (below the 37-pixel strip).
void place(QWidget* control, int left, int top, int width, int height) {
    // Callers give window positions, but the parent is the client area: a top of 74 becomes 37.
    control->setGeometry(left, top - 37, width, height);
}

// `right` is the label's right edge: 70 makes it span 10 to 70, ending 5 pixels before the fields
// at 75.
QLabel* rightAlignedLabel(QWidget* parent, const QString& name, const QString& text, int right, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(label, right - 60, top, 60, 16);
    return label;
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    // "&Sair" has Alt+S: saving takes Alt+L, free here as there is no locate.
    B_Localiza->setText(QStringLiteral("Sa&lvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    platform::ui::showIcon(B_Localiza, platform::ui::themeIcon(QStringLiteral("B_Salvar")));
    b_detalhe->hide();
    b_imprime->hide();

    QWidget* area = clientArea();
    Label1 = rightAlignedLabel(area, QStringLiteral("Label1"), QStringLiteral("&Formato"), 70, 78);
    cxComboFormaExportar = new QComboBox(area);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    place(cxComboFormaExportar, 75, 74, 219, 22);
    Label11 = rightAlignedLabel(area, QStringLiteral("Label11"), QStringLiteral("&Caminho"), 70, 108);
    caminho = new QLineEdit(area);
    caminho->setObjectName(QStringLiteral("caminho"));
    place(caminho, 75, 104, 331, 22);
    b_arquivo = new QToolButton(area);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(platform::ui::findIcon());
    place(b_arquivo, 412, 103, 20, 22);
    setTabOrder(cxComboFormaExportar, caminho);
    // The "&" in a label's text works as a shortcut only through its buddy: Alt+F goes to the
    // format, Alt+C to the path.
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setBuddy(caminho);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));  // follows the format chosen
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    // Picking an existing file raises no question here, as the dialog only fills the path.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, true);

    platform::ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, [this](bool) { b_arquivoClick(b_arquivo); });
    platform::ui::connectGuarded(cxComboFormaExportar, &QComboBox::currentIndexChanged, this,
                                 [this](int) { formatChanged(); });
    // Enter in the path saves; elsewhere it moves on as in every window.
    platform::ui::setKeyPreview(this, [this](QChar& key) {
        // The key is blanked and FormKeyPress skipped, so this Enter does not also get the base
        // form's handling.
        if (key == QLatin1Char('\r') && focusWidget() == caminho) {
            key = QChar();
            B_Localiza->click();
            return;
        }
        FormKeyPress(this, key);
    });

    // The print form is given the application's owner window, not this dialog, so the destructor
    // has to delete it.
    printForm_ = new TF_Print_Form5(platform::ui::Application::instance().ownerWindow());
    printForm_->hide();
    F_Print_Form5 = printForm_;
}

// If the owner window destroyed the form first, the QPointer is null and the delete does nothing.
TF_RelatorioExportar::~TF_RelatorioExportar() { delete printForm_.data(); }

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    // When index 0 is already current no signal comes and formatChanged() does not run; the "xlsx"
    // suffix set in the constructor covers that case.
    cxComboFormaExportar->setCurrentIndex(0);
}

bool TF_RelatorioExportar::pdfChosen() const { return cxComboFormaExportar->currentIndex() == 1; }

void TF_RelatorioExportar::formatChanged() {
    const QString suffix = pdfChosen() ? QStringLiteral("pdf") : QStringLiteral("xlsx");
    SaveDialog1->setDefaultSuffix(suffix);
    SaveDialog1->setNameFilters({pdfChosen() ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("Planilha (*.xlsx)"),
                                 QStringLiteral("Todos os arquivos (*)")});
    // A path ending in the other format's extension follows the choice.
    const QString other = pdfChosen() ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
    // With PDF chosen, "C:/tmp/vendas.xlsx" loses its 5-character ending and becomes
    // "C:/tmp/vendas.pdf". A path with another extension, or none, is left alone.
    const QString path = caminho->text();
    if (path.endsWith(other, Qt::CaseInsensitive))
        caminho->setText(path.left(path.size() - other.size()) + '.' + suffix);
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    // The dialog starts from the path already typed; cancelling it leaves that path unchanged.
    if (!caminho->text().isEmpty()) SaveDialog1->selectFile(caminho->text());
    if (platform::ui::execModal(*SaveDialog1) != QDialog::Accepted) return;
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (!chosen.isEmpty()) caminho->setText(QDir::toNativeSeparators(chosen.first()));
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    const QString path = caminho->text();
    if (path.isEmpty()) {
        platform::ui::showMessage(
            platform::ui::MessageKind::Information,
            QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            platform::ui::MessageButton::Ok);
        caminho->setFocus(Qt::OtherFocusReason);
        return;
    }
    // printForm_ reads null once the form has been destroyed elsewhere.
    if (!printForm_) throw std::logic_error("O formulário de exportação já foi liberado.");
    // The spreadsheet path is passed on as typed; the PDF path gets its extension from
    // pdfPathFor().
    if (cxComboFormaExportar->currentIndex() == 0) {
        if (!Q_Registro) throw std::logic_error("Nenhum conjunto de dados foi entregue à exportação.");
        printForm_->exportar_excel2(*Q_Registro, path);
    } else {
        if (!ppRelatorio) throw std::logic_error("Nenhum relatório foi entregue à exportação.");
        printForm_->exportar_pdf(*ppRelatorio, output::pdfPathFor(path));
    }
}
