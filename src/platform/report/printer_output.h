#pragma once
// A laid-out report on a printer: the report engine's page walk over a
// QPrinter. Only the windows print (the print dialog is theirs), so this
// lives in a library of its own and the engine needs no print support.

#include "platform/report/document.h"
#include "platform/report/output.h"

#include <vector>

class QPrinter;

namespace platform::report {

// Prints on a printer already chosen (the print dialog belongs to the window
// layer): the printer's page ranges when it has some, or the current page
// (pageIndex from 0) when the printer asks for it, otherwise every page; the
// copies the printer cannot make itself are printed here. The document must be
// complete. Throws std::runtime_error when printing cannot start.
void print(const Document& document, QPrinter& printer, int currentPageIndex = 0, const OutputProgress& progress = {});
// The pages (from 0) a printer set up by its dialog asks for, as print() prints them.
std::vector<int> pagesToPrint(const QPrinter& printer, int pageCount, int currentPageIndex);

}  // namespace platform::report
