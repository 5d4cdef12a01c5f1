/*
 * Ties the output settings to the report and pipeline inherited from R203Dados.
 */
#include "reports/r203/r203_report.h"

R203Relatorio::R203Relatorio() : Relatorio(*RB_Relatorio, ppDBPipeline1) {}
