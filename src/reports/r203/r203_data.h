#pragma once
#include "platform/db/query.h"
#include "platform/report/report.h"
#include "report_data/query_pipeline.h"

#include <memory>

// What every run of R203 needs, with no window: the query
// Q_RelatorioCarregamento with its designed text, the layout RB_Relatorio
// and the pipeline over the query. The command line runs it as it is; the
// window adds its printing (r203_report.h).
class R203Dados {
public:
    R203Dados();
    R203Dados(const R203Dados&) = delete;
    R203Dados& operator=(const R203Dados&) = delete;

    platform::db::Query Q_RelatorioCarregamento;
    std::unique_ptr<platform::report::Report> RB_Relatorio;
    report_data::QueryPipeline ppDBPipeline1;
};
