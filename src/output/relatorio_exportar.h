#pragma once
#include "forms/base/consult_form5.h"
#include "output/print_form5.h"

#include <QPointer>
#include <QString>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform::db {
class Query;
}
namespace output {
class PrintableReport;

// The PDF file written for a path typed in the export dialog: the path with
// ".pdf" appended, unless it already ends with ".pdf" (in any letter case).
QString pdfPathFor(const QString& path);
}  // namespace output

class TF_Print_Form5;

// The export dialog: the user picks the format ("Excel" or "PDF") and the
// path, and "&Salvar" writes the opener's dataset as a spreadsheet or its
// report as a PDF. The exports run on a hidden report form (F_Print_Form5)
// that lives as long as the dialog. The dialog stays open after an export.
// Enter in the path saves; the file button proposes the chosen format's
// extension, and a path ending in one format's extension follows a change of
// format.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1 = nullptr;
    QComboBox* cxComboFormaExportar = nullptr;  // "Excel" (0), "PDF" (1)
    QLabel* Label11 = nullptr;
    QLineEdit* caminho = nullptr;
    QToolButton* b_arquivo = nullptr;
    QFileDialog* SaveDialog1 = nullptr;  // default extension "xlsx", or "pdf" for PDF

    // Set by the opener.
    platform::db::Query* Q_Registro = nullptr;
    output::PrintableReport* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    // The report form the exports run on.
    TF_Print_Form5* printForm() const { return printForm_; }

    void b_arquivoClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender) override;

protected:
    void FormShow() override;

private:
    bool pdfChosen() const;
    void formatChanged();

    QPointer<TF_Print_Form5> printForm_;
};

// The export dialog being shown, if any.
extern QPointer<TF_RelatorioExportar> F_RelatorioExportar;
