/*
 * Wires query, layout and pipeline together; the pipeline refers to the query member, so a copy
 * would read the wrong query.
 */
#include "reports/r203/r203_data.h"

#include "dbhelpers/query_helpers.h"
#include "reports/r203/r203_layout.h"
#include "reports/r203/r203_query.h"

R203Dados::R203Dados()
        : Q_RelatorioCarregamento(AliasRelatorios()),
          RB_Relatorio(CriaRelatorioR203()),
          ppDBPipeline1(Q_RelatorioCarregamento) {
    Q_RelatorioCarregamento.setLines(R203QueryLines());
}
