#pragma once
#include "output/printable_report.h"
#include "output/query_pipeline.h"
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "reports/r203/r203_run.h"

#include <memory>

// The R203 report as a run uses it: the query Q_RelatorioCarregamento with
// its designed text, the layout RB_Relatorio, the pipeline over the query
// and the output settings. The window and the command line hold one each.
class R203Relatorio {
public:
    R203Relatorio();
    R203Relatorio(const R203Relatorio&) = delete;
    R203Relatorio& operator=(const R203Relatorio&) = delete;

    platform::db::Query Q_RelatorioCarregamento;
    std::unique_ptr<platform::report::Report> RB_Relatorio;
    output::QueryPipeline ppDBPipeline1;
    output::PrintableReport Relatorio;
};
