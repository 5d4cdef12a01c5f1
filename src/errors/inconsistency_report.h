#pragma once
#include <memory>

namespace platform::report {
class Report;
}

// The printed list of accounting inconsistencies: A4 portrait, a header with
// the title, the company (pplbEmpresa) and the period (pplbPeriodo) and the
// column headings; one detail line per inconsistency whose description wraps
// over as many lines as it needs; a footer with the emission date and page.
namespace errors {

std::unique_ptr<platform::report::Report> buildInconsistencyReport();

}  // namespace errors
