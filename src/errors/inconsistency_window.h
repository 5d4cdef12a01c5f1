#pragma once
#include "errors/inconsistency_rows.h"
#include "forms/base/single_form5.h"

#include <QString>
#include <memory>

class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::report {
class Document;
class Report;
}  // namespace platform::report
namespace errors {
class InconsistencyGrid;
}
namespace output {
class PrintableReport;
}

// "Inconsistências Contábeis": the accounting inconsistencies recorded in the
// session's table, in a grid with a count in its footer, and printable as a
// report headed by the current company and the server's day. Creating the
// window opens its query and computes the header texts once.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Database errors while the window is created (current company, company
    // name, server date, the query) reach the caller.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Imprime = nullptr;
    errors::InconsistencyGrid* cxGrid1 = nullptr;
    // The query behind the grid (DS_Inconsistencia) and the report, which
    // walks the grid's rows (Q_Relatorio).
    platform::db::Query* Q_Inconsistencia = nullptr;
    output::PrintableReport* Relatorio = nullptr;

    QString sEmpresaContabil;  // the current company's name, upper case
    QString sPeriodoContabil;  // "dd/mm/yyyy a dd/mm/yyyy", both the server's day

    // Closes and reopens Q_Inconsistencia and shows its rows; returns how
    // many there are.
    int reopenInconsistencies();
    int inconsistencyCount() const;
    const std::vector<errors::Inconsistency>& inconsistencies() const;

    // Prints the report on the printer the print dialog chooses (a PDF file
    // may be chosen instead); cancelling the dialog prints nothing.
    void B_ImprimeClick(QObject* Sender);
    // Copies the header texts into the report.
    void RelatorioBeforePrint(platform::report::Report& report);
    // Generates the report over the grid's rows (for a preview or a test).
    std::shared_ptr<const platform::report::Document> generateReport();

protected:
    void FormCreate();
    void FormShow() override;

private:
    std::unique_ptr<platform::db::Query> query_;
    std::unique_ptr<platform::report::Report> layout_;
    std::unique_ptr<errors::InconsistencyPipeline> pipeline_;
    std::unique_ptr<output::PrintableReport> report_;
};

// The window the error handler's accounting path created last; cleared when
// that window is destroyed.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
