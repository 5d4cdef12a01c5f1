/*
 * Joins query, grid and report into one window. The query's rows are copied into the grid's model,
 * and the report reads that same vector through the pipeline, so it prints from memory what the
 * grid holds. The constructor wires the parts, then loads the rows and computes the header texts;
 * reopenInconsistencies later renews the rows but not those texts. They reach the report through
 * the beforePrint hook.
 */
#include "errors/inconsistency_window.h"

#include "dbhelpers/query_helpers.h"
#include "errors/inconsistency_grid.h"
#include "errors/inconsistency_report.h"
#include "output/printable_report.h"
#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "platform/i18n/format_settings.h"
#include "platform/report/generator.h"
#include "platform/report/report.h"
#include "platform/ui/guard.h"

#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {
// Takes the day from the server's day count, not from the workstation's clock.
QString serverDay() { return platform::i18n::formatDate(platform::dateFromDayCount(GetDataServidor())); }
}  // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
        : TF_Single_Form5(parent),
          query_(std::make_unique<platform::db::Query>("Data_Base")),
          layout_(errors::buildInconsistencyReport()) {
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(885, 560);

    ToolButton1 = toolStrip().addDivider(QStringLiteral("ToolButton1"));
    B_Imprime = toolStrip().addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                      QStringLiteral("Imprimir o relatório"));
    platform::ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, [this](bool) { B_ImprimeClick(B_Imprime); });

    cxGrid1 = new errors::InconsistencyGrid(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);

    // The public pointers Q_Inconsistencia and Relatorio just refer to objects held by the
    // unique_ptr members; do not delete them.
    Q_Inconsistencia = query_.get();
    Q_Inconsistencia->setLines(errors::inconsistencyQueryLines());
    // The lambda captures this, which holds because the window owns layout_.
    layout_->beforePrint = [this](platform::report::Report& report) { RelatorioBeforePrint(report); };
    // Needs cxGrid1 to exist. It binds to the model's vector, which setRows refills in place, so
    // reloaded rows reach the report without a new pipeline.
    pipeline_ = std::make_unique<errors::InconsistencyPipeline>(cxGrid1->model().rows());
    // report_ is declared after layout_ and pipeline_ and is therefore destroyed before them. The
    // three go before the base class deletes the child widgets, the grid among them.
    report_ = std::make_unique<output::PrintableReport>(*layout_, *pipeline_);
    Relatorio = report_.get();

    // Comes after the wiring because it uses both the query and the grid. An exception here or in
    // FormCreate leaves the constructor, and the members built so far are released.
    reopenInconsistencies();
    FormCreate();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() {
    // Clears the global pointer when it still refers to this window; a window created later may
    // have taken its place.
    if (F_ProcessarContabilizacaoInconsistencia == this) F_ProcessarContabilizacaoInconsistencia = nullptr;
}

// Runs once, at the end of the constructor. The period starts and ends on the same day, so the
// server is asked for the date a single time and both halves agree.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    sEmpresaContabil = QString::fromStdString(GetNomeEmpresa(double(GetEmpresaAtual())));
    const QString today = serverDay();
    sPeriodoContabil = today + QStringLiteral(" a ") + today;
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow() { TF_Single_Form5::FormShow(); }

int TF_ProcessarContabilizacaoInconsistencia::reopenInconsistencies() {
    // Closing first makes the open below run the query again.
    Q_Inconsistencia->close();
    try {
        Q_Inconsistencia->open();
        cxGrid1->setRows(errors::readInconsistencies(*Q_Inconsistencia));
    } catch (...) {
        // If opening or reading fails, the grid would still hold the previous rows; it is emptied
        // so that they don't pass for current ones, and the error goes on to the caller.
        cxGrid1->setRows({});
        throw;
    }
    return inconsistencyCount();
}

int TF_ProcessarContabilizacaoInconsistencia::inconsistencyCount() const { return cxGrid1->model().rowCount(); }

// Refers to the model's own vector, so its content changes with the next reopenInconsistencies;
// copy it to keep a snapshot.
const std::vector<errors::Inconsistency>& TF_ProcessarContabilizacaoInconsistencia::inconsistencies() const {
    return cxGrid1->model().rows();
}

// The names must match those given in buildHeader. The texts are copied at print time, so a change
// to sEmpresaContabil or sPeriodoContabil before printing still takes effect.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(platform::report::Report& report) {
    report.element<platform::report::Label>(QStringLiteral("pplbEmpresa")).text = sEmpresaContabil;
    report.element<platform::report::Label>(QStringLiteral("pplbPeriodo")).text = sPeriodoContabil;
}

std::shared_ptr<const platform::report::Document> TF_ProcessarContabilizacaoInconsistencia::generateReport() {
    return Relatorio->generate();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*) {
    // Set on each click because Relatorio is public and its settings may have been changed since
    // the last print.
    Relatorio->deviceType = output::OutputDevice::Printer;
    Relatorio->allowPrintToFile = true;
    Relatorio->print(this);
}
