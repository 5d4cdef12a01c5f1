#include "reports/r203/r203_report.h"

#include "reports/r203/r203_layout.h"
#include "reports/r203/r203_query.h"

R203Relatorio::R203Relatorio()
    : Q_RelatorioCarregamento("Data_Base"),
      RB_Relatorio(CriaRelatorioR203()),
      ppDBPipeline1(Q_RelatorioCarregamento),
      Relatorio(*RB_Relatorio, ppDBPipeline1) {
    Q_RelatorioCarregamento.setLines(R203QueryLines());
}
