#pragma once
#include "output/printable_report.h"
#include "reports/r203/r203_data.h"
#include "reports/r203/r203_run.h"

// The R203 report as the window holds it: the run's query, layout and
// pipeline, and the output settings of its printing.
class R203Relatorio : public R203Dados {
public:
    R203Relatorio();

    output::PrintableReport Relatorio;
};
