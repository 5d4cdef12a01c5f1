#pragma once
#include <memory>

namespace platform::report {
class Report;
}

// The R203 report (RB_Relatorio): A4 portrait, manifest and production-date
// groups, totals, and the header and footer texts the run fills in before
// printing (elements ppLblEmpresa, ppLblRomaneio, ppLblPeriodo,
// ppNomeUsuario and the logo image ppLogo).
std::unique_ptr<platform::report::Report> CriaRelatorioR203();
